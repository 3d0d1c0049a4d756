/*
 * Fetches the modules and the schedule record from the running game at each call and keeps no
 * pointer between calls. When the game is not bound, or it has no module holder or record store,
 * the result is null, so callers test it before use.
 */
#include "game/review/ReviewModules.h"

#include "game/economy/RenQiModule.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/uikit/LoopCellModule.h"

namespace game {

namespace {
template <class T>
T* ModuleOf() {
  // IsBound comes first, so the module holder is not asked for while no game is bound.
  auto* modules = MainGame::IsBound() ? MainGame::Module() : nullptr;
  return modules ? modules->GetModule<T>() : nullptr;
}
}  // namespace

ScheduleModule* ReviewModules::Schedules() { return ModuleOf<ScheduleModule>(); }
LoopCellModule* ReviewModules::Cells() { return ModuleOf<LoopCellModule>(); }
RenQiModule* ReviewModules::Popularity() { return ModuleOf<RenQiModule>(); }

ScheduleProfile* ReviewModules::ScheduleRecord() {
  auto* store = MainGame::IsBound() ? MainGame::GetSvrData() : nullptr;
  return store ? store->Get<ScheduleProfile>(UserDataType::ScheduleProfile) : nullptr;
}

}  // namespace game
