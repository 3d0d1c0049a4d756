#pragma once
// The test login form: a tester types any user name and logs in with it.
// Offered only by builds that talk to a test server (see ProcedureLogin).
// The last name sent is filled in; the form closes on a successful login.
//
// Layout: "TrParent" (fitted to the safe area), "TrParent/TxTitle",
// "TrParent/IpUsername" (an input field), "TrParent/BtnLogin",
// "TrParent/BtnReset" (kept hidden).
#include <any>
#include <string>
#include <string_view>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class InputField;
class Text;
}  // namespace sl

namespace game {

class LoginUITemp : public sl::Cloneable<LoginUITemp, UGUIForm> {
 public:
  LoginUITemp() = default;
  LoginUITemp(const LoginUITemp& other) : Cloneable(other) {}
  ~LoginUITemp() override;

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void OnLoginClick();
  // The name typed, without the white space around it (sl::utf8::Trim: full-width space included).
  static std::string TrimName(std::string_view text);

 private:
  void Unsubscribe();

  sl::GameObject* TrParent = nullptr;
  sl::Text* TxTitle = nullptr;
  sl::InputField* IpUsername = nullptr;
  sl::GameObject* BtnLogin = nullptr;
  sl::GameObject* BtnReset = nullptr;
  bool subscribed_ = false;
};

}  // namespace game
