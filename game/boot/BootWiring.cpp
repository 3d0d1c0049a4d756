#include "game/boot/BootWiring.h"

#include <vector>

#include "game/boot/BootServices.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/FormWiring.h"
#include "platform/core/Log.h"

namespace game {

namespace {

PlayerProfile* Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

// A hook set already (by the executable or a test) is kept.
template <class Hook, class Fn>
void Fill(Hook& hook, Fn fn) {
  if (!hook) hook = std::move(fn);
}

}  // namespace

void BootWiring::Connect(BootServices& boot) {
  ConnectFormHooks(boot);
  if (MainGame::Tools()) {
    Fill(boot.InitTools, [] {
      if (auto* tools = MainGame::Tools()) tools->Init();
    });
    Fill(boot.RandomFakeName, [] {
      auto* tools = MainGame::Tools();
      return tools ? tools->RandomFakeName() : std::string();
    });
  }
  if (MainGame::Time()) {
    Fill(boot.SyncServerTime, [] {
      if (auto* time = MainGame::Time()) time->SyncServerTime();
    });
    Fill(boot.CurrentTimeText, [] {
      auto* time = MainGame::Time();
      return time ? time->CurrentTime().Format("yyyy-MM-dd HH:mm:ss.fff") : std::string();
    });
  }
  if (MainGame::Resolve<MainGamePlatform>()) {
    Fill(boot.IsShowLoginUI, [] {
      auto* platform = MainGame::Resolve<MainGamePlatform>();
      return platform ? platform->IsShowLoginUI : true;
    });
    Fill(boot.Platform, [] {
      auto* platform = MainGame::Resolve<MainGamePlatform>();
      return platform ? static_cast<int>(platform->Platform) : static_cast<int>(PlatformType::公司内网);
    });
  }
  if (MainGame::GetSvrData()) {
    Fill(boot.GetDataFromServer, [](const std::vector<int>& types) {
      auto* store = MainGame::GetSvrData();
      if (!store) return;
      std::vector<UserDataType> list;
      for (int t : types) list.push_back(static_cast<UserDataType>(t));
      store->GetDataFromServer(list);
    });
    Fill(boot.HasRecord, [](int type) {
      auto* store = MainGame::GetSvrData();
      return store && store->GetRecord(static_cast<UserDataType>(type)) != nullptr;
    });
    Fill(boot.NewRecord, [](int type) {
      auto* store = MainGame::GetSvrData();
      if (store && !store->New(static_cast<UserDataType>(type))) {
        sl::Log::Error("BootWiring: no record could be made for type " + std::to_string(type) + ".");
      }
    });
    Fill(boot.SaveRecord, [](int type) {
      if (auto* store = MainGame::GetSvrData()) store->Save(static_cast<UserDataType>(type));
    });
    Fill(boot.SaveName, [](const std::string& nickname) {
      if (auto* store = MainGame::GetSvrData()) store->SaveName(nickname);
    });
    Fill(boot.StartSyncData, [] {
      if (auto* store = MainGame::GetSvrData()) store->StartSyncData();
    });
    Fill(boot.GetPlayerInt, [](IdType id) -> std::optional<int> {
      auto* profile = Profile();
      if (!profile) return std::nullopt;
      return profile->GetIntValue(id);
    });
    Fill(boot.ChangePlayerInt, [](IdType id, int value, bool isSave, bool isNotifyChange) {
      if (auto* profile = Profile()) profile->ChangeIntValue(id, value, isSave, isNotifyChange);
    });
    Fill(boot.ChangePlayerString, [](IdType id, const std::string& value, bool isSave, bool isNotifyChange) {
      if (auto* profile = Profile()) profile->ChangeStringValue(id, value, isSave, isNotifyChange);
    });
  }
}

}  // namespace game
