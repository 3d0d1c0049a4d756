/*
 * Moves a content rectangle inside a viewport and shifts it back when it leaves its bounds. Both
 * rectangles are looked up on first use by Content() and Viewport(), through which the scrolling
 * methods reach them. A drag records where pointer and content began; each move places the content
 * from that start and clamps it. Outside a drag LateUpdate does the clamping, which catches
 * content whose size changed. World y grows upward, so the top edge is YMax.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

// The drag state and resolved_ keep their defaults, so a copy starts without a drag and looks up
// whichever reference is still empty.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Cloneable(other),
      contentPath_(other.contentPath_),
      viewportPath_(other.viewportPath_),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_) {}

std::string ScrollRect::TypeName() const { return RegisteredTypeName(*this, "ScrollRect"); }

void ScrollRect::Resolve() {
  if (resolved_ || IsDestroyed()) return;
  // Set before the lookup, so a failed search is logged once and not repeated until
  // RemapReferences or ReadSettings clears the flag.
  resolved_ = true;
  GameObject& self = Owner();
  if (!content_) {
    GameObject* c = contentPath_.empty() ? self.Find("Viewport/Content") : ResolveRelativePath(self, contentPath_);
    // The second default name is tried only when no path was set; a configured path that finds
    // nothing ends in the error below.
    if (!c && contentPath_.empty()) c = self.Find("Content");
    if (c) {
      content_ = &c->Transform();
    } else {
      Log::Error("Scroll view '" + self.Path() + "' has no content object; it does not scroll");
    }
  }
  if (!viewport_) {
    GameObject* v = viewportPath_.empty() ? self.Find("Viewport") : ResolveRelativePath(self, viewportPath_);
    viewport_ = v ? &v->Transform() : &self.Transform();
  }
}

RectTransform* ScrollRect::Content() {
  Resolve();
  return content_.Get();
}

RectTransform* ScrollRect::Viewport() {
  Resolve();
  return viewport_.Get();
}

Vec2 ScrollRect::ScrollRange() {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  if (!c || !v) return {};
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

void ScrollRect::MoveContent(Vec2 screenDelta) {
  RectTransform* c = Content();
  if (!c) return;
  c->SetWorldPosition(c->WorldPosition() + screenDelta);
}

void ScrollRect::Clamp() {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  Vec2 fix{0.0f, 0.0f};
  if (cr.height <= vr.height) {
    fix.y = vr.YMax() - cr.YMax();  // short content keeps to the top
  } else if (cr.YMax() < vr.YMax()) {
    // Content taller than the viewport can leave a gap at one end only, so one branch is enough.
    // With the viewport at 0..100 and content at -150..90, fix.y = 100 - 90 = 10 lifts the top
    // edge back.
    fix.y = vr.YMax() - cr.YMax();
  } else if (cr.y > vr.y) {
    fix.y = vr.y - cr.y;
  }
  if (cr.width <= vr.width) {
    fix.x = vr.x - cr.x;
  } else if (cr.x > vr.x) {
    fix.x = vr.x - cr.x;
  } else if (cr.XMax() < vr.XMax()) {
    fix.x = vr.XMax() - cr.XMax();
  }
  // An axis that doesn't scroll isn't corrected either, so the content keeps the offset it was
  // given there.
  if (!horizontal_) fix.x = 0.0f;
  if (!vertical_) fix.y = 0.0f;
  if (fix.x != 0.0f || fix.y != 0.0f) MoveContent(fix);
}

float ScrollRect::VerticalNormalizedPosition() {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  float range = ScrollRange().y;
  if (!c || !v || range <= 0.0f) return 1.0f;
  // How far the content's top has moved above the viewport's top.
  float moved = c->WorldRect().YMax() - v->WorldRect().YMax();
  // With a range of 200 and the content moved up by 50, this gives 1 - 50 / 200 = 0.75.
  return std::clamp(1.0f - moved / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  float range = ScrollRange().y;
  if (!c || !v) return;
  // The inverse of the getter: 0.75 with a range of 200 puts the content's top 50 above the
  // viewport's. A range of 0 lines up the tops whatever the value.
  float want = v->WorldRect().YMax() + (1.0f - std::clamp(value, 0.0f, 1.0f)) * range;
  MoveContent({0.0f, want - c->WorldRect().YMax()});
}

float ScrollRect::HorizontalNormalizedPosition() {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  float range = ScrollRange().x;
  if (!c || !v || range <= 0.0f) return 0.0f;
  float moved = v->WorldRect().x - c->WorldRect().x;
  return std::clamp(moved / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  float range = ScrollRange().x;
  if (!c || !v) return;
  float want = v->WorldRect().x - std::clamp(value, 0.0f, 1.0f) * range;
  MoveContent({want - c->WorldRect().x, 0.0f});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  RectTransform* c = Content();
  if (!c) return;
  dragging_ = true;
  // Taken from the press, not the current position, so the distance covered before the drag began
  // isn't lost.
  dragStartPointer_ = e.pressPosition;
  dragStartContent_ = c->WorldPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  // Covers a drag whose begin was refused while this was disabled, or one that OnDisable ended and
  // that goes on after re-enabling.
  if (!dragging_) OnBeginDrag(e);
  RectTransform* c = Content();
  if (!c) return;
  Vec2 moved = e.position - dragStartPointer_;
  if (!horizontal_) moved.x = 0.0f;
  if (!vertical_) moved.y = 0.0f;
  // Placed from the drag's start rather than by adding e.delta: once the pointer overshoots a
  // limit, the content waits until the pointer has come back that far, and the two stay together.
  c->SetWorldPosition(dragStartContent_ + moved);
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!dragging_) Clamp();
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  content_ = map.Map(content_);
  viewport_ = map.Map(viewport_);
  // Lets Resolve run again for a reference the map left empty; one that is set is not searched
  // for.
  resolved_ = false;
}

void ScrollRect::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.String("content", contentPath_);
  r.String("viewport", viewportPath_);
  r.Bool("horizontal", horizontal_);
  r.Bool("vertical", vertical_);
  resolved_ = false;
  // Resolve skips references that are set, so new paths take effect only once the old targets are
  // dropped.
  content_ = nullptr;
  viewport_ = nullptr;
}

void ScrollRect::WriteSettings(json::Json& settings) const {
  if (!contentPath_.empty()) settings["content"] = contentPath_;
  if (!viewportPath_.empty()) settings["viewport"] = viewportPath_;
  settings["horizontal"] = horizontal_;
  settings["vertical"] = vertical_;
}

}  // namespace sl
