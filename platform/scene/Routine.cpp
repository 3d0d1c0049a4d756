/*
 * Records what a suspended routine waits for: each overload fills the promise's wait fields, which
 * the scene's routine pass reads later, and then always suspends.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Clock.h"

namespace sl {

std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) noexcept {
  wait = WaitKind::NextFrame;
  condition = nullptr;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) noexcept {
  wait = WaitKind::EndOfFrame;
  condition = nullptr;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) noexcept {
  wait = WaitKind::Seconds;
  // An absolute deadline: at clock time 10, a wait of 0.5 ends at 10.5. The scene sets the clock
  // before the first resume.
  until = (clock ? clock->Time() : 0.0) + w.seconds;
  condition = nullptr;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) noexcept {
  wait = WaitKind::RealSeconds;
  until = (clock ? clock->RealtimeSinceStartup() : 0.0) + w.seconds;
  condition = nullptr;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) noexcept {
  wait = WaitKind::Until;
  condition = std::move(w.condition);
  return {};
}

}  // namespace sl
