#pragma once
// A scrollbar: a value from 0 to 1 and a handle whose size (0 to 1) is the
// share of the content in view. Pressing or dragging on it while it is
// interactable moves the handle's centre to the pointer, along the handle's
// slide area (the handle's parent, else the scrollbar itself). With steps the
// value snaps to that many evenly spaced values.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class RectTransform;

class Scrollbar : public Cloneable<Scrollbar, Selectable>, public IDragHandler {
 public:
  Scrollbar() = default;
  Scrollbar(const Scrollbar& other) = default;

  UIEvent<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Size() const { return size_; }
  void SetSize(float size);
  int NumberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; UpdateVisuals(); }

  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Scrollbar"); }
  // Settings: those of every selectable, "value", "size", "numberOfSteps",
  // "direction", "handleRect" (a path from this object).
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Awake() override;

 private:
  float Snap(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void MoveTo(Vec2 screenPoint);
  bool Vertical() const { return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom; }
  bool Reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  std::string handlePath_;
  WeakRef<RectTransform> handle_;
};

}  // namespace sl
