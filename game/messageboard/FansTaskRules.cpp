/*
 * Keeps the fans task's progress and reward on the player record. FansTaskId names the running
 * task, with 0 for none, and both rules look up its row through Running first. Neither ends the
 * task nor checks that the goal is reached: the widget compares the progress before it asks for
 * the reward, and the board clears the id afterwards.
 */
#include "game/messageboard/FansTaskRules.h"

#include <string>

#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

namespace game {

PlayerProfile* FansTaskRules::Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

const FansTaskPrototype* FansTaskRules::FindRow(int id) {
  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<FansTaskPrototype>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

const FansTaskPrototype* FansTaskRules::Running(const PlayerProfile& profile) {
  if (!profile.HasIntValue(IdType::FansTaskId)) return nullptr;
  const int id = profile.GetIntValue(IdType::FansTaskId);
  return id == 0 ? nullptr : FindRow(id);
}

void FansTaskRules::AddFansTaskConditionValue(PlayerProfile& profile, IdType type, int addValue) {
  if (profile.IsForeign()) return;
  const FansTaskPrototype* row = Running(profile);
  // With a row whose condition is ActingSkills, an add of 3 to ActingSkills raises the count by 3,
  // while an add to SingingSkills is ignored.
  if (!row || row->ConditionType != static_cast<int>(type)) return;
  profile.AddIntValue(IdType::FansTaskNeedCount, addValue, true, false);
}

void FansTaskRules::AddFansTaskConditionValue(IdType type, int addValue) {
  if (auto* profile = Profile()) AddFansTaskConditionValue(*profile, type, addValue);
}

// Meant to be called once per task: FansTaskId stays set here, and the caller ends the task.
bool FansTaskRules::AddFansTaskRewardValue(PlayerProfile& profile) {
  const FansTaskPrototype* row = Running(profile);
  if (!row) {
    sl::Log::Warning("Fans task reward: no fans task is running; nothing is paid.");
    return false;
  }
  profile.AddIntValue(static_cast<IdType>(row->RewardType), row->Reward, true, false);
  return true;
}

bool FansTaskRules::AddFansTaskRewardValue() {
  auto* profile = Profile();
  return profile && AddFansTaskRewardValue(*profile);
}

}  // namespace game
