#pragma once
// The tutorial masks: a component on a GuideMaskImage that moves the image's
// hole onto the element a step points at. The hole's centre slides there from
// the middle in 0.2 s while the hole shrinks from twice its size to its size.
// GuideUIMaskCircle cuts a round hole through the target's corners,
// GuideUIMaskRect one the size of the target's rectangle.
//
// All places are in the local space of the mask's parent (the step form).
// The animation runs on unscaled frame time, so a paused game (a dialog that
// stops time) does not freeze the hole half-way.
#include <array>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class RectTransform;
}

namespace game {

class GuideMaskImage;
class GuideMaskMaterial;

class GuideUIMask : public sl::Behaviour {
 public:
  static constexpr float kMoveTime = 0.2f;
  static constexpr float kScaleTime = 0.2f;

  // Starts the hole on `target` (none: the hole is taken off the screen).
  virtual void ShowGuide(sl::RectTransform* target);

  // A screen point in the local space of `rect` (our world space is the screen).
  static sl::Vec2 worldToScreenPoint(sl::Vec2 world, const sl::RectTransform& rect);
  // The material's current "_Center" (zero without material).
  sl::Vec2 Center() const;

  sl::Vec2 center() const { return center_; }
  const std::array<sl::Vec2, 4>& TargetCorners() const { return targetCorners; }
  bool IsScaling() const { return isScaling; }
  bool IsMoving() const { return isMoving; }
  GuideMaskMaterial* Material() const { return mat; }

 protected:
  GuideUIMask() = default;
  GuideUIMask(const GuideUIMask& other) : sl::Behaviour(other) {}

  void Update() override;
  // Called after the base step of each frame while the hole is still shrinking.
  virtual void UpdateScale() {}
  // Takes the material of the image on the same object; null without one.
  GuideMaskMaterial* TakeMaterial();
  void SetCenter(sl::Vec2 c);
  float CornerBoxWidth() const { return targetCorners[3].x - targetCorners[0].x; }
  float CornerBoxHeight() const { return targetCorners[1].y - targetCorners[0].y; }
  void StartScaling();

  GuideMaskMaterial* mat = nullptr;
  sl::Vec2 center_;
  sl::WeakRef<sl::RectTransform> target;
  std::array<sl::Vec2, 4> targetCorners{};
  float scaleTimer = 0.f;
  float scaleTime = kScaleTime;
  bool isScaling = false;
  sl::Vec2 startCenter;
  float centerTimer = 0.f;
  float centerTime = kMoveTime;
  bool isMoving = false;
};

class GuideUIMaskCircle : public sl::Cloneable<GuideUIMaskCircle, GuideUIMask> {
 public:
  GuideUIMaskCircle() = default;
  GuideUIMaskCircle(const GuideUIMaskCircle& other) : Cloneable(other) {}

  void ShowGuide(sl::RectTransform* target) override;
  float Radius() const { return r; }
  std::string TypeName() const override;

 protected:
  void UpdateScale() override;

 private:
  float r = 0.f;
  float scaleR = 0.f;
};

class GuideUIMaskRect : public sl::Cloneable<GuideUIMaskRect, GuideUIMask> {
 public:
  GuideUIMaskRect() = default;
  GuideUIMaskRect(const GuideUIMaskRect& other) : Cloneable(other) {}

  void ShowGuide(sl::RectTransform* target) override;
  float HalfWidth() const { return width; }
  float HalfHeight() const { return height; }
  std::string TypeName() const override;

 protected:
  void UpdateScale() override;

 private:
  float width = 0.f;
  float height = 0.f;
  float scaleWidth = 0.f;
  float scaleHeight = 0.f;
};

}  // namespace game
