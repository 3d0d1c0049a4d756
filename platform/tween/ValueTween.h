/*
 * Blends linearly between a start value read once and a fixed end, then hands the result to a
 * setter. Tween runs Capture before the first Apply, since the blend needs start_. A new T needs
 * its own TweenLerp and TweenSnap overloads and a default constructor.
 */
#pragma once
// A tween of one value read and written through a getter and a setter:
// float, Vec2 (positions, scales) or Color.
#include <cmath>
#include <functional>
#include <utility>

#include "platform/scene/Geometry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Color.h"

namespace sl {

// t is not clamped: a share of 1.1 on the way from 10 to 20 gives 21.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)}; }
inline Color TweenLerp(const Color& a, const Color& b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. An alpha snapped this way jumps
// between 0 and 1.
inline float TweenSnap(float v) { return std::round(v); }
inline Vec2 TweenSnap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Color TweenSnap(const Color& v) { return v; }  // colours have no whole units

template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, double duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)) {}

  // A default T until the tween first moves.
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Capture() override {
    if (getter_) start_ = getter_();
  }
  void Apply(float eased) override {
    T v = TweenLerp(start_, end_, eased);
    if (Snapping()) v = TweenSnap(v);
    if (setter_) setter_(v);
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

}  // namespace sl
