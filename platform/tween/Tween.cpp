/*
 * Turns elapsed time into a share of the current loop and passes it through the ease curve to the
 * subclass's Apply. Advance calls Start on the first step past the delay, then ApplyAt, or Finish
 * when the last loop is over. Once Finish or Kill clears active_, later Kill calls do nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/GuardedCall.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sl {

Tween::Tween(double duration) : duration_(duration < 0 ? 0 : duration) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  delay_ = seconds < 0 ? 0 : seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops == 0 ? 1 : loops;
  loopType_ = type;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
  target_ = target;
  targetObject_ = target;
  targetComponent_ = nullptr;
  hasTarget_ = target != nullptr;
  // Held weakly, so the tween notices its target's end without keeping it alive. The raw pointers
  // may be followed only while this token has not expired.
  targetLife_ = target ? target->LifeToken() : std::weak_ptr<void>();
  return *this;
}

Tween& Tween::SetTarget(Component* target) {
  target_ = target;
  targetObject_ = nullptr;
  targetComponent_ = target;
  hasTarget_ = target != nullptr;
  targetLife_ = target ? target->LifeToken() : std::weak_ptr<void>();
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

bool Tween::TargetGone() const {
  // An empty weak_ptr also reports expired, so without hasTarget_ a tween with no target would
  // count as gone.
  if (!hasTarget_) return false;
  if (targetLife_.expired()) return true;
  return targetObject_ ? targetObject_->IsDestroyed() : targetComponent_->IsDestroyed();
}

bool Tween::TargetIsUnder(const GameObject* root) const {
  if (!hasTarget_ || !root || targetLife_.expired()) return false;
  const GameObject* object = targetObject_ ? targetObject_ : &targetComponent_->Owner();
  return object->IsSelfOrDescendantOf(root);
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !TargetGone()) {
    // A tween killed during its delay has no start value yet, and an even Yoyo run ends on that
    // value.
    if (!started_) Start();
    Finish();
    return;
  }
  active_ = false;
}

void Tween::Start() {
  started_ = true;
  detail::GuardedCall([] { return std::string("start of a tween"); }, [&] { Capture(); });
}

void Tween::ApplyAt(float t) {
  detail::GuardedCall([] { return std::string("a tween step"); }, [&] { Apply(EaseValue(ease_, t)); });
  if (onUpdate_) detail::GuardedCall([] { return std::string("OnUpdate of a tween"); }, [&] { onUpdate_(); });
}

void Tween::Finish() {
  // Yoyo with 2 loops goes out and back, so it ends at 0; with 3 it ends at 1. An endless tween
  // gets here only through Kill(true) and takes 1.
  bool endsAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
  ApplyAt(endsAtStart ? 0.0f : 1.0f);
  if (loops_ > 0) completedLoops_ = loops_;
  active_ = false;
  complete_ = true;
  // Taken out first: a callback that kills or restarts things cannot run it twice.
  auto callback = std::move(onComplete_);
  onComplete_ = nullptr;
  if (callback) detail::GuardedCall([] { return std::string("OnComplete of a tween"); }, [&] { callback(); });
}

void Tween::Advance(double dt) {
  elapsed_ += dt;
  if (elapsed_ < delay_) return;
  if (!started_) Start();
  double played = elapsed_ - delay_;
  if (duration_ <= 0) {
    // With no length to divide by, an endless tween writes its end value on each advance and a
    // finite one completes at once.
    if (loops_ < 0) {
      ApplyAt(1.0f);
    } else {
      Finish();
    }
    return;
  }
  // Frame times are sums of deltas: an end due this frame may fall a hair short.
  double loopsDone = std::floor(played / duration_ + 1e-9);
  if (loops_ > 0 && loopsDone >= loops_) {
    Finish();
    return;
  }
  completedLoops_ = static_cast<int>(loopsDone);
  // With duration 1 and 1.25 played, loopsDone is 1 and t is 0.25, which Yoyo turns into 0.75. The
  // clamp matters because the 1e-9 nudge can count a loop a hair early and leave a negative
  // remainder.
  double t = std::clamp((played - loopsDone * duration_) / duration_, 0.0, 1.0);
  if (loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1) t = 1.0 - t;
  ApplyAt(static_cast<float>(t));
}

}  // namespace sl
