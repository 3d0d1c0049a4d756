#pragma once
// The fans task's progress and reward on the player record: the rules the
// player module applies when an attribute grows and when a reward is taken.
// Both read the FansTask row of the running task (FansTaskId); with no task
// running, or a task id the table no longer has, they change nothing.
#include "game/data/IdType.h"

namespace game {

class FansTaskPrototype;
class PlayerProfile;

class FansTaskRules {
 public:
  // The FansTask row of `id`, or null (no table, no row).
  static const FansTaskPrototype* FindRow(int id);
  // The row of the running task, or null.
  static const FansTaskPrototype* Running(const PlayerProfile& profile);

  // An add of `addValue` to `type`: counted towards the running task when
  // its condition is that attribute (saved, no event).
  static void AddFansTaskConditionValue(PlayerProfile& profile, IdType type, int addValue);
  static void AddFansTaskConditionValue(IdType type, int addValue);
  // Adds the running task's reward to its reward attribute (saved). False
  // when no task runs.
  static bool AddFansTaskRewardValue(PlayerProfile& profile);
  static bool AddFansTaskRewardValue();

  // The store's player record, or null.
  static PlayerProfile* Profile();
};

}  // namespace game
