#pragma once
// An image drawn as a circle (or, with fillPercent below 1, a fan of it)
// inscribed in its rectangle: `segements` rim points around the centre,
// textured as if the sprite covered the whole rectangle.
//
// Pointer hits count only inside the drawn circle (or fan); the filter also
// applies to the objects under it, which are meant to lie inside the circle
// (a frame, a badge on an avatar).
//
// Layout settings: those of an Image, plus "segements" (int, default 40) and
// "fillPercent" (float, default 1).
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

namespace game {

class CircleImage : public sl::Cloneable<CircleImage, sl::Image>, public sl::IRaycastFilter {
 public:
  CircleImage() = default;

  int segements = 40;
  float fillPercent = 1.0f;

  void PopulateMesh(sl::UIMesh& mesh) const override;
  bool IsRaycastLocationValid(sl::Vec2 screenPoint) const override;

  std::string TypeName() const override { return "CircleImage"; }
  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 private:
  int DrawnSegments() const;
};

}  // namespace game
