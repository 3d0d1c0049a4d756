/*
 * Keeps a number inside a range and mirrors it into the anchors of a fill and a handle rectangle.
 * Value and range setters end in Set, which clamps, redraws and then notifies; pointer input
 * reaches it as a fraction of the slide area through SetNormalizedValue. ReadSettings stores the
 * value without notifying or drawing, and Awake resolves the rectangle paths and draws.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
constexpr std::initializer_list<std::pair<const char*, SliderDirection>> kDirections = {
    {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}};

RectTransform* ResolveRect(const GameObject& from, const std::string& path) {
  GameObject* o = ResolveRelativePath(from, path);
  return o ? &o->Transform() : nullptr;
}
}  // namespace

// A value that is not finite becomes the minimum, since std::clamp would let NaN through. The
// limits are sorted because std::clamp needs them in order and the minimum may lie above the
// maximum. With whole numbers in 0 to 10, 2.5 becomes 3.
float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = minValue_;
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) {
    // An unchanged value may still need a redraw: 5 sits at 0.5 in a range of 0 to 10 but at 0.25
    // once the maximum is 20.
    UpdateVisuals();
    return;
  }
  // The value and the visuals are settled before the listeners run, so a listener that reads the
  // slider sees its new state.
  value_ = v;
  UpdateVisuals();
  if (notify) {
    onValueChanged.SetWhere("onValueChanged of slider '" + Owner().Path() + "'");
    onValueChanged.Invoke(value_);
  }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  minValue_ = v;
  // Setting the value to itself clamps it again: with a value of 2, a new minimum of 5 moves it to
  // 5 and notifies.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // Avoids a division by zero. A reversed range needs no special case: from 10 to 0, the value 8
  // gives -2 / -10 = 0.2.
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

RectTransform* Slider::FillRect() const { return fill_.Get(); }
RectTransform* Slider::HandleRect() const { return handle_.Get(); }
void Slider::SetFillRect(RectTransform* rect) {
  fill_ = rect;
  // Without the stored path, WriteSettings derives one from the new rectangle, and Awake cannot
  // bring the old one back after a null is set.
  fillPath_.clear();
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  handlePath_.clear();
  UpdateVisuals();
}

void Slider::Awake() {
  Selectable::Awake();
  // A rectangle already set from code wins over the path from the settings.
  if (!fill_ && !fillPath_.empty()) fill_ = ResolveRect(Owner(), fillPath_);
  if (!handle_ && !handlePath_.empty()) handle_ = ResolveRect(Owner(), handlePath_);
  UpdateVisuals();
}

// Only the anchors along the slide axis change; the other axis keeps its layout. At t = 0.3 the
// fill spans 0 to 0.3 and the handle sits at 0.3; in a reversed direction the fill spans 0.7 to 1
// and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  const int axis = Vertical() ? 1 : 0;
  const float t = NormalizedValue();
  auto setAxis = [axis](Vec2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* f = fill_.Get()) {
    Vec2 mn = f->AnchorMin(), mx = f->AnchorMax();
    if (Reversed()) {
      mn = setAxis(mn, 1.0f - t);
      mx = setAxis(mx, 1.0f);
    } else {
      mn = setAxis(mn, 0.0f);
      mx = setAxis(mx, t);
    }
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handle_.Get()) {
    float at = Reversed() ? 1.0f - t : t;
    h->SetAnchors(setAxis(h->AnchorMin(), at), setAxis(h->AnchorMax(), at));
  }
}

void Slider::MoveTo(Vec2 screenPoint) {
  const RectTransform* area = &Transform();
  if (RectTransform* h = handle_.Get(); h && h->Owner().Parent()) {
    area = &h->Owner().Parent()->Transform();
  } else if (RectTransform* f = fill_.Get(); f && f->Owner().Parent()) {
    area = &f->Owner().Parent()->Transform();
  }
  Rect r = area->WorldRect();
  float length = Vertical() ? r.height : r.width;
  // An area with no length gives no position to divide by, so the value stays as it is.
  if (length <= 0.0f) return;
  // With an area starting at x = 100 and 200 wide, a press at 150 gives 0.25, or 0.75 when right
  // to left. Points outside the area are held to its ends.
  float t = Vertical() ? (screenPoint.y - r.y) / length : (screenPoint.x - r.x) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  if (Reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) MoveTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) MoveTo(e.position);
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  // The copy constructor takes over the original's references, so without this step a clone would
  // move the original's fill and handle.
  fill_ = map.Map(fill_);
  handle_ = map.Map(handle_);
}

void Slider::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadSelectableSettings(r, settings);
  r.Float("minValue", minValue_);
  r.Float("maxValue", maxValue_);
  r.Bool("wholeNumbers", wholeNumbers_);
  float v = value_;
  r.Float("value", v);
  // The limits and the whole number flag must be read first: with a "maxValue" of 100, a value of
  // 50 would otherwise be cut to the default maximum of 1.
  value_ = Clamp(v);
  r.Enum("direction", direction_, kDirections);
  r.String("fillRect", fillPath_);
  r.String("handleRect", handlePath_);
}

void Slider::WriteSettings(json::Json& settings) const {
  WriteSelectableSettings(settings);
  settings["minValue"] = FloatToJson(minValue_);
  settings["maxValue"] = FloatToJson(maxValue_);
  settings["value"] = FloatToJson(value_);
  settings["wholeNumbers"] = wholeNumbers_;
  settings["direction"] = EnumName(direction_, kDirections);
  // The stored path wins, so a path that did not resolve is still written back. With neither a
  // path nor a rectangle the key is left out.
  auto path = [&](const std::string& stored, const WeakRef<RectTransform>& ref) {
    if (!stored.empty()) return stored;
    if (RectTransform* t = ref.Get()) return RelativePathBetween(Owner(), t->Owner());
    return std::string();
  };
  if (auto p = path(fillPath_, fill_); !p.empty()) settings["fillRect"] = p;
  if (auto p = path(handlePath_, handle_); !p.empty()) settings["handleRect"] = p;
}

}  // namespace sl
