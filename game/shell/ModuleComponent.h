#pragma once
// The module registry (MainGame::Module): holds the game's modules by class
// name and in registration order, and calls each one's Update every frame in
// that order. It owns the modules it created for the whole run.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/shell/BaseModule.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/TypeName.h"

namespace game {

class ModuleComponent : public sl::FrameworkComponent {
 public:
  ModuleComponent() = default;
  ~ModuleComponent() override;

  void OnInit() override;
  void Update(double elapsed, double realElapsed) override;
  // Releases every module and frees the ones the registry made.
  void Shutdown() override;

  // Loads one module; the game's list of them is kept by the composition
  // root (GameModules::List), which knows every feature.
  using ModuleLoader = void (*)(ModuleComponent&);
  template <class T>
  static void Load(ModuleComponent& modules) {
    modules.loadModule<T>();
  }

  // Creates and loads the given modules in the list's order. Runs once; a
  // second call logs a warning and changes nothing.
  void RegisterAllModules(const std::vector<ModuleLoader>& modules);

  // Creates a module of class T and loads it. The registry keeps it when its
  // registration was accepted; a refused one is freed at once. Returns the
  // module in use for that class.
  template <class T>
  T* loadModule() {
    static_assert(std::is_base_of_v<BaseModule, T>, "modules derive from game::BaseModule");
    auto module = std::make_unique<T>();
    T* raw = module.get();
    return Adopt(std::move(module)) ? raw : GetModule<T>();
  }

  // Registers under the module's class name. False (and nothing changes)
  // when that name is registered already or during the per-frame pass.
  bool RegisterModule(BaseModule* module);
  bool registerModule(const std::string& name, BaseModule* module);

  // The module registered under the class name of T, or null.
  template <class T>
  T* GetModule() const {
    auto it = dictModules.find(ShortTypeName(sl::TypeNameOf<T>()));
    return it == dictModules.end() ? nullptr : dynamic_cast<T*>(it->second);
  }

  // Forgets the module (it is not released; the registry keeps owning what it
  // made, so references held elsewhere stay valid).
  void ReleaseModule(BaseModule* module);
  void releaseModule(const std::string& name, BaseModule* module);
  // Release on every registered module in registration order; they stay registered.
  void ReleaseAllModules();

  const std::vector<BaseModule*>& UpdateList() const { return updateList; }
  size_t ModuleCount() const { return updateList.size(); }
  bool AllModulesRegistered() const { return allRegistered_; }

  // The name a module is registered under: its class name without namespace.
  static std::string ModuleName(const BaseModule& module);
  static std::string ShortTypeName(const std::string& qualified);

 private:
  bool Adopt(std::unique_ptr<BaseModule> module);

  std::unordered_map<std::string, BaseModule*> dictModules;
  std::vector<BaseModule*> updateList;
  std::vector<std::unique_ptr<BaseModule>> owned_;
  bool inUpdate_ = false;
  bool allRegistered_ = false;
};

}  // namespace game
