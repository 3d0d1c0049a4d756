#pragma once
// Events of the guide task chain: one step of progress of a kind, and "the
// current task or its progress changed" for whoever shows it.
#include <any>

#include "game/tasks/TaskProfile.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

// One step of progress of `taskType`. `finishNum` is carried for the senders
// (all pass 0) and not read; `condition` holds an int for the schedule kind
// (its IdType 6001..6006) and the live-room gift kind (7001 / 7002).
class GameTaskFinishEventArgs final : public sl::GameEvent<GameTaskFinishEventArgs> {
 public:
  GameTaskFinishEventArgs() = default;
  GameTaskFinishEventArgs(GameTaskType taskType, int value, std::any condition)
      : taskType(taskType), finishNum(value), condition(std::move(condition)) {}

  GameTaskType taskType = GameTaskType::None;
  int finishNum = 0;
  std::any condition;
};

// The current task or its progress changed.
class GameTaskRefEventArgs final : public sl::GameEvent<GameTaskRefEventArgs> {};

}  // namespace game
