/*
 * Binds the OK button once at set-up to close the form, and adds a mask without a click action
 * when the layout has none.
 */
#include "game/uikit/UserTipsUI.h"

#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

void UserTipsUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (sl::GameObject* ok = Owner().Find("BtnOk")) {
    if (auto* b = ok->GetComponent<sl::Button>()) b->onClick.AddListener([this] { BtnOk_Click(); });
  }
  if (!Owner().Find("mask")) MakeMask(Owner(), {}, 125);
}

void UserTipsUI::BtnOk_Click() {
  if (Available()) Close(true);
}

}  // namespace game
