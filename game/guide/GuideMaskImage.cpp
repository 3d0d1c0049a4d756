/*
 * Cuts the hole of a tutorial mask out of the image's geometry. PopulateMesh chooses the path by
 * hole_, and both hole paths take the centre from HoleCentreInOwnSpace and the sizes from
 * material_. Each frames the hole with up to four plain strips; the round one then fills the rest
 * of its bounding square with a ring of triangles. A hole with no usable area ends as one full
 * quad. The settings carry the shape alone, so the centre and sizes must be set on the material
 * before the mesh is built.
 */
#include "game/guide/GuideMaskImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace game {
namespace {

// Used for both reading and writing the settings, so a new shape needs its entry here to be saved
// and loaded by name.
constexpr std::initializer_list<std::pair<const char*, GuideMaskImage::HoleShape>> kShapes = {
    {"None", GuideMaskImage::HoleShape::None},
    {"Circle", GuideMaskImage::HoleShape::Circle},
    {"Rect", GuideMaskImage::HoleShape::Rect}};

constexpr double kPi = 3.14159265358979323846;
constexpr int kCircleSegments = 96;

// Texture point of a position, so a sprite (if any) stretches over the rectangle.
sl::Vec2 UvOf(const sl::Rect& rect, sl::Vec2 p) {
  // With x = -100 and width 200, a point at 50 gets u = 0.75. An empty rectangle gives 0 instead
  // of dividing by zero.
  float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.f;
  float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.f;
  return {u, v};
}

// Callers pass strips unchecked, since an empty one is dropped here. The texture points come from
// the whole rectangle, so a sprite runs on unbroken from strip to strip.
void AddRect(sl::UIMesh& mesh, const sl::Rect& whole, const sl::Rect& part, sl::Color32 c) {
  if (part.width <= 0 || part.height <= 0) return;
  sl::Rect uv = sl::Rect::FromCorners(UvOf(whole, part.Min()), UvOf(whole, part.Max()));
  mesh.AddQuad(part, c, uv);
}

}  // namespace

float GuideMaskMaterial::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

GuideMaskMaterial::Vector GuideMaskMaterial::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector{0.f, 0.f, 0.f, 0.f} : it->second;
}

std::string GuideMaskImage::TypeName() const { return sl::RegisteredTypeName(*this, "GuideMaskImage"); }

void GuideMaskImage::ReadSettings(const sl::json::Json& settings) {
  sl::Image::ReadSettings(settings);
  sl::SettingsReader r(settings, *this, "GuideMaskImage");
  r.Enum("hole", hole_, kShapes);
}

void GuideMaskImage::WriteSettings(sl::json::Json& settings) const {
  sl::Image::WriteSettings(settings);
  settings["hole"] = sl::EnumName(hole_, kShapes);
}

// Goes from the parent's space to the screen and back into the image's own space. With no rotation
// or scale and the image's pivot at (10, 0) in its parent, a "_Center" of (30, 0) becomes (20, 0).
// Without a parent the value is taken as a screen point.
sl::Vec2 GuideMaskImage::HoleCentreInOwnSpace() const {
  auto v = material_.GetVector("_Center");
  sl::Vec2 local{v[0], v[1]};
  const sl::RectTransform& self = Transform();
  sl::GameObject* parent = Owner().Parent();
  sl::Vec2 screen = parent ? parent->Transform().LocalPointToScreenPoint(local) : local;
  return self.ScreenPointToLocalPoint(screen).value_or(local);
}

void GuideMaskImage::PopulateMesh(sl::UIMesh& mesh) const {
  mesh.Clear();
  sl::Rect rect = Transform().GetRect();
  sl::Color32 c = GetColor().ToColor32();
  switch (hole_) {
    case HoleShape::Rect:
      PopulateRectHole(mesh, rect, c, HoleCentreInOwnSpace());
      return;
    case HoleShape::Circle:
      PopulateCircleHole(mesh, rect, c, HoleCentreInOwnSpace());
      return;
    case HoleShape::None:
      break;
  }
  AddRect(mesh, rect, rect, c);
}

void GuideMaskImage::PopulateRectHole(sl::UIMesh& mesh, const sl::Rect& rect, sl::Color32 c, sl::Vec2 centre) const {
  float hx = std::max(0.f, material_.GetFloat("_SliderX"));
  float hy = std::max(0.f, material_.GetFloat("_SliderY"));
  // Clamping keeps the strips inside the rectangle. For x from -100 to 100, a centre at 80 and a
  // half width of 30 give x0 = 50 and x1 = 100, so the right strip is empty.
  float x0 = std::clamp(centre.x - hx, rect.x, rect.XMax());
  float x1 = std::clamp(centre.x + hx, rect.x, rect.XMax());
  float y0 = std::clamp(centre.y - hy, rect.y, rect.YMax());
  float y1 = std::clamp(centre.y + hy, rect.y, rect.YMax());
  if (x1 <= x0 || y1 <= y0) {
    AddRect(mesh, rect, rect, c);
    return;
  }
  // Below, above, then left and right of the hole.
  AddRect(mesh, rect, {rect.x, rect.y, rect.width, y0 - rect.y}, c);
  AddRect(mesh, rect, {rect.x, y1, rect.width, rect.YMax() - y1}, c);
  // The side strips span only the hole's height. If they ran the full height, a translucent colour
  // would be drawn twice at the corners.
  AddRect(mesh, rect, {rect.x, y0, x0 - rect.x, y1 - y0}, c);
  AddRect(mesh, rect, {x1, y0, rect.XMax() - x1, y1 - y0}, c);
}

