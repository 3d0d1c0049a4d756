/*
 * Holds posted answers and, from a per-frame hook, runs those whose frame and time limits have
 * both been reached.
 */
#include "platform/sdk/SdkCallbackQueue.h"

#include <algorithm>

namespace sl::sdk {

SdkCallbackQueue::SdkCallbackQueue(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddHook(Phase::Web, [this] { Deliver(); }, "SdkCallbackQueue", kHookOrder);
}

// The hook captures this queue, so it must be removed before the queue goes.
SdkCallbackQueue::~SdkCallbackQueue() {
  *alive_ = false;
  runtime_.RemoveHook(hookId_);
}

void SdkCallbackQueue::Post(std::function<void()> answer, int afterSteps, double notBeforeRealtime, std::string name) {
  if (!answer) return;
  int64_t steps = std::max(afterSteps, 1);
  // Posted at frame 10 with afterSteps 0, an answer is due at frame 11.
  pending_.push_back(Entry{runtime_.clock().FrameCount() + steps, notBeforeRealtime, nextSeq_++, std::move(name),
                           std::move(answer)});
}

void SdkCallbackQueue::Deliver() {
  if (pending_.empty()) return;
  int64_t frame = runtime_.clock().FrameCount();
  double now = runtime_.clock().UnscaledTime();
  std::vector<Entry> due;
  std::vector<Entry> later;
  for (auto& e : pending_) {
    (e.dueFrame <= frame && (e.notBefore <= 0 || now >= e.notBefore) ? due : later).push_back(std::move(e));
  }
  // Stored before any answer runs, so answers may post new ones without disturbing the loop.
  pending_ = std::move(later);
  // This copy outlives the queue if an answer destroys it.
  std::shared_ptr<bool> alive = alive_;
  for (auto& e : due) {
    if (!*alive) return;
    Runtime::Guard(e.name.c_str(), e.fn);
  }
}

}  // namespace sl::sdk
