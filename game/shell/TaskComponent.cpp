/*
 * Runs callbacks after a delay in seconds or in frames, once or repeatedly. The add methods put a
 * task into tempList and Delete puts an id into deleteList; Tick alone moves both into the active
 * taskList, so callbacks may add and delete freely while it is being walked. Run makes the call
 * and counts it, and IsFinished then decides whether the task stays.
 */
#include "game/shell/TaskComponent.h"

#include <algorithm>
#include <random>

#include "platform/core/Runtime.h"
#include "platform/framework/GuardedCall.h"

namespace game {

std::string TaskComponent::NewTaskId() {
  static thread_local std::mt19937_64 rng{[] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }()};
  uint64_t hi = rng();
  uint64_t lo = rng();
  // A version-4 GUID: the version nibble and the variant bits are fixed.
  hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  // Clears the top two bits and sets them to binary 10, so the fourth group starts with 8, 9, a or
  // b: a random f becomes (f & 3) | 8 = b.
  lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  // Writes the highest digit first and keeps leading zeros: put(0x2f, 4) gives "002f".
  auto put = [&](uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i) out.push_back(kHex[(v >> (i * 4)) & 0xF]);
  };
  put(hi >> 32, 8);
  out.push_back('-');
  put((hi >> 16) & 0xFFFF, 4);
  out.push_back('-');
  put(hi & 0xFFFF, 4);
  out.push_back('-');
  put(lo >> 48, 4);
  out.push_back('-');
  put(lo & 0xFFFFFFFFFFFFULL, 12);
  return out;
}

double TaskComponent::Now() const {
  sl::Runtime* rt = GetRuntime();
  // With no runtime the time stands at 0, so a timer with a positive delay does not come due;
  // frame tasks still run.
  return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

void TaskComponent::Run(BaseTask& task) {
  sl::detail::GuardedCall([&] { return "callback of task " + task.Id; }, [&] { task.Callback(); });
  ++task.CurrentTime;
}

std::string TaskComponent::AddTimeTask(float seconds, std::function<void()> Callback, int repeatTime) {
  if (!Callback) return {};
  auto task = std::make_unique<TimerTask>();
  task->Id = NewTaskId();
  task->Callback = std::move(Callback);
  task->RepeatTime = repeatTime;
  task->CurrentTime = 0;
  task->Interval = seconds;
  std::string id = task->Id;
  // The task is in no list yet, so HasTask does not find it during this first run. A finished
  // task's id is returned all the same, and deleting it later does no harm.
  if (seconds <= 0.0f) {
    Run(*task);
    if (task->IsFinished()) return id;
  }
  task->DestTime = Now() + seconds;
  tempList.push_back(std::move(task));
  return id;
}

std::string TaskComponent::AddFrameTask(int frame, std::function<void()> Callback, int repeatTime) {
  if (!Callback) return {};
  auto task = std::make_unique<FrameTask>();
  task->Id = NewTaskId();
  task->Callback = std::move(Callback);
  task->RepeatTime = repeatTime;
  task->CurrentTime = 0;
  task->Interval = frame;
  std::string id = task->Id;
  if (frame <= 0) {
    Run(*task);
    if (task->IsFinished()) return id;
  }
  // Added between updates at frame 10 with a delay of 2, the task is due at 12, in the third Tick
  // from then; added by a callback during frame 10, in the second.
  task->DestFrame = currentFrame + frame;
  tempList.push_back(std::move(task));
  return id;
}

// Only marks the id: a task deleted by a callback can still run later in the same pass if it is
// due.
void TaskComponent::Delete(const std::string& taskId) {
  if (std::find(deleteList.begin(), deleteList.end(), taskId) == deleteList.end()) deleteList.push_back(taskId);
}

bool TaskComponent::HasTask(const std::string& taskId) const {
  auto match = [&](const std::unique_ptr<BaseTask>& t) { return t->Id == taskId; };
  return std::any_of(tempList.begin(), tempList.end(), match) || std::any_of(taskList.begin(), taskList.end(), match);
}

void TaskComponent::Update(double, double) { Tick(); }

void TaskComponent::Tick() {
  if (!tempList.empty()) {
    for (auto& t : tempList) taskList.push_back(std::move(t));
    tempList.clear();
  }
  // Comes after the join, so a task added and deleted between two updates is found here. The other
  // way round its id would be used up and the task would run.
  if (!deleteList.empty()) {
    for (const auto& id : deleteList) {
      auto it = std::find_if(taskList.begin(), taskList.end(), [&](const auto& t) { return t->Id == id; });
      if (it != taskList.end()) taskList.erase(it);
    }
    deleteList.clear();
  }
  // Callbacks only ever add to tempList and deleteList, so the active list
  // keeps its shape during the pass except for the removals made here.
  for (size_t i = 0; i < taskList.size(); ++i) {
    BaseTask& task = *taskList[i];
    if (task.CurrentTaskType() == TaskType::Time) {
      auto& timer = static_cast<TimerTask&>(task);
      if (Now() >= timer.DestTime) {
        Run(timer);
        timer.DestTime = Now() + timer.Interval;
      }
    } else if (task.CurrentTaskType() == TaskType::Frame) {
      auto& frame = static_cast<FrameTask&>(task);
      if (currentFrame >= frame.DestFrame) {
        Run(frame);
        frame.DestFrame = currentFrame + frame.Interval;
      }
    }
    if (task.IsFinished()) {
      taskList.erase(taskList.begin() + static_cast<std::ptrdiff_t>(i));
      // The next task has moved into slot i, so the index steps back to visit it. At 0 the
      // unsigned index wraps round and ++i brings it back to 0.
      --i;
    }
  }
  ++currentFrame;
}

}  // namespace game
