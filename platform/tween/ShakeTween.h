#pragma once
// A shake of a position: it jumps between points around where it started,
// each on the far side of the last (a half turn, give or take `randomness`
// degrees), `vibrato` points per second, `strength` units away (shrinking to
// nothing over the shake with fadeOut), and ends exactly where it started.
// The points are drawn from the manager's seeded random source when the
// shake starts, so a seed gives the same shake every run.
#include <functional>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Geometry.h"
#include "platform/tween/Tween.h"

namespace sl {

class ShakeTween final : public Tween {
 public:
  ShakeTween(std::function<Vec2()> getter, std::function<void(Vec2)> setter, double duration, float strength,
             int vibrato, float randomness, bool fadeOut, Random& random);

  Vec2 StartValue() const { return start_; }
  // The points it passes through, the start first and last.
  const std::vector<Vec2>& Points() const { return points_; }

 protected:
  void Capture() override;
  void Apply(float eased) override;

 private:
  std::function<Vec2()> getter_;
  std::function<void(Vec2)> setter_;
  float strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  Random& random_;
  Vec2 start_;
  std::vector<Vec2> points_;
};

}  // namespace sl
