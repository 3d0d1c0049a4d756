#pragma once
// The guide task chain's persisted state, record 7: the current task, and
// the chain's moves on it (make a task current, count a step of progress,
// claim the award, move on at load).
//
// The moves read the task rows through the task component (MainGame::
// GameTask), the player's attributes and story progress through the data
// store, and tell the rest of the game through events: red dot 2 lit when the
// task is complete, GameTaskRefEventArgs whenever the task or its progress
// changed. Main thread only.
#include <any>
#include <optional>
#include <string>

#include "game/data/BaseUserData.h"

namespace game {

class TaskPrototype;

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
  // The task of a row: no progress yet, in progress.
  explicit BaseGameTask(const TaskPrototype& row);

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
  // The red dot of the task strip: lit while the current task waits to be claimed.
  static constexpr int kRedDotId = 2;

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

  // Makes `taskid` current when there is no task or the current one has been
  // claimed; a task in progress or unclaimed is never replaced. A task whose
  // row measures the present state may be complete at once. Does not save.
  void AddTask(int taskid);
  // One step of progress of `taskType`; `condition` is the sender's int (or
  // IdType) for the schedule and gift kinds. Saves when the kind matches a
  // task in progress.
  void FinshTask(GameTaskType taskType, const std::any& condition);
  // Claims a complete task: the next task becomes current, then the award is
  // paid, then the record is saved. Anything but a complete task is left alone.
  void GetTaskAward();
  // At load: a claimed task whose row names a next task moves on to it.
  // Does not save.
  void CheckNewTask();

  // The row of the current task, or null.
  const TaskPrototype* CurrentRow() const;

  // A sender's condition as an integer: an int, an IdType or another whole
  // number type; nothing for an empty or other value.
  static std::optional<int> ConditionAsInt(const std::any& condition);

 private:
  // Step 4 of AddTask: progress from the present state for a row of Type 1.
  void Measure(const TaskPrototype& row);
  static bool MainPlotConditionHolds(const TaskPrototype& row);
  void Complete();
  void SaveSelf();
};

}  // namespace game
