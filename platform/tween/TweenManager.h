#pragma once
// Runs every tween, once per frame in Phase::Tweens.
//
//   auto& tweens = runtime.Emplace<sl::TweenManager>(runtime);
//   tweens.To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3)
//       ->SetIgnoreTimeScale().OnComplete([] { ... });
//
// Scaled tweens advance by the game's frame time (nothing while the time
// scale is 0); tweens that ignore the time scale advance by real frame time.
// Tweens made or killed while the pass runs take effect for the rest of the
// pass: a killed one is not advanced again, a new one waits for the next
// frame. See Tween for the rules of one tween. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Geometry.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace sl {

class Component;
class GameObject;
class Runtime;

class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  template <class T>
  std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(T)> setter, T end,
                                    double duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), std::move(end), duration);
    Add(t);
    return t;
  }
  std::shared_ptr<ShakeTween> Shake(std::function<Vec2()> getter, std::function<void(Vec2)> setter, double duration,
                                    float strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

  // Kills the tweens whose target is exactly this object or component;
  // returns how many. With `complete` they jump to their end and complete.
  int KillTweens(const GameObject* target, bool complete = false) { return KillWhere(target, complete); }
  int KillTweens(const Component* target, bool complete = false) { return KillWhere(target, complete); }
  // Kills the tweens on `root`, anything under it, and their components.
  int KillTweensInChildren(const GameObject* root, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  // Tweens neither completed nor killed.
  int ActiveCount() const;

  // Draws of the shakes.
  Random& GetRandom() { return random_; }
  void Seed(uint64_t seed) { random_.Seed(seed); }

  // One pass, run by the manager's hook.
  void Update();

 private:
  void Add(const TweenPtr& tween);
  int KillWhere(const void* target, bool complete);

  Runtime& runtime_;
  int hookId_ = 0;
  std::vector<TweenPtr> tweens_;
  Random random_;
};

}  // namespace sl
