/*
 * Fills empty boot hooks with lambdas that forward to the game's components. Connect first runs
 * the form, stamina, task and message-board wiring, then handles tools, red dots, device, server
 * time, platform switch and player data, each group only if its component can be found at that
 * moment. The hook lambdas keep no component pointer but look the component up on each call, so a
 * call made after it has gone does nothing or returns a fallback. Components must therefore exist
 * before Connect runs, or their hooks stay empty.
 */
#include "game/boot/BootWiring.h"

#include <memory>
#include <vector>

#include "game/boot/BootServices.h"
#include "game/boot/DeviceComponent.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/messageboard/MessageBoardServices.h"
#include "game/reddot/RedDotManager.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/boot/StaminaWiring.h"
#include "game/boot/TaskWiring.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/uimanager/UIManager.h"
#include "platform/core/Log.h"

namespace game {

namespace {

// Looked up on each use rather than cached, because the record may come into being only after the
// hooks are connected, for example through NewRecord.
PlayerProfile* Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

// A hook set already (by the executable or a test) is kept.
template <class Hook, class Fn>
void Fill(Hook& hook, Fn fn) {
  // An empty std::function tests false, and only then is fn stored; a second Connect leaves the
  // hooks filled here as they were.
  if (!hook) hook = std::move(fn);
}

// The back key's exit dialog, one at a time: a press while it is up (or
// still opening) opens no second one. A dialog that went away without a
// button press no longer counts as up.
void ConnectExitDialog(MainGamePlatform& platform) {
  if (platform.OpenExitDialog) return;
  // The flag is shared on the heap because the hook and the dialog's callbacks all outlive this
  // function.
  auto shown = std::make_shared<bool>(false);
  platform.OpenExitDialog = [shown](std::function<void()> confirm) {
    sl::UIManager* ui = MainGame::UI();
    if (!ui) {
      sl::Log::Warning("The exit dialog has no form layer to open in.");
      return;
    }
    auto attribute = UIExtension::GetUIDefineAttribute(UIType::DialogForm);
    std::string path = attribute ? UIExtension::AssetPath(*attribute) : std::string();
    // If the dialog has no attribute the path is empty, which counts as not up, so the flag alone
    // cannot block the next press.
    bool dialogUp = !path.empty() && (ui->HasUIForm(path) || ui->IsLoadingUIForm(path));
    // Both tests are needed: the flag tells that this hook opened a dialog, the form check that
    // one is still there. With the flag true but the form gone, the press opens a new dialog; with
    // the form up for another use and the flag false, it opens one too.
    if (*shown && dialogUp) return;
    *shown = true;
    DialogParams params;
    params.Mode = 2;
    params.Message = MainGamePlatform::kExitMessage;
    params.ConfirmText = MainGamePlatform::kExitConfirmText;
    params.CancelText = MainGamePlatform::kExitCancelText;
    // The flag is cleared before confirm runs, so the dialog no longer counts as up whatever
    // confirm does. An empty confirm is allowed and just ends the dialog.
    params.OnClickConfirm = [shown, confirm](const std::any&) {
      *shown = false;
      if (confirm) confirm();
    };
    params.OnClickCancel = [shown](const std::any&) { *shown = false; };
    params.OnClickClose = [shown](const std::any&) { *shown = false; };
    UIExtension::OpenDialog(*ui, std::move(params));
  };
}

}  // namespace

void BootWiring::Connect(BootServices& boot) {
  // These run first, and since Fill keeps what is set, a hook they connect takes precedence over
  // the entries below.
  ConnectFormHooks(boot);
  ConnectStaminaHooks(boot);
  ConnectTaskHooks(boot);
  ConnectMessageBoard();
  // Without the tools component both hooks stay empty, which the start-up can tell apart from a
  // hook that does nothing.
  if (MainGame::Tools()) {
    Fill(boot.InitTools, [] {
      if (auto* tools = MainGame::Tools()) tools->Init();
    });
    Fill(boot.RandomFakeName, [] {
      auto* tools = MainGame::Tools();
      return tools ? tools->RandomFakeName() : std::string();
    });
  }
  if (MainGame::RedDot()) {
    Fill(boot.InitRedDots, [] {
      if (auto* redDots = MainGame::RedDot()) redDots->Init();
    });
  }
  if (MainGame::Device()) {
    Fill(boot.InitSDK, [](const std::string& json) {
      if (auto* device = MainGame::Device()) device->InitSDK(json);
    });
    Fill(boot.DeviceUniqueIdentifier, [] {
      auto* device = MainGame::Device();
      return device ? device->DeviceUniqueIdentifier() : std::string();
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
  if (auto* platform = MainGame::Resolve<MainGamePlatform>()) {
    ConnectExitDialog(*platform);
    Fill(boot.IsShowLoginUI, [] {
      auto* platform = MainGame::Resolve<MainGamePlatform>();
      return platform ? platform->IsShowLoginUI : true;
    });
    Fill(boot.MarkResourcesReady, [] {
      if (auto* platform = MainGame::Resolve<MainGamePlatform>()) platform->IsInitResourceSuccess = true;
    });
    // The fallback here is false, the opposite of IsShowLoginUI: without a platform the login form
    // shows but the test login is not offered.
    Fill(boot.OffersTestLogin, [] {
      auto* platform = MainGame::Resolve<MainGamePlatform>();
      return platform && platform->OffersTestLogin();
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
      // The numbers are cast as they come, so callers must pass valid record types.
      for (int t : types) list.push_back(static_cast<UserDataType>(t));
      store->GetDataFromServer(list);
    });
    Fill(boot.HasRecord, [](int type) {
      auto* store = MainGame::GetSvrData();
      // False covers both a missing store and a missing record.
      return store && store->GetRecord(static_cast<UserDataType>(type)) != nullptr;
    });
    Fill(boot.NewRecord, [](int type) {
      auto* store = MainGame::GetSvrData();
      // Without a store the test stops early, so the error is logged only when an existing store
      // could not make the record.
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
      // A missing store or profile gives nullopt, which a caller can tell from a stored 0.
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
