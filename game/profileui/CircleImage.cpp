/*
 * Builds a triangle fan around the rectangle's centre and tests pointer hits against the same
 * shape. Both the mesh and the hit test take the number of rim points from DrawnSegments and the
 * radius from half the shorter side, so a change to one geometry must be made in the other. Hits
 * use the true circle, which reaches slightly beyond the straight edges of the mesh.
 */
#include "game/profileui/CircleImage.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int CircleImage::DrawnSegments() const {
  if (segements <= 0) return 0;
  // The fraction is cut off: 40 segments at 0.33 give 13 rim points.
  return static_cast<int>(static_cast<float>(segements) * fillPercent);
}

void CircleImage::PopulateMesh(sl::UIMesh& mesh) const {
  mesh.Clear();
  if (segements <= 0) return;
  const sl::RectTransform& rt = Transform();
  const sl::Vec2 size = rt.Size();
  const float w = size.x, h = size.y;
  const float radius = std::min(w, h) / 2.0f;
  const int n = DrawnSegments();
  const sl::Vec2 pivot = rt.Pivot();
  // Local coordinates start at the pivot, so this is the centre as seen from there: a width of 100
  // with pivot 0 gives 50, with pivot 0.5 gives 0.
  const float ox = w * (0.5f - pivot.x), oy = h * (0.5f - pivot.y);

  const sl::Rect outer = OuterUV();
  const float left = outer.x, bottom = outer.y, right = outer.x + outer.width, top = outer.y + outer.height;
  // Texture units per local unit on each axis; a side of zero length gives 0 instead of a division
  // by zero.
  const float sx = w != 0.0f ? (right - left) / w : 0.0f;
  const float sy = h != 0.0f ? (top - bottom) / h : 0.0f;
  const sl::Vec2 uvCentre{(left + right) / 2.0f, (bottom + top) / 2.0f};
  const sl::Color32 colour = GetColor().ToColor32();

  mesh.AddVertex({ox, oy}, colour, uvCentre);
  const double step = 2.0 * kPi / segements;
  for (int k = 1; k <= n; ++k) {
    const double angle = (k - 1) * step;
    const float x = radius * static_cast<float>(std::cos(angle));
    const float y = radius * static_cast<float>(std::sin(angle));
    mesh.AddVertex({ox + x, oy + y}, colour, {uvCentre.x + x * sx, uvCentre.y + y * sy});
  }
  // n rim points make n - 1 triangles. At 40 segments and a fill of 0.5, 20 points span 0 to 171
  // degrees.
  for (int k = 1; k <= n - 1; ++k) mesh.AddTriangle(k, 0, k + 1);
  // Only a full circle joins the last rim point back to the first.
  if (fillPercent == 1.0f && n > 0) mesh.AddTriangle(n, 0, 1);
}

bool CircleImage::IsRaycastLocationValid(sl::Vec2 screenPoint) const {
  const sl::RectTransform& rt = Transform();
  auto local = rt.ScreenPointToLocalPoint(screenPoint);
  if (!local) return false;
  const int n = DrawnSegments();
  if (n <= 0) return false;
  const sl::Vec2 size = rt.Size();
  const sl::Vec2 pivot = rt.Pivot();
  const float dx = local->x - size.x * (0.5f - pivot.x);
  const float dy = local->y - size.y * (0.5f - pivot.y);
  const float radius = std::min(size.x, size.y) / 2.0f;
  if (dx * dx + dy * dy > radius * radius) return false;
  if (fillPercent == 1.0f) return true;
  if (dx == 0.0f && dy == 0.0f) return true;
  double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  // atan2 gives -pi to pi, while the fan is measured from 0 to 2 pi.
  if (angle < 0) angle += 2.0 * kPi;
  // The fan spans the rim points 1..n, from angle 0 to (n - 1) steps.
  return angle <= (n - 1) * (2.0 * kPi / segements) + 1e-9;
}

void CircleImage::ReadSettings(const sl::json::Json& settings) {
  sl::Image::ReadSettings(settings);
  sl::SettingsReader r(settings, *this, TypeName());
  r.Int("segements", segements);
  r.Float("fillPercent", fillPercent);
}

void CircleImage::WriteSettings(sl::json::Json& settings) const {
  sl::Image::WriteSettings(settings);
  settings["segements"] = segements;
  settings["fillPercent"] = fillPercent;
}

}  // namespace game
