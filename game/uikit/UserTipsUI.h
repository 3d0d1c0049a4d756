#pragma once
// The notice form: a fixed notice from its layout and an OK button "BtnOk".
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace game {

class UserTipsUI : public sl::Cloneable<UserTipsUI, UGUIForm> {
 public:
  UserTipsUI() = default;
  UserTipsUI(const UserTipsUI& other) : Cloneable(other) {}
  void OnInit(const std::any& userData) override;
  void BtnOk_Click();
};

}  // namespace game
