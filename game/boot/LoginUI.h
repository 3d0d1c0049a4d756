#pragma once
// The release login form: one button that logs in with this install's
// device identifier, and the age notice. It stays up until the player
// records are being fetched (LoginUICloseEventArgs).
//
// Layout: "TrParent" (fitted to the safe area), "TrParent/BtnLogin",
// "TrParent/agLimitBtn", "Bg".
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
}

namespace game {

class LoginUI : public sl::Cloneable<LoginUI, UGUIForm> {
 public:
  LoginUI() = default;
  LoginUI(const LoginUI& other) : Cloneable(other) {}
  ~LoginUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void OnLoginClick();
  void OnAgeLimitClick();

 private:
  void Subscribe();
  void Unsubscribe();

  sl::GameObject* TrParent = nullptr;
  sl::GameObject* BtnLogin = nullptr;
  sl::GameObject* Bg = nullptr;
  sl::GameObject* agLimitBtn = nullptr;
  bool subscribed_ = false;
};

}  // namespace game
