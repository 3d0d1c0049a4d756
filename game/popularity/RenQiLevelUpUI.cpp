/*
 * Shows a level name handed over as user data until the player taps. OnInit binds the text and the
 * closing mask, and each OnOpen writes the name.
 */
#include "game/popularity/RenQiLevelUpUI.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void RenQiLevelUpUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (sl::GameObject* go = Owner().FindChildRecursive("level")) level = go->GetComponent<sl::Text>();
  if (!level) sl::Log::Warning("RenQiLevelUpUI: the layout has no text \"level\"; the level name is not shown.");
  // A clear mask over the whole screen: any tap closes the notice.
  MakeMask(Owner(), [this] {
    if (Available()) Close();
  }, 0);
}

void RenQiLevelUpUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  std::string name;
  // Both string forms are accepted because any_cast needs the exact stored type. Other data or a
  // null pointer gives an empty name, which clears the text of an earlier opening.
  if (const auto* text = std::any_cast<std::string>(&userData)) {
    name = *text;
  } else if (const auto* chars = std::any_cast<const char*>(&userData)) {
    name = *chars ? *chars : "";
  }
  if (auto* text = level.Get()) text->SetText(name);
}

}  // namespace game
