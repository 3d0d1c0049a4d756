#pragma once
// Where the SDK stand-ins keep their answers until they are due. Answers are
// delivered by a Runtime hook in Phase::Web at order 100 (after the web
// request completions of the same frame), on the main thread, one after the
// other in the order they were posted, each guarded. An answer is due at the
// earliest at the step after the one in which it was posted (so never inside
// the call that caused it), and not before a given real time when one is set.
// Answers posted while answers are delivered wait at least for the next step.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace sl::sdk {

class SdkCallbackQueue {
 public:
  static constexpr int kHookOrder = 100;

  explicit SdkCallbackQueue(Runtime& runtime);
  ~SdkCallbackQueue();
  SdkCallbackQueue(const SdkCallbackQueue&) = delete;
  SdkCallbackQueue& operator=(const SdkCallbackQueue&) = delete;

  // `afterSteps` below 1 counts as 1. `notBeforeRealtime` is in the clock's
  // seconds since start-up (0: no such limit).
  void Post(std::function<void()> answer, int afterSteps = 1, double notBeforeRealtime = 0.0,
            std::string name = "sdk answer");
  size_t Pending() const { return pending_.size(); }
  void Clear() { pending_.clear(); }

  Runtime& GetRuntime() { return runtime_; }
  // Real seconds since start-up, read now.
  double Now() const { return runtime_.clock().RealtimeSinceStartup(); }

 private:
  struct Entry {
    int64_t dueFrame;
    double notBefore;
    uint64_t seq;
    std::string name;
    std::function<void()> fn;
  };
  void Deliver();

  Runtime& runtime_;
  int hookId_ = 0;
  uint64_t nextSeq_ = 0;
  std::vector<Entry> pending_;
  // Cleared when the queue goes, so a delivery whose answer shut the SDK
  // down delivers nothing more.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sl::sdk
