/*
 * Walks from an object's parent up to the root and looks for an enabled mask component on each
 * ancestor. One walk folds the masks' world rectangles into a single clip for drawing; the other
 * stops at the first mask that leaves a point out. Neither keeps state, so the result reflects the
 * hierarchy at the moment of the call.
 */
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
bool HasEnabledMask(const GameObject& o) {
  for (Component* c : o.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* m = dynamic_cast<Mask*>(c); m && m->Enabled()) return true;
    if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->Enabled()) return true;
  }
  return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // Rectangles that don't overlap would give a negative extent, raised to 0 here: x spans 0..10
  // and 20..30 give x0 = 20, x1 = 10 and width 0.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
}  // namespace

std::optional<Rect> Mask::ClipRectFor(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
    if (!HasEnabledMask(*o)) continue;
    Rect r = o->Transform().WorldRect();
    clip = clip ? Intersect(*clip, r) : r;
  }
  return clip;
}

bool Mask::IsClippedOut(const GameObject& object, Vec2 point) {
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
    if (HasEnabledMask(*o) && !o->Transform().Contains(point)) return true;
  }
  return false;
}

void Mask::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Bool("showMaskGraphic", showMaskGraphic_);
}

void Mask::WriteSettings(json::Json& settings) const { settings["showMaskGraphic"] = showMaskGraphic_; }

}  // namespace sl
