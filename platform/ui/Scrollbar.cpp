/*
 * Keeps a value in 0..1 and shows it through the handle's anchors along one axis. Changes from
 * code and from the pointer end in Set, which snaps the value, updates the handle and, if asked,
 * tells listeners; ReadSettings stores its values directly and leaves the handle to a later
 * update, such as Awake's. MoveTo is the inverse of UpdateVisuals. Direction is split into an axis
 * and a reversal, applied only in those two.
 */
#include "platform/ui/Scrollbar.h"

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
}

float Scrollbar::Snap(float v) const {
  if (!std::isfinite(v)) v = 0.0f;
  v = std::clamp(v, 0.0f, 1.0f);
  // Five steps make four intervals: 0.6 becomes round(2.4) / 4 = 0.5. With 0 or 1 steps the value
  // stays continuous, and a division by zero at 1 is avoided.
  if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  return v;
}

void Scrollbar::Set(float v, bool notify) {
  v = Snap(v);
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  // Stored before listeners run, so one that reads Value() sees the new value and one that sets it
  // again stops at the check above instead of looping.
  value_ = v;
  UpdateVisuals();
  if (notify) {
    onValueChanged.SetWhere("onValueChanged of scrollbar '" + Owner().Path() + "'");
    onValueChanged.Invoke(value_);
  }
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float size) {
  size_ = std::isfinite(size) ? std::clamp(size, 0.0f, 1.0f) : 0.0f;
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  steps_ = std::max(0, steps);
  // Snaps the present value to the new steps and notifies if that moves it: 0.6 with 3 steps
  // becomes round(1.2) / 2 = 0.5.
  Set(value_, true);
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  // Without this, Awake and WriteSettings could still go by the older path.
  handlePath_.clear();
  UpdateVisuals();
}

void Scrollbar::Awake() {
  Selectable::Awake();
  if (!handle_ && !handlePath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), handlePath_)) handle_ = &o->Transform();
  }
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handle_.Get();
  if (!h) return;
  const int axis = Vertical() ? 1 : 0;
  // Value 0.25 and size 0.2 give a start of 0.25 * 0.8 = 0.2 and an end of 0.4; reversed, the
  // start is 1 - 0.2 - 0.2 = 0.6.
  float start = value_ * (1.0f - size_);
  if (Reversed()) start = 1.0f - size_ - start;
  Vec2 mn = h->AnchorMin(), mx = h->AnchorMax();
  (axis == 0 ? mn.x : mn.y) = start;
  (axis == 0 ? mx.x : mx.y) = start + size_;
  h->SetAnchors(mn, mx);
}

void Scrollbar::MoveTo(Vec2 p) {
  const RectTransform* area = &Transform();
  // Anchors are fractions of the parent's rectangle, so the pointer has to be measured against
  // that same rectangle.
  if (RectTransform* h = handle_.Get(); h && h->Owner().Parent()) area = &h->Owner().Parent()->Transform();
  Rect r = area->WorldRect();
  float length = Vertical() ? r.height : r.width;
  float travel = length * (1.0f - size_);
  // A handle that fills the area has nowhere to go: the value stays, and the division below never
  // sees 0.
  if (travel <= 0.0f) return;
  // Half the handle's length comes off so that its centre meets the pointer. On an area 200 long
  // with size 0.2, a pointer 100 along gives (100 - 20) / 160 = 0.5.
  float along = (Vertical() ? p.y - r.y : p.x - r.x) - length * size_ * 0.5f;
  float t = std::clamp(along / travel, 0.0f, 1.0f);
  if (Reversed()) t = 1.0f - t;
  SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) MoveTo(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (IsInteractable()) MoveTo(e.position);
}

void Scrollbar::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  handle_ = map.Map(handle_);
}

void Scrollbar::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadSelectableSettings(r, settings);
  float size = size_;
  r.Float("size", size);
  // Unlike in SetSize, a size that isn't finite keeps the old one instead of becoming 0.
  size_ = std::isfinite(size) ? std::clamp(size, 0.0f, 1.0f) : size_;
  int steps = steps_;
  r.Int("numberOfSteps", steps);
  steps_ = std::max(0, steps);
  float v = value_;
  r.Float("value", v);
  // Must follow the reading of steps_, which Snap uses. Listeners aren't told.
  value_ = Snap(v);
  r.Enum("direction", direction_, kDirections);
  r.String("handleRect", handlePath_);
}

void Scrollbar::WriteSettings(json::Json& settings) const {
  WriteSelectableSettings(settings);
  settings["value"] = FloatToJson(value_);
  settings["size"] = FloatToJson(size_);
  settings["numberOfSteps"] = steps_;
  settings["direction"] = EnumName(direction_, kDirections);
  std::string p = handlePath_;
  // A handle set as an object has no path, so one is worked out from the hierarchy for saving.
  if (p.empty() && handle_) p = RelativePathBetween(Owner(), handle_->Owner());
  if (!p.empty()) settings["handleRect"] = p;
}

}  // namespace sl
