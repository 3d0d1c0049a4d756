/*
 * Builds tweens that read and write one property of a component. The public functions pick the
 * property through a getter and a setter lambda; Make and MakeShake find the manager, register the
 * tween and tie it to the target. The lambdas hold the bare pointer, and the target checks in
 * TweenManager::Update and Tween::Kill keep them from running on a destroyed component. A tween
 * from here must therefore keep the target it was given.
 */
#include "platform/tween/TweenShortcuts.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace sl::tween {

TweenManager* ManagerOf(const Component* target) {
  // GetScene is reached only for a component that is present and not destroyed.
  if (!target || target->IsDestroyed()) return nullptr;
  return target->GetScene().GetRuntime().Find<TweenManager>();
}

namespace {

template <class T>
std::shared_ptr<ValueTween<T>> Make(Component* target, const char* what, std::function<T()> getter,
                                    std::function<void(T)> setter, T end, double duration) {
  TweenManager* manager = ManagerOf(target);
  if (!manager) {
    Log::Error(std::string("A ") + what + " tween needs a live target in a runtime with a TweenManager; nothing moves.");
    auto dead = std::make_shared<ValueTween<T>>(nullptr, nullptr, end, duration);
    // Killed without completing and never added to a manager, so a later Kill(true) returns at
    // once and a chained OnComplete is stored but not run.
    dead->Kill();
    return dead;
  }
  auto t = manager->To<T>(std::move(getter), std::move(setter), std::move(end), duration);
  // Comes in time although the tween is already registered: one made this frame first advances in
  // a later frame.
  t->SetTarget(target);
  return t;
}

std::shared_ptr<ShakeTween> MakeShake(RectTransform* target, std::function<Vec2()> getter,
                                      std::function<void(Vec2)> setter, double duration, float strength, int vibrato,
                                      float randomness, bool snapping, bool fadeOut) {
  TweenManager* manager = ManagerOf(target);
  if (!manager) {
    Log::Error("A shake tween needs a live target in a runtime with a TweenManager; nothing moves.");
    // Static, so the generator still exists after this call, while the caller holds the dead
    // tween.
    static Random unused;
    auto dead = std::make_shared<ShakeTween>(nullptr, nullptr, duration, strength, vibrato, randomness, fadeOut, unused);
    dead->Kill();
    return dead;
  }
  auto t = manager->Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut);
  t->SetTarget(target);
  t->SetSnapping(snapping);
  return t;
}

}  // namespace

// The goal is a fixed point on screen, and each step sets the world position anew, so a parent
// that moves meanwhile does not shift the goal. With LocalMove the goal travels with the parent.
std::shared_ptr<ValueTween<Vec2>> Move(RectTransform* target, Vec2 end, double duration) {
  return Make<Vec2>(
      target, "move", [target] { return target->WorldPosition(); },
      [target](Vec2 v) { target->SetWorldPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vec2>> LocalMove(RectTransform* target, Vec2 end, double duration) {
  return Make<Vec2>(
      target, "local move", [target] { return target->LocalPosition(); },
      [target](Vec2 v) { target->SetLocalPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vec2>> AnchorMove(RectTransform* target, Vec2 end, double duration) {
  return Make<Vec2>(
      target, "anchored move", [target] { return target->AnchoredPosition(); },
      [target](Vec2 v) { target->SetAnchoredPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vec2>> Scale(RectTransform* target, Vec2 end, double duration) {
  return Make<Vec2>(
      target, "scale", [target] { return target->LocalScale(); }, [target](Vec2 v) { target->SetLocalScale(v); },
      end, duration);
}

std::shared_ptr<ShakeTween> ShakePosition(RectTransform* target, double duration, float strength, int vibrato,
                                          float randomness, bool snapping, bool fadeOut) {
  return MakeShake(
      target, [target] { return target->WorldPosition(); }, [target](Vec2 v) { target->SetWorldPosition(v); },
      duration, strength, vibrato, randomness, snapping, fadeOut);
}

std::shared_ptr<ShakeTween> ShakeAnchorPos(RectTransform* target, double duration, float strength, int vibrato,
                                           float randomness, bool snapping, bool fadeOut) {
  return MakeShake(
      target, [target] { return target->AnchoredPosition(); },
      [target](Vec2 v) { target->SetAnchoredPosition(v); }, duration, strength, vibrato, randomness, snapping,
      fadeOut);
}

std::shared_ptr<ValueTween<float>> Fade(CanvasGroup* target, float end, double duration) {
  return Make<float>(
      target, "canvas group fade", [target] { return target->Alpha(); },
      [target](float a) { target->SetAlpha(a); }, end, duration);
}

// Each step takes the colour as it is now and replaces just its alpha, so red, green and blue set
// elsewhere during the fade survive. ColorTo writes all four channels, so if both run together,
// the one advanced later in the frame decides the alpha.
std::shared_ptr<ValueTween<float>> Fade(Graphic* target, float end, double duration) {
  return Make<float>(
      target, "colour fade", [target] { return target->GetColor().a; },
      [target](float a) { target->SetColor(target->GetColor().WithAlpha(a)); }, end, duration);
}

std::shared_ptr<ValueTween<Color>> ColorTo(Graphic* target, Color end, double duration) {
  return Make<Color>(
      target, "colour", [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); }, end,
      duration);
}

}  // namespace sl::tween
