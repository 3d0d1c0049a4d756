#pragma once
// Easing curves: each maps the share of a tween's time that has passed (0..1)
// to the share of the way its value has gone (0 at 0, 1 at 1; the "Back"
// curves overshoot in between).
namespace sl {

enum class Ease {
  Linear = 0,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

// t is clamped into 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace sl
