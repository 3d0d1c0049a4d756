/*
 * Brings the player's data and the main scene in, one after the other. OnEnter asks for the
 * records; the success event leads to OnGetDataSuccess, which fills the gaps and only then starts
 * the scene load. Two flags record the two results, and OnUpdate changes state when both are set.
 * If a hook or service is absent, the wait is logged and the procedure stays where it is.
 */
#include "game/boot/ProcedureLoadPlayerdata.h"

#include "game/boot/BootServices.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/ProcedureLogin.h"
#include "game/boot/ProcedureMainGame.h"
#include "game/server/ServerEvents.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/scene/Scene.h"

namespace game {

const std::vector<int>& ProcedureLoadPlayerdata::RecordTypes() {
  // The order is not numeric: 6 comes before 4 and 7 before 5. Sorting the list would change both
  // the request and the creation order.
  static const std::vector<int> types{1, 2, 3, 6, 4, 7, 5, 8, 9, 10};
  return types;
}

void ProcedureLoadPlayerdata::OnEnter() {
  ProcedureBase::OnEnter();
  // The listener is in place and both flags are cleared before the request goes out, so a quick
  // reply is neither missed nor wiped.
  Listen<GetDataSuccessEventArgs>([this](const GetDataSuccessEventArgs&) { OnGetDataSuccess(); });
  getDataSuccess = false;
  loadSceneSuccess = false;
  auto& boot = BootServices::Current();
  // ProcedureLogin closes the loading screen only on the login form path, so only there is it
  // opened again.
  if (ProcedureLogin::ShowsLoginForm()) {
    if (boot.OpenLoadingForm) {
      boot.OpenLoadingForm();
    } else {
      LogOnce("the second loading screen is skipped (this run has no form layer)");
    }
  }
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<LoginUICloseEventArgs>(), this);
  if (boot.GetDataFromServer) {
    boot.GetDataFromServer(RecordTypes());
  } else {
    LogWaiting("the player records (this run has no player-data store)");
  }
}

void ProcedureLoadPlayerdata::OnGetDataSuccess() {
  ChangeProgress(0.8f);
  // Setting this before the records are created does not let OnUpdate move on early, as the scene
  // flag is set only by the load started last.
  getDataSuccess = true;
  CreateMissingRecords();
  LoadMainScene();
}

void ProcedureLoadPlayerdata::CreateMissingRecords() {
  auto& boot = BootServices::Current();
  // Nothing is created unless all three hooks are there, but the scene is loaded either way.
  if (!boot.HasRecord || !boot.NewRecord || !boot.SaveRecord) {
    sl::Log::Error("ProcedureLoadPlayerdata: missing records cannot be created (the player-data store is not connected).");
    return;
  }
  for (int type : RecordTypes()) {
    // Existing records are left alone. If only 8 is missing, 8 alone is created and saved; if 1 is
    // missing, it also gets a name between those two steps.
    if (boot.HasRecord(type)) continue;
    boot.NewRecord(type);
    if (type == kPlayerProfile) {
      // A new player gets a display name before the record's first save.
      std::string name = boot.RandomFakeName ? boot.RandomFakeName() : std::string();
      if (name.empty()) {
        sl::Log::Error("ProcedureLoadPlayerdata: no random display name (the tools component is not connected).");
      } else {
        if (boot.ChangePlayerString) {
          boot.ChangePlayerString(IdType::Name, name, true, true);
        } else {
          sl::Log::Error("ProcedureLoadPlayerdata: the display name cannot be stored (no player record).");
        }
        if (boot.SaveName) boot.SaveName(name);
      }
    }
    // The record is saved even when no display name could be made or stored.
    boot.SaveRecord(type);
  }
}

void ProcedureLoadPlayerdata::LoadMainScene() {
  auto* scene = MainGame::Scene();
  if (!scene) {
    LogWaiting("the main scene (there is no scene service)");
    return;
  }
  std::string asset = AssetUtility::GetSceneAsset(kMainSceneName);
  // The load may finish after the procedure is destroyed, so the callback tests this token first.
  std::weak_ptr<int> alive = AliveToken();
  bool started = scene->LoadScene(asset, [this, alive, asset](const std::string& loaded) {
    if (alive.expired()) return;
    // A load of another scene is not the main scene.
    if (loaded == asset) loadSceneSuccess = true;
  });
  if (!started) LogWaiting("the main scene (its load was refused)");
}

void ProcedureLoadPlayerdata::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  if (getDataSuccess && loadSceneSuccess) ChangeState<ProcedureMainGame>();
}

}  // namespace game
