/*
 * Binds the closing clicks in OnInit and starts the share in OnOpen, so each opening asks for a
 * new picture. Closing early does not cancel the share, whose delayed task belongs to
 * ShareComponent.
 */
#include "game/share/ShareUI.h"

#include "game/share/ShareComponent.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

void ShareUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  UIExtension::SetClick(Owner(), [this] { Close(); });
  MakeMask(Owner(), [this] { Close(); }, 125);
}

void ShareUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (ShareComponent* share = MainGame::Share()) {
    share->ShowPlatformList();
  } else {
    sl::Log::Warning("ShareUI: there is no share component; nothing is shared.");
  }
}

}  // namespace game
