#pragma once
// A slider: a value between a minimum and a maximum (whole numbers if asked),
// shown by a fill rectangle and a handle. Pressing or dragging on it while it
// is interactable moves the value to the pointer, along the handle's slide
// area (the handle's parent, else the fill's parent, else the slider itself).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider, Selectable>, public IDragHandler {
 public:
  Slider() = default;
  Slider(const Slider& other) = default;

  UIEvent<float> onValueChanged;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  // The value is clamped into the new range (and notified when it changes).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; UpdateVisuals(); }

  float Value() const { return value_; }
  // Clamped into the range and rounded when whole numbers are on; the
  // listeners run when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* FillRect() const;
  RectTransform* HandleRect() const;
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Slider"); }
  // Settings: those of every selectable, "minValue", "maxValue", "value",
  // "wholeNumbers", "direction" (LeftToRight, RightToLeft, BottomToTop,
  // TopToBottom), "fillRect" and "handleRect" (paths from this object).
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Awake() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void MoveTo(Vec2 screenPoint);
  bool Vertical() const { return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom; }
  bool Reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  std::string fillPath_, handlePath_;
  WeakRef<RectTransform> fill_, handle_;
};

}  // namespace sl
