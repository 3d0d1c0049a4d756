/*
 * Ties type names to the popularity components so that they can be created by name. Registering
 * the form logics registers the component types first, so a caller with a form helper needs just
 * that one call.
 */
#include "game/popularity/PopularityTypes.h"

#include "game/popularity/LiveRoomLevelBar.h"
#include "game/popularity/RenQiInterface.h"
#include "game/popularity/RenQiLevelUpUI.h"
#include "game/popularity/RenQiTreeCell.h"
#include "game/popularity/StaminaClock.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterPopularityTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<RenQiLevelUpUI>("RenQiLevelUpUI");
  sl::ComponentTypeRegistry::RegisterOnce<RenQiInterface>("RenQiInterface");
  sl::ComponentTypeRegistry::RegisterOnce<RenQiTreeCell>("RenQiTreeCell");
  sl::ComponentTypeRegistry::RegisterOnce<LiveRoomLevelBar>("LiveRoomLevelBar");
  sl::ComponentTypeRegistry::RegisterOnce<StaminaClock>("StaminaClock");
}

void RegisterPopularityFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterPopularityTypes();
  // Of these types the level-up notice is the one registered as a form logic; the others are
  // registered as components.
  helper.RegisterFormLogicOnce<RenQiLevelUpUI>("RenQiLevelUpUI");
}

}  // namespace game
