/*
 * Builds a random zigzag of points once, in Capture, and then only interpolates along it in Apply,
 * so Capture has to come first. The random source is held by reference and has to outlive the
 * capture.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace sl {

ShakeTween::ShakeTween(std::function<Vec2()> getter, std::function<void(Vec2)> setter, double duration,
                       float strength, int vibrato, float randomness, bool fadeOut, Random& random)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(vibrato < 1 ? 1 : vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      random_(random) {}

void ShakeTween::Capture() {
  start_ = getter_ ? getter_() : Vec2{};
  // Vibrato 10 over 0.5 seconds gives 5 segments, so four displaced points between two copies of
  // the start. With fadeOut and strength 10 they lie 8, 6, 4 and 2 away.
  int segments = std::max(2, static_cast<int>(std::lround(vibrato_ * Duration())));
  constexpr double kDegToRad = 3.14159265358979 / 180.0;
  double angle = random_.Range(0.0, 360.0);
  points_.assign(1, start_);
  for (int i = 1; i < segments; ++i) {
    float reach = fadeOut_ ? strength_ * static_cast<float>(segments - i) / static_cast<float>(segments) : strength_;
    Vec2 offset{static_cast<float>(std::cos(angle * kDegToRad)) * reach,
                static_cast<float>(std::sin(angle * kDegToRad)) * reach};
    points_.push_back(start_ + offset);
    // The number and order of draws decide what a seed produces.
    angle += 180.0 + random_.Range(-static_cast<double>(randomness_), static_cast<double>(randomness_));
  }
  points_.push_back(start_);
}

void ShakeTween::Apply(float eased) {
  if (points_.size() < 2) return;
  // Overshooting eases leave 0..1, which would index outside the points.
  float t = std::clamp(eased, 0.0f, 1.0f);
  size_t segments = points_.size() - 1;
  float at = t * static_cast<float>(segments);
  // At t = 1 the index would be one too high; the cap keeps the last segment, with local at 1.
  size_t i = std::min(segments - 1, static_cast<size_t>(at));
  float local = at - static_cast<float>(i);
  Vec2 a = points_[i];
  Vec2 b = points_[i + 1];
  Vec2 v{a.x + (b.x - a.x) * local, a.y + (b.y - a.y) * local};
  if (Snapping()) v = {std::round(v.x), std::round(v.y)};
  // Comes after snapping, so the final position is the exact start, not a rounded one.
  if (t >= 1.0f) v = start_;
  if (setter_) setter_(v);
}

}  // namespace sl
