#pragma once
// The game's scheduler of delayed and repeated calls (MainGame::Task).
//
// A caller hands in a callback, a delay (seconds of real time for a timer
// task, scheduler frames for a frame task) and a repeat count (0 or less: for
// ever), and keeps the text id it gets back to cancel the task with Delete.
//
// Each update, in this order: tasks added since the last update join the
// active list; ids deleted since then are removed; every active task that is
// due runs once and is rescheduled (a timer task from the moment its callback
// returned), and a task that reached its repeat count is dropped; the frame
// count grows by one. Additions and deletions made at any time, from inside a
// callback too, take effect at the next update. A task runs at most once per
// update and never catches up on runs missed during a stall.
//
// A delay of 0 or less runs the callback at once, inside the add call (the
// callers that compute a delay from a stored time want it run promptly), and
// that run counts: a one-shot task is then done, a task of n runs has n - 1
// left, which run one per update from the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/BaseTask.h"
#include "platform/framework/FrameworkComponent.h"

namespace game {

class TaskComponent : public sl::FrameworkComponent {
 public:
  TaskComponent() = default;

  void Update(double elapsed, double realElapsed) override;

  // The id of the new task, or the empty text (nothing added) for an empty callback.
  std::string AddTimeTask(float seconds, std::function<void()> Callback, int repeatTime);
  std::string AddFrameTask(int frame, std::function<void()> Callback, int repeatTime);
  // Marks the task for removal at the next update (each id once).
  void Delete(const std::string& taskId);

  // One scheduler update; run by Update every frame.
  void Tick();

  int64_t CurrentFrame() const { return currentFrame; }
  // Tasks waiting to join plus active ones.
  size_t TaskCount() const { return tempList.size() + taskList.size(); }
  bool HasTask(const std::string& taskId) const;
  size_t PendingDeleteCount() const { return deleteList.size(); }

  // A new random id: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
  static std::string NewTaskId();

 private:
  double Now() const;
  static void Run(BaseTask& task);

  std::vector<std::unique_ptr<BaseTask>> tempList;
  std::vector<std::unique_ptr<BaseTask>> taskList;
  std::vector<std::string> deleteList;
  int64_t currentFrame = 0;
};

}  // namespace game
