/*
 * Gets the player logged in by one of two paths, chosen on entry and kept in loginFormPath_. The
 * silent path calls LoginModule straight away with the device identifier. The form path runs the
 * loading bar to its end, and the bar's completion event then swaps the loading screen for a login
 * form. On both paths the login success event sets bIsLoginSuc, which OnUpdate turns into the
 * change of state.
 */
#include "game/boot/ProcedureLogin.h"

#include "game/boot/BootServices.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/LoginModule.h"
#include "game/boot/ProcedureLoadPlayerdata.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/ProcedureManager.h"

namespace game {

namespace {
// The platform switch's values when nothing else is set.
constexpr bool kDefaultShowLoginUI = true;
// Being negative, this value leaves the choice of form to OffersTestLogin when no platform hook is
// connected.
constexpr int kDefaultPlatform = -100;
}  // namespace

bool ProcedureLogin::ShowsLoginForm() {
  auto& boot = BootServices::Current();
  return boot.IsShowLoginUI ? boot.IsShowLoginUI() : kDefaultShowLoginUI;
}

int ProcedureLogin::LoginFormType() {
  auto& boot = BootServices::Current();
  // The test form needs both a negative platform value and a connected hook that agrees. With a
  // platform value of 0 the result is kLoginUI, whatever OffersTestLogin would say.
  bool test = PlatformValue() < 0 && boot.OffersTestLogin && boot.OffersTestLogin();
  return test ? kLoginUITemp : kLoginUI;
}

int ProcedureLogin::PlatformValue() {
  auto& boot = BootServices::Current();
  return boot.Platform ? boot.Platform() : kDefaultPlatform;
}

void ProcedureLogin::OnEnter() {
  ProcedureBase::OnEnter();
  Listen<LoadingUIProgressCompleteEventArgs>([this](const LoadingUIProgressCompleteEventArgs&) { OnProgressComplete(); });
  Listen<LoLoginSuccessEventArgs>([this](const LoLoginSuccessEventArgs&) { bIsLoginSuc = true; });
  auto& boot = BootServices::Current();
  if (!boot.IsShowLoginUI) LogOnce("the platform switch is not connected; its defaults are used");
  // Read once per entry, so OnProgressComplete follows the path taken here even if the switch
  // changes later.
  loginFormPath_ = ShowsLoginForm();
  if (loginFormPath_) {
    ChangeProgress(1.0f);
  } else {
    // The silent path stops the bar at 0.4, which leaves room for the 0.8 and 0.99 reported by the
    // procedures that follow.
    ChangeProgress(0.4f);
    std::string uid;
    if (boot.DeviceUniqueIdentifier) uid = boot.DeviceUniqueIdentifier();
    auto* modules = MainGame::Module();
    auto* login = modules ? modules->GetModule<LoginModule>() : nullptr;
    if (uid.empty()) {
      LogWaiting("the login (there is no device identifier)");
    } else if (!login) {
      LogWaiting("the login (LoginModule is not registered)");
    } else {
      login->Login(uid, "");
    }
  }
  bIsLoginSuc = false;
  LogWaiting("the login reply (LoLoginSuccessEventArgs)");
}

void ProcedureLogin::OnProgressComplete() {
  // On the silent path a full bar must not bring up a login form.
  if (!loginFormPath_) return;
  auto& boot = BootServices::Current();
  if (boot.CloseLoadingForm) {
    boot.CloseLoadingForm();
  } else {
    LogOnce("closing the loading screen is skipped (this run has no form layer)");
  }
  int form = LoginFormType();
  if (boot.OpenUIForm) {
    boot.OpenUIForm(form);
  } else {
    LogWaiting("the login form " + std::to_string(form) + " (this run has no form layer)");
  }
}

void ProcedureLogin::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  if (bIsLoginSuc) ChangeState<ProcedureLoadPlayerdata>();
}

}  // namespace game