void GuideMaskImage::PopulateCircleHole(sl::UIMesh& mesh, const sl::Rect& rect, sl::Color32 c, sl::Vec2 centre) const {
  float r = std::max(0.f, material_.GetFloat("_Slider"));
  // The rays below start at the centre and need a positive distance to every side, so a centre
  // exactly on the edge counts as outside too.
  bool inside = centre.x > rect.x && centre.x < rect.XMax() && centre.y > rect.y && centre.y < rect.YMax();
  if (!inside || r <= 0.f) {
    // A centre off the rectangle: the hole is left out rather than drawn wrong.
    AddRect(mesh, rect, rect, c);
    return;
  }
  // Outside the circle's bounding square: four plain rectangles. Inside it: a
  // ring from the circle out to the square's edge, ray by ray from the
  // centre, the square's corners rays of their own so its edge is exact. The
  // ring's triangles stay short, which rasterisers draw without seams.
  float x0 = std::clamp(centre.x - r, rect.x, rect.XMax());
  float x1 = std::clamp(centre.x + r, rect.x, rect.XMax());
  float y0 = std::clamp(centre.y - r, rect.y, rect.YMax());
  float y1 = std::clamp(centre.y + r, rect.y, rect.YMax());
  AddRect(mesh, rect, {rect.x, rect.y, rect.width, y0 - rect.y}, c);
  AddRect(mesh, rect, {rect.x, y1, rect.width, rect.YMax() - y1}, c);
  AddRect(mesh, rect, {rect.x, y0, x0 - rect.x, y1 - y0}, c);
  AddRect(mesh, rect, {x1, y0, rect.XMax() - x1, y1 - y0}, c);
  const sl::Rect box{x0, y0, x1 - x0, y1 - y0};

  std::vector<double> angles;
  for (int i = 0; i < kCircleSegments; ++i) angles.push_back(2.0 * kPi * i / kCircleSegments);
  for (sl::Vec2 corner : {box.Min(), sl::Vec2{box.x, box.YMax()}, box.Max(), sl::Vec2{box.XMax(), box.y}}) {
    // atan2 gives -pi to pi, while the regular rays run from 0 to 2 pi. A corner at -45 degrees
    // becomes 315, which in an unclipped square is already a regular ray.
    double a = std::atan2(corner.y - centre.y, corner.x - centre.x);
    if (a < 0) a += 2.0 * kPi;
    angles.push_back(a);
  }
  // The order matters twice: unique drops only neighbouring duplicates, and the loop below joins
  // each ray to the one before it.
  std::sort(angles.begin(), angles.end());
  // A corner on a ray already there would only add empty triangles.
  angles.erase(std::unique(angles.begin(), angles.end(), [](double a, double b) { return std::abs(a - b) < 1e-9; }),
               angles.end());
  // Distance along a unit direction to the nearest side of the box. With sides 50 away, a ray at
  // 45 degrees gives 50 / 0.7071, about 70.7. A component near zero is skipped, as such a ray
  // never usefully meets that pair of sides.
  auto edgeDistance = [&](double dx, double dy) {
    double k = 1e30;
    if (dx > 1e-9) k = std::min(k, (box.XMax() - centre.x) / dx);
    if (dx < -1e-9) k = std::min(k, (box.x - centre.x) / dx);
    if (dy > 1e-9) k = std::min(k, (box.YMax() - centre.y) / dy);
    if (dy < -1e-9) k = std::min(k, (box.y - centre.y) / dy);
    return k;
  };
  int firstInner = -1, firstOuter = -1, prevInner = -1, prevOuter = -1;
  for (double a : angles) {
    double dx = std::cos(a), dy = std::sin(a);
    double k = edgeDistance(dx, dy);
    // Where the box was clipped, its side can be nearer than the radius. Both points then coincide
    // and the hole simply runs to the edge of the image.
    double inner = std::min<double>(r, k);
    sl::Vec2 pi{static_cast<float>(centre.x + dx * inner), static_cast<float>(centre.y + dy * inner)};
    sl::Vec2 po{static_cast<float>(centre.x + dx * k), static_cast<float>(centre.y + dy * k)};
    int vi = mesh.AddVertex(pi, c, UvOf(rect, pi));
    int vo = mesh.AddVertex(po, c, UvOf(rect, po));
    if (prevInner >= 0) {
      mesh.AddTriangle(prevInner, prevOuter, vo);
      mesh.AddTriangle(vo, vi, prevInner);
    } else {
      firstInner = vi;
      firstOuter = vo;
    }
    prevInner = vi;
    prevOuter = vo;
  }
  // Joins the last ray to the first; without it a wedge next to angle 0 would stay open.
  if (firstInner >= 0) {
    mesh.AddTriangle(prevInner, prevOuter, firstOuter);
    mesh.AddTriangle(firstOuter, firstInner, prevInner);
  }
}

}  // namespace game
