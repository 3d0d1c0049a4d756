/*
 * Connects the names used by layouts and form assets to the classes of the profile area. Component
 * types and form logics are separate registrations, and a form here needs both.
 */
#include "game/profileui/ProfileUITypes.h"

#include "game/profileui/ChangeNameUI.h"
#include "game/profileui/HighLadderCell.h"
#include "game/profileui/HighLadderUI.h"
#include "game/profileui/PlayerInfoUI.h"
#include "game/profileui/Widgets.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterProfileUITypes() {
  sl::ComponentTypeRegistry::RegisterOnce<PlayerInfoUI>("PlayerInfoUI");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeNameUI>("ChangeNameUI");
  sl::ComponentTypeRegistry::RegisterOnce<HighLadderUI>("HighLadderUI");
  sl::ComponentTypeRegistry::RegisterOnce<HighLadderCell>("HighLadderCell");
  RegisterWidgetComponents();
}

// Registers the component types itself, so callers need not do that first. HighLadderCell gets no
// form logic because it is a list cell, not a form.
void RegisterProfileUIFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterProfileUITypes();
  helper.RegisterFormLogicOnce<PlayerInfoUI>("PlayerInfoUI");
  helper.RegisterFormLogicOnce<ChangeNameUI>("ChangeNameUI");
  helper.RegisterFormLogicOnce<HighLadderUI>("HighLadderUI");
}

}  // namespace game
