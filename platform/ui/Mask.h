#pragma once
// Masks clip what lies under their object to its rectangle, for drawing and
// for pointer hits. Mask may hide its own graphic (its shape still clips);
// RectMask2D has no graphic of its own.
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class GameObject;

class Mask : public Cloneable<Mask, Behaviour> {
 public:
  Mask() = default;
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

  // The clip on screen of everything drawn on `object`: the intersection of
  // the rectangles of the enabled masks above it (not on it); none when no
  // mask is above. An empty intersection gives a rectangle of size 0.
  static std::optional<Rect> ClipRectFor(const GameObject& object);
  // Whether some enabled mask above `object` (not on it) leaves `point` out.
  static bool IsClippedOut(const GameObject& object, Vec2 point);

  std::string TypeName() const override { return RegisteredTypeName(*this, "Mask"); }
  // Settings: "showMaskGraphic".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  bool showMaskGraphic_ = true;
};

class RectMask2D : public Cloneable<RectMask2D, Behaviour> {
 public:
  RectMask2D() = default;
  std::string TypeName() const override { return RegisteredTypeName(*this, "RectMask2D"); }
};

}  // namespace sl
