/*
 * Holds the running tweens and drives them from a runtime hook. Add stamps a tween with the
 * current frame, and Update uses the stamp to hold it back until a later one. Kills only mark
 * tweens inactive; the sweep at the end of Update removes them, so a killed tween and its
 * callbacks can stay in memory until then.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace sl {

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddHook(Phase::Tweens, [this] { Update(); }, "TweenManager.Update");
}

// The hook's lambda captures this, so it must be gone before the manager is. The runtime must
// still exist at this point.
TweenManager::~TweenManager() { runtime_.RemoveHook(hookId_); }

void TweenManager::Add(const TweenPtr& tween) {
  tween->frameCreated_ = runtime_.clock().FrameCount();
  tweens_.push_back(tween);
}

std::shared_ptr<ShakeTween> TweenManager::Shake(std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                                                double duration, float strength, int vibrato, float randomness,
                                                bool fadeOut) {
  auto t = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                                        fadeOut, random_);
  Add(t);
  return t;
}

int TweenManager::KillWhere(const void* target, bool complete) {
  // Tweens without a target report null, so a null argument would otherwise match all of them.
  if (!target) return 0;
  // Gathered first, since completing a tween can lead to Add and invalidate a loop over tweens_.
  // The result counts the matches, even one that an earlier callback killed in the meantime.
  std::vector<TweenPtr> matches;
  for (const auto& t : tweens_) {
    if (t->IsActive() && t->Target() == target) matches.push_back(t);
  }
  for (const auto& t : matches) t->Kill(complete);
  return static_cast<int>(matches.size());
}

int TweenManager::KillTweensInChildren(const GameObject* root, bool complete) {
  std::vector<TweenPtr> matches;
  for (const auto& t : tweens_) {
    if (t->IsActive() && t->TargetIsUnder(root)) matches.push_back(t);
  }
  for (const auto& t : matches) t->Kill(complete);
  return static_cast<int>(matches.size());
}

void TweenManager::KillAll(bool complete) {
  // Tweens added by completion callbacks are not in this copy and live on.
  std::vector<TweenPtr> all = tweens_;
  for (const auto& t : all) t->Kill(complete);
}

bool TweenManager::IsTweening(const void* target) const {
  return target && std::any_of(tweens_.begin(), tweens_.end(),
                               [&](const TweenPtr& t) { return t->IsActive() && t->Target() == target; });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

void TweenManager::Update() {
  const Clock& clock = runtime_.clock();
  double scaled = clock.DeltaTime();
  double real = clock.UnscaledDeltaTime();
  int64_t frame = clock.FrameCount();
  // A copy: callbacks may add and kill tweens.
  std::vector<TweenPtr> pass = tweens_;
  for (const auto& t : pass) {
    if (!t->IsActive() || t->frameCreated_ >= frame) continue;
    // Tested before the pause, so a paused tween whose target is gone is still dropped.
    if (t->TargetGone()) {
      t->active_ = false;  // silently: no last write, no completion
      continue;
    }
    if (t->IsPaused()) continue;
    t->Advance(t->IsIgnoringTimeScale() ? real : scaled);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
                tweens_.end());
}

}  // namespace sl
