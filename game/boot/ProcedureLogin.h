#pragma once
// Logs in to the game server: silently with the device's identifier, or
// through a login form once the loading bar has run to its end: the test form
// (any name typed) only in a test build talking to a test server, the release
// form otherwise. Moves on to the player records when the login succeeded.
#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureLogin : public ProcedureBase {
 public:
  // Form numbers of the two login forms.
  static constexpr int kLoginUITemp = 3;
  static constexpr int kLoginUI = 43;

  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return false; }

  bool IsLoginSuccess() const { return bIsLoginSuc; }

  // The platform switch through the boot hooks, with its defaults when they
  // are not connected.
  static bool ShowsLoginForm();
  static int PlatformValue();
  // The login form to open: kLoginUITemp or kLoginUI.
  static int LoginFormType();

 private:
  void OnProgressComplete();

  bool bIsLoginSuc = false;
  bool loginFormPath_ = false;
};

}  // namespace game
