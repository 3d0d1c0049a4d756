#pragma once
// The tasks of the scheduler (TaskComponent): a callback, a repeat count and
// the moment of the next run, by real time (TimerTask) or by scheduler
// frames (FrameTask).
#include <cstdint>
#include <functional>
#include <string>

namespace game {

enum class TaskType : int { None = 0, Time = 1, Frame = 2 };

class BaseTask {
 public:
  BaseTask() = default;
  virtual ~BaseTask() = default;

  std::string Id;
  std::function<void()> Callback;
  // Runs after which the task ends; 0 or less: it never ends by itself.
  int RepeatTime = 0;
  // Runs so far.
  int CurrentTime = 0;

  virtual TaskType CurrentTaskType() const { return TaskType::None; }
  bool IsFinished() const { return RepeatTime > 0 && CurrentTime >= RepeatTime; }
};

class TimerTask final : public BaseTask {
 public:
  // Seconds since start-up on the real-time clock (unscaled, running while
  // the game is paused) at or after which the task runs next.
  double DestTime = 0.0;
  float Interval = 0.0f;

  TaskType CurrentTaskType() const override { return TaskType::Time; }
};

class FrameTask final : public BaseTask {
 public:
  // Scheduler frame at or after which the task runs next.
  int64_t DestFrame = 0;
  int Interval = 0;

  TaskType CurrentTaskType() const override { return TaskType::Frame; }
};

}  // namespace game
