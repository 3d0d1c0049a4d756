/*
 * Animates the hole of a mask image onto a target by writing shader values each frame. A
 * subclass's ShowGuide takes the material and resets it, calls the base to work out corners and
 * centre, then derives its sizes and starts the shrink. From then on Update advances both timers,
 * moves the centre and lets UpdateScale write the size. Without a material the state still
 * advances, but nothing is written.
 */
#include "game/guide/GuideUIMask.h"

#include <algorithm>
#include <cmath>

#include "game/guide/GuideMaskImage.h"
#include "platform/core/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/WidgetTypes.h"

namespace game {

// Falls back to zero when the point cannot be projected into the rectangle.
sl::Vec2 GuideUIMask::worldToScreenPoint(sl::Vec2 world, const sl::RectTransform& rect) {
  return rect.ScreenPointToLocalPoint(world).value_or(sl::Vec2{});
}

// The pointer leads into the image component, so each ShowGuide fetches it again.
GuideMaskMaterial* GuideUIMask::TakeMaterial() {
  auto* image = Owner().GetComponent<GuideMaskImage>();
  mat = image ? &image->material() : nullptr;
  return mat;
}

sl::Vec2 GuideUIMask::Center() const {
  if (!mat) return {};
  auto v = mat->GetVector("_Center");
  return {v[0], v[1]};
}

void GuideUIMask::SetCenter(sl::Vec2 c) {
  if (mat) mat->SetVector("_Center", {c.x, c.y, 0.f, 0.f});
}

void GuideUIMask::ShowGuide(sl::RectTransform* t) {
  target = t;
  if (!t) {
    center_ = {};
    // A 4000 by 4000 box around zero stands in for the missing target, so the subclasses can still
    // derive sizes from it; no new slide is started.
    targetCorners = {sl::Vec2{-2000.f, -2000.f}, sl::Vec2{-2000.f, 2000.f}, sl::Vec2{2000.f, 2000.f},
                     sl::Vec2{2000.f, -2000.f}};
    return;
  }
  sl::GameObject* parent = Owner().Parent();
  const sl::RectTransform& space = parent ? parent->Transform() : Transform();
  auto corners = t->WorldCorners();
  for (size_t i = 0; i < 4; ++i) targetCorners[i] = worldToScreenPoint(corners[i], space);
  // Corners 0, 1 and 3 are enough: with (100,40), (100,120) and (300,40) the centre is (200,80).
  center_ = {targetCorners[0].x + (targetCorners[3].x - targetCorners[0].x) * 0.5f,
             targetCorners[0].y + (targetCorners[1].y - targetCorners[0].y) * 0.5f};
  // Reads back what the subclass has just written to "_Center", so that reset must come before
  // this call or the slide would start at the previous target.
  startCenter = Center();
  centerTimer = 0.f;
  centerTime = kMoveTime;
  isMoving = true;
}

void GuideUIMask::StartScaling() {
  scaleTimer = 0.f;
  scaleTime = kScaleTime;
  isScaling = true;
}

void GuideUIMask::Update() {
  float dt = static_cast<float>(std::max(0.0, GetScene().GetClock().UnscaledDeltaTime()));
  if (isScaling) {
    // The timers hold fractions, not seconds: a 0.05 s frame adds 0.05 / 0.2 = 0.25.
    scaleTimer += dt / scaleTime;
    if (scaleTimer >= 1.f) {
      isScaling = false;
      scaleTimer = 0.f;
    }
  }
  if (isMoving) {
    centerTimer += dt / centerTime;
    // Clamped because a long frame can push the timer past 1 and the centre beyond the target.
    float k = std::clamp(centerTimer, 0.f, 1.f);
    SetCenter(startCenter + (center_ - startCenter) * k);
    if (centerTimer >= 1.f) {
      isMoving = false;
      centerTimer = 0.f;
    }
  }
  UpdateScale();
}

// ---- circle ----

std::string GuideUIMaskCircle::TypeName() const { return sl::RegisteredTypeName(*this, "GuideUIMaskCircle"); }

void GuideUIMaskCircle::ShowGuide(sl::RectTransform* t) {
  if (GuideMaskMaterial* m = TakeMaterial()) {
    m->SetFloat("_Slider", 2500.f);
    m->SetVector("_Center", {0.f, 0.f, 0.f, 0.f});
  }
  GuideUIMask::ShowGuide(t);
  float hw = CornerBoxWidth() * 0.5f, hh = CornerBoxHeight() * 0.5f;
  // Half the diagonal, so the circle passes through the corners: a 60 by 80 box gives 50, and the
  // shrink starts at 100.
  r = std::sqrt(hh * hh + hw * hw);
  scaleR = 2.f * r;
  if (mat) mat->SetFloat("_Slider", scaleR);
  StartScaling();
}

void GuideUIMaskCircle::UpdateScale() {
  if (!mat) return;
  // The last frame puts the hole at its size, not one step short of it.
  mat->SetFloat("_Slider", isScaling ? scaleR + (r - scaleR) * scaleTimer : r);
}

// ---- rectangle ----

std::string GuideUIMaskRect::TypeName() const { return sl::RegisteredTypeName(*this, "GuideUIMaskRect"); }

void GuideUIMaskRect::ShowGuide(sl::RectTransform* t) {
  if (GuideMaskMaterial* m = TakeMaterial()) {
    m->SetFloat("_SliderX", 1500.f);
    m->SetFloat("_SliderY", 1500.f);
    m->SetVector("_Center", {0.f, 0.f, 0.f, 0.f});
  }
  GuideUIMask::ShowGuide(t);
  width = CornerBoxWidth() * 0.5f;
  height = CornerBoxHeight() * 0.5f;
  scaleWidth = 2.f * width;
  scaleHeight = 2.f * height;
  StartScaling();
}

void GuideUIMaskRect::UpdateScale() {
  if (!mat) return;
  // With a half width of 100, k = 0.25 gives 200 - 100 * 0.25 = 175; once scaling has ended k is 1
  // and the exact size is written.
  float k = isScaling ? scaleTimer : 1.f;
  mat->SetFloat("_SliderX", scaleWidth + (width - scaleWidth) * k);
  mat->SetFloat("_SliderY", scaleHeight + (height - scaleHeight) * k);
}

}  // namespace game
