#pragma once
// The dark image of a tutorial mask: it covers its rectangle except for a
// hole, round or rectangular, that shows the element a step points at. Our
// widget layer has no shaders, so the hole is cut out of the mesh itself.
//
// The hole is read from the image's material, a small set of named values:
// "_Center" (the hole's centre in the local space of the image's parent),
// "_Slider" (a round hole's radius) or "_SliderX" and "_SliderY" (a
// rectangular hole's half width and half height). A hole that misses the
// rectangle leaves it whole; one that covers it leaves nothing drawn.
//
// Settings: those of Image, plus "hole" ("None", "Circle", "Rect").
#include <array>
#include <map>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace game {

// Named values a mask image is drawn with.
class GuideMaskMaterial {
 public:
  using Vector = std::array<float, 4>;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // 0 when never set.
  float GetFloat(const std::string& name) const;
  void SetVector(const std::string& name, Vector value) { vectors_[name] = value; }
  // All zeros when never set.
  Vector GetVector(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Vector> vectors_;
};

class GuideMaskImage : public sl::Cloneable<GuideMaskImage, sl::Image> {
 public:
  enum class HoleShape { None = 0, Circle, Rect };

  GuideMaskImage() = default;

  HoleShape Hole() const { return hole_; }
  void SetHole(HoleShape shape) { hole_ = shape; }
  GuideMaskMaterial& material() { return material_; }
  const GuideMaskMaterial& material() const { return material_; }

  // The hole's centre in the image's own space (relative to its pivot).
  sl::Vec2 HoleCentreInOwnSpace() const;

  void PopulateMesh(sl::UIMesh& mesh) const override;

  std::string TypeName() const override;
  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 private:
  void PopulateRectHole(sl::UIMesh& mesh, const sl::Rect& rect, sl::Color32 c, sl::Vec2 centre) const;
  void PopulateCircleHole(sl::UIMesh& mesh, const sl::Rect& rect, sl::Color32 c, sl::Vec2 centre) const;

  HoleShape hole_ = HoleShape::None;
  GuideMaskMaterial material_;
};

}  // namespace game
