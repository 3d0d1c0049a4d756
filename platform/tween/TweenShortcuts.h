#pragma once
// Tweens of scene objects and widgets, each with its target set, so the
// tween dies with it and KillTweens(target) finds it. The manager is the
// TweenManager of the target's runtime; without one (or without a target)
// the call logs an error and gives a tween that is already dead, so chained
// settings are harmless and it never completes.
//
//   sl::tween::AnchorMove(rt, rt->AnchoredPosition() + sl::Vec2{0, 10}, 0.3)
//       ->SetIgnoreTimeScale().OnComplete([=] { ... });
//   sl::tween::Fade(canvasGroup, 0.0f, 0.3)->SetIgnoreTimeScale();
#include <memory>

#include "platform/scene/Geometry.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/ValueTween.h"

namespace sl {

class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
class TweenManager;

namespace tween {

// The manager of the component's runtime; null when none.
TweenManager* ManagerOf(const Component* target);

// The pivot's position on screen.
std::shared_ptr<ValueTween<Vec2>> Move(RectTransform* target, Vec2 end, double duration);
// The pivot's position in the parent's space.
std::shared_ptr<ValueTween<Vec2>> LocalMove(RectTransform* target, Vec2 end, double duration);
// The anchored position.
std::shared_ptr<ValueTween<Vec2>> AnchorMove(RectTransform* target, Vec2 end, double duration);
std::shared_ptr<ValueTween<Vec2>> Scale(RectTransform* target, Vec2 end, double duration);
// Shakes the position on screen / the anchored position; ends where it began.
std::shared_ptr<ShakeTween> ShakePosition(RectTransform* target, double duration, float strength, int vibrato = 10,
                                          float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
std::shared_ptr<ShakeTween> ShakeAnchorPos(RectTransform* target, double duration, float strength, int vibrato = 10,
                                           float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// The alpha of a canvas group.
std::shared_ptr<ValueTween<float>> Fade(CanvasGroup* target, float end, double duration);
// The alpha of an image's or a text's colour.
std::shared_ptr<ValueTween<float>> Fade(Graphic* target, float end, double duration);
// The whole colour of an image or a text.
std::shared_ptr<ValueTween<Color>> ColorTo(Graphic* target, Color end, double duration);

}  // namespace tween
}  // namespace sl
