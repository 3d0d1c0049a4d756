/*
 * Lists the game's modules as loader functions and hands the list to the module component. Each
 * entry is the address of ModuleComponent::Load for one type, so building the list loads nothing;
 * RegisterAll passes it on to be run.
 */
#include "game/boot/GameModules.h"

#include "game/boot/LoginModule.h"
#include "game/economy/CoinModule.h"
#include "game/economy/RenQiModule.h"
#include "game/guide/GuideModule.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/player/PlayerModule.h"
#include "game/schedule/ScheduleModule.h"
#include "game/server/ExchangeCodeModule.h"
#include "game/services/AdModule.h"
#include "game/services/DataAnalysisModule.h"
#include "game/social/BigEventsModule.h"
#include "game/social/FriendCircleModule.h"
#include "game/story/AVGUIModule.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/SuitUIModule.h"

namespace game {

// The static vector is built on the first call and later calls return the same object, so a caller
// may keep the reference.
const std::vector<ModuleComponent::ModuleLoader>& GameModules::List() {
  // The order is the order of every module's Update each frame; a new
  // module goes at the end.
  static const std::vector<ModuleComponent::ModuleLoader> list = {
      &ModuleComponent::Load<LoginModule>,
      &ModuleComponent::Load<AVGUIModule>,
      &ModuleComponent::Load<DataAnalysisModule>,
      &ModuleComponent::Load<MainGameSceneModule>,
      &ModuleComponent::Load<ScheduleModule>,
      &ModuleComponent::Load<CoinModule>,
      &ModuleComponent::Load<RenQiModule>,
      &ModuleComponent::Load<LoopCellModule>,
      &ModuleComponent::Load<MQHAnaDataModule>,
      &ModuleComponent::Load<ChangeClothesModule>,
      &ModuleComponent::Load<SuitUIModule>,
      &ModuleComponent::Load<BigEventsModule>,
      &ModuleComponent::Load<PlayerModule>,
      &ModuleComponent::Load<FriendCircleModule>,
      &ModuleComponent::Load<GuideModule>,
      &ModuleComponent::Load<ExchangeCodeModule>,
      &ModuleComponent::Load<AdModule>,
  };
  return list;
}

// Passes the shared list unchanged, so an edit to the order in List changes what the component
// receives, with no second place to update.
void GameModules::RegisterAll(ModuleComponent& modules) { modules.RegisterAllModules(List()); }

}  // namespace game
