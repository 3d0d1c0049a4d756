#include "game/popularity/PopularityTypes.h"

#include "game/popularity/LiveRoomLevelBar.h"
#include "game/popularity/RenQiInterface.h"
#include "game/popularity/RenQiLevelUpUI.h"
#include "game/popularity/RenQiTreeCell.h"
#include "game/popularity/StaminaClock.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

namespace {

template <class T>
void Register(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterPopularityTypes() {
  Register<RenQiLevelUpUI>("RenQiLevelUpUI");
  Register<RenQiInterface>("RenQiInterface");
  Register<RenQiTreeCell>("RenQiTreeCell");
  Register<LiveRoomLevelBar>("LiveRoomLevelBar");
  Register<StaminaClock>("StaminaClock");
}

void RegisterPopularityFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterPopularityTypes();
  if (!helper.HasFormLogic("RenQiLevelUpUI")) helper.RegisterFormLogic<RenQiLevelUpUI>("RenQiLevelUpUI");
}

}  // namespace game
