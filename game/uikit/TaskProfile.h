#pragma once
// The guide task chain's persisted state, record 7: the current task.
#include <string>

#include "game/data/BaseUserData.h"

namespace game {

// The kinds of progress that drive the task chain.
enum class GameTaskType : int {
  None = 0,
  MainPlot = 1,
  SchedulePlot = 2,
  PopularityLv = 3,
  HairLv = 4,
  ClothesLv = 5,
  EarringsLv = 6,
  NecklaceLv = 7,
  SceneLv = 8,
  LightingLv = 9,
  GetLiveRoomGift = 10,
  FinishQuotations = 11,
  LiveLv = 12,
};

enum class TaskState : int {
  None = 0,      // in progress
  Finish = 1,    // complete, award not claimed
  GetAward = 2,  // claimed
};

// One task of the chain as it is stored. Enumerations are written as their
// integers. A task id of 0 is no task: the chain starts at 1.
class BaseGameTask {
 public:
  BaseGameTask() = default;
  BaseGameTask(int taskId, GameTaskType taskType, int maxFinshTime)
      : TaskId(taskId), TaskType(taskType), maxFinshTime(maxFinshTime) {}

  int TaskId = 0;
  GameTaskType TaskType = GameTaskType::None;
  int finshTime = 0;
  int maxFinshTime = 0;
  TaskState taskState = TaskState::None;

  template <class V>
  void Fields(V& v) {
    v("TaskId", TaskId);
    int type = static_cast<int>(TaskType);
    v("TaskType", type);
    TaskType = static_cast<GameTaskType>(type);
    v("finshTime", finshTime);
    v("maxFinshTime", maxFinshTime);
    int state = static_cast<int>(taskState);
    v("taskState", state);
    taskState = static_cast<TaskState>(state);
  }

  bool operator==(const BaseGameTask&) const = default;
};

class TaskProfile final : public UserData<TaskProfile> {
 public:
  TaskProfile() = default;

  // Empty (task id 0) in a new record.
  BaseGameTask CurTask;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("CurTask", CurTask);
  }

  UserDataType Key() const override { return UserDataType::TaskProfile; }
  // Nothing to repair: an absent task is the empty task.
  void NewData() override {}
  void CheckNewAdd() override {}

  bool HasCurTask() const { return CurTask.TaskId != 0; }
};

}  // namespace game
