#pragma once
// The game's one access point to every long-lived service: the framework's
// services and the game's own components.
//
// Each accessor resolves its service once and caches it. A service of the
// Runtime lives as long as the Runtime that MainGame is bound to; a component
// of the component registry is re-resolved once it has gone (its LifeToken
// expired), so an accessor used after its component was destroyed looks it
// up again. An accessor hands out null when there is no such service: a
// component missing at start is caught by RequireAtStart, which the start-up
// calls before the first procedure runs.
//
// The accessors are templates whose type parameter defaults to the class they
// hand out, and this header only declares those classes: the type is
// completed where the accessor is called, so the shell needs no feature's
// header. Main thread only.
//
//   #include "game/shell/MainGame.h"
//   #include "game/tools/ToolsComponent.h"
//   MainGame::Tools()->ChangeCoinTypeToString(...);
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/TypeName.h"

namespace sl {
class Base;
class Settings;
class Localization;
class EventPool;
class ResourceManager;
class DataTableManager;
class ObjectPoolManager;
class ProcedureManager;
class Scene;
class WebRequestManager;
// Framework services the platform does not offer yet; their accessors work
// once a service of that name exists (or when the caller names the type).
class ConfigManager;
class DataNodeManager;
class DebuggerManager;
class DownloadManager;
class EntityManager;
class FileSystemManager;
class FsmManager;
class NetworkManager;
class SoundManager;
class UIManager;
}  // namespace sl

namespace game {

class TaskComponent;
class GetSvrDataComponent;
class ModuleComponent;
class TimeComponent;
class StaminaManager;
class RedDotManager;
class ToolsComponent;
class GameTaskComponent;
class FriendSystemComponent;
class RankListComponent;
class DeviceComponent;
class ShareComponent;

class MainGame {
 public:
  // Set at boot, cleared (null) at shutdown. Every cache is dropped on each
  // call, so nothing resolved under one Runtime is handed out under another.
  static void Bind(sl::Runtime* runtime) {
    runtime_ = runtime;
    ++generation_;
  }
  static void Bind(sl::Runtime& runtime) { Bind(&runtime); }
  static sl::Runtime* Runtime() { return runtime_; }
  static bool IsBound() { return runtime_ != nullptr; }

  // ---- framework ----
  template <class T = sl::Base> static T* Base() { return Resolve<T>(); }
  template <class T = sl::ConfigManager> static T* Config() { return Resolve<T>(); }
  template <class T = sl::DataNodeManager> static T* DataNode() { return Resolve<T>(); }
  template <class T = sl::DataTableManager> static T* DataTable() { return Resolve<T>(); }
  template <class T = sl::DebuggerManager> static T* Debugger() { return Resolve<T>(); }
  template <class T = sl::DownloadManager> static T* Download() { return Resolve<T>(); }
  template <class T = sl::EntityManager> static T* Entity() { return Resolve<T>(); }
  template <class T = sl::EventPool> static T* Event() { return Resolve<T>(); }
  template <class T = sl::FileSystemManager> static T* FileSystem() { return Resolve<T>(); }
  template <class T = sl::FsmManager> static T* Fsm() { return Resolve<T>(); }
  template <class T = sl::Localization> static T* Localization() { return Resolve<T>(); }
  template <class T = sl::NetworkManager> static T* Network() { return Resolve<T>(); }
  template <class T = sl::ObjectPoolManager> static T* ObjectPool() { return Resolve<T>(); }
  template <class T = sl::ProcedureManager> static T* Procedure() { return Resolve<T>(); }
  template <class T = sl::ResourceManager> static T* Resource() { return Resolve<T>(); }
  template <class T = sl::Scene> static T* Scene() { return Resolve<T>(); }
  template <class T = sl::Settings> static T* Setting() { return Resolve<T>(); }
  template <class T = sl::SoundManager> static T* Sound() { return Resolve<T>(); }
  template <class T = sl::UIManager> static T* UI() { return Resolve<T>(); }
  template <class T = sl::WebRequestManager> static T* WebRequest() { return Resolve<T>(); }

  // ---- the game's components ----
  template <class T = TaskComponent> static T* Task() { return Resolve<T>(); }
  template <class T = GetSvrDataComponent> static T* GetSvrData() { return Resolve<T>(); }
  template <class T = ModuleComponent> static T* Module() { return Resolve<T>(); }
  template <class T = TimeComponent> static T* Time() { return Resolve<T>(); }
  template <class T = StaminaManager> static T* Stamina() { return Resolve<T>(); }
  template <class T = RedDotManager> static T* RedDot() { return Resolve<T>(); }
  template <class T = ToolsComponent> static T* Tools() { return Resolve<T>(); }
  template <class T = GameTaskComponent> static T* GameTask() { return Resolve<T>(); }
  template <class T = FriendSystemComponent> static T* FriendSystem() { return Resolve<T>(); }
  template <class T = RankListComponent> static T* RankList() { return Resolve<T>(); }
  template <class T = DeviceComponent> static T* Device() { return Resolve<T>(); }
  template <class T = ShareComponent> static T* Share() { return Resolve<T>(); }

  // The service or component of type T: a FrameworkComponent is looked up in
  // the component registry, anything else among the Runtime's services.
  template <class T>
  static T* Resolve() {
    static Cache cache;
    if (cache.ptr && cache.generation == generation_ && (!cache.tracked || !cache.token.expired())) {
      return static_cast<T*>(cache.ptr);
    }
    cache = Cache{};
    if (!runtime_) return nullptr;
    T* found = nullptr;
    if constexpr (std::is_base_of_v<sl::FrameworkComponent, T>) {
      if (auto* registry = runtime_->Find<sl::ComponentRegistry>()) found = registry->Find<T>();
      if (found) {
        cache.tracked = true;
        cache.token = found->LifeToken();
      }
    } else {
      found = runtime_->Find<T>();
    }
    if (found) {
      cache.ptr = found;
      cache.generation = generation_;
    }
    return found;
  }

  // Checks at start-up that every listed service or component is there. Each
  // missing one is a fatal start-up error naming it; returns true when none
  // is missing.
  template <class... T>
  static bool RequireAtStart() {
    std::vector<std::string> missing;
    (CollectMissing<T>(missing), ...);
    for (const auto& name : missing) {
      sl::Log::Fatal("Start-up error: the component " + name + " is missing.");
    }
    return missing.empty();
  }

 private:
  struct Cache {
    void* ptr = nullptr;
    std::weak_ptr<void> token;
    bool tracked = false;
    uint64_t generation = 0;
  };

  template <class T>
  static void CollectMissing(std::vector<std::string>& missing) {
    if (!Resolve<T>()) missing.push_back(ShortName(sl::TypeNameOf<T>()));
  }
  // "game::TaskComponent" -> "TaskComponent": the name the log reader knows.
  static std::string ShortName(const std::string& name) {
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
  }

  static inline sl::Runtime* runtime_ = nullptr;
  static inline uint64_t generation_ = 1;
};

}  // namespace game
