#pragma once
// One running tween: a value that goes from where it is to an end value over
// a duration, after an optional delay, on the game's scaled time or on real
// time, along an easing curve, once or in loops.
//
// Tweens are made by the TweenManager (or the shortcuts of TweenShortcuts.h)
// and handed out as TweenPtr; setters return the tween so they chain:
//   tweens.To<float>(get, set, 0.0f, 0.3)->SetEase(Ease::OutQuad).OnComplete(done);
//
// Timing: a tween does not move in the frame it was made in; from the next
// frame on it advances by each frame's time in Phase::Tweens. Its start value
// is read when it first moves (after its delay), so settings made right after
// it was created count. OnComplete runs exactly once, when the last loop
// ends (the end value set first). A killed tween stops where it is and never
// completes. A tween with a target (a scene object or component) is killed
// silently once the target is destroyed, before anything is read or written.
#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"

namespace sl {

class Component;
class GameObject;
class TweenManager;

enum class LoopType { Restart = 0, Yoyo };

class Tween {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  // loops < 0: for ever; 0 counts as 1. Yoyo plays every other loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: advances on real time, so it runs while the game is paused.
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // Values rounded to whole units.
  Tween& SetSnapping(bool snapping = true);
  Tween& SetTarget(GameObject* target);
  Tween& SetTarget(Component* target);
  Tween& OnComplete(std::function<void()> callback);
  // After every step that changed the value.
  Tween& OnUpdate(std::function<void()> callback);

  // Stops it for good; with `complete` it first jumps to its end and runs
  // OnComplete (once, like any completion).
  void Kill(bool complete = false);
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  // Neither completed nor killed.
  bool IsActive() const { return active_; }
  bool IsComplete() const { return complete_; }
  bool IsPaused() const { return paused_; }
  bool IsIgnoringTimeScale() const { return ignoreTimeScale_; }
  double Duration() const { return duration_; }
  double Delay() const { return delay_; }
  // Seconds it has advanced, the delay included.
  double Elapsed() const { return elapsed_; }
  int CompletedLoops() const { return completedLoops_; }
  // The identity of the target; null when none.
  const void* Target() const { return target_; }
  // The target has been destroyed.
  bool TargetGone() const;
  // The target is `root`, under it, or a component of one of those.
  bool TargetIsUnder(const GameObject* root) const;

 protected:
  explicit Tween(double duration);

  // Reads the start value (first move, after the delay).
  virtual void Capture() = 0;
  // Writes the value at `eased`, the eased share of the way (0 start, 1 end).
  virtual void Apply(float eased) = 0;
  bool Snapping() const { return snapping_; }

 private:
  friend class TweenManager;

  void Advance(double dt);
  void Finish();
  void Start();
  void ApplyAt(float t);

  double duration_;
  double delay_ = 0.0;
  double elapsed_ = 0.0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int completedLoops_ = 0;
  Ease ease_ = Ease::Linear;
  bool ignoreTimeScale_ = false;
  bool snapping_ = false;
  bool started_ = false;
  bool active_ = true;
  bool complete_ = false;
  bool paused_ = false;
  long long frameCreated_ = 0;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
  const void* target_ = nullptr;
  const GameObject* targetObject_ = nullptr;
  const Component* targetComponent_ = nullptr;
  std::weak_ptr<void> targetLife_;
  bool hasTarget_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace sl
