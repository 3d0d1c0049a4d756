/*
 * Builds an image's mesh according to its type and copies its settings into the draw item.
 * PopulateMesh starts from the whole rectangle and its texture area, then cuts them into nine
 * patches, trims them, or replaces them with a fan. Position and texture are cut by the same share
 * when filling, so a partial fill uncovers the picture instead of squeezing it. Nothing is cached;
 * each call works from the current rectangle and settings.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
// Used for both reading and writing, so a name changed here no longer matches layouts already
// saved.
constexpr std::initializer_list<std::pair<const char*, ImageType>> kTypes = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
constexpr std::initializer_list<std::pair<const char*, FillMethod>> kFills = {
    {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
}  // namespace

// PopulateMesh does not use this: without a sprite it takes the full 0..1 area for its vertices.
Rect Image::OuterUV() const { return HasSprite() ? spriteUV_ : Rect(0, 0, 0, 0); }

bool Image::HasBorder() const {
  return std::any_of(border_.begin(), border_.end(), [](float b) { return b > 0.0f; });
}

void Image::SetFillAmount(float amount) {
  // std::clamp would let NaN through, so non-finite amounts become 0 first.
  if (!std::isfinite(amount)) amount = 0.0f;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::PopulateSliced(UIMesh& mesh, const Rect& rect, Color32 c, const Rect& uv) const {
  // Borders larger than the rectangle shrink together so the patches never
  // overlap.
  float l = std::max(0.0f, border_[0]), b = std::max(0.0f, border_[1]);
  float r = std::max(0.0f, border_[2]), t = std::max(0.0f, border_[3]);
  // With borders 30 and 10 on a width of 20, k is 0.5, giving 15 and 5 and no middle column. The
  // second test avoids dividing by zero when the width is negative and there are no borders.
  if (l + r > rect.width && l + r > 0.0f) {
    float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > rect.height && b + t > 0.0f) {
    float k = rect.height / (b + t);
    b *= k;
    t *= k;
  }
  // Texture insets: a share of the sprite's pixels when its size is known,
  // otherwise of the rectangle.
  Vec2 ref = (spriteSize_.x > 0.0f && spriteSize_.y > 0.0f) ? spriteSize_ : rect.Size();
  auto share = [](float v, float of) { return of > 0.0f ? v / of : 0.0f; };
  float xs[4] = {rect.x, rect.x + l, rect.XMax() - r, rect.XMax()};
  float ys[4] = {rect.y, rect.y + b, rect.YMax() - t, rect.YMax()};
  // Uses the borders as set, not the shrunk ones, so a squeezed corner still shows its whole piece
  // of texture. A border of 16 on a sprite 64 wide cuts at 0.25 of the texture area.
  float us[4] = {uv.x, uv.x + share(border_[0], ref.x) * uv.width, uv.XMax() - share(border_[2], ref.x) * uv.width,
                 uv.XMax()};
  float vs[4] = {uv.y, uv.y + share(border_[1], ref.y) * uv.height, uv.YMax() - share(border_[3], ref.y) * uv.height,
                 uv.YMax()};
  for (int yi = 0; yi < 3; ++yi) {
    for (int xi = 0; xi < 3; ++xi) {
      Rect cell(xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]);
      // Skips patches with no area, such as those of a side without a border.
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      Rect cellUv(us[xi], vs[yi], us[xi + 1] - us[xi], vs[yi + 1] - vs[yi]);
      mesh.AddQuad(cell, c, cellUv);
    }
  }
}

void Image::PopulateMesh(UIMesh& mesh) const {
  mesh.Clear();
  Rect rect = Transform().GetRect();
  Color32 c = GetColor().ToColor32();
  Rect uv = HasSprite() ? spriteUV_ : Rect(0, 0, 1, 1);
  switch (type_) {
    case ImageType::Sliced:
      if (HasBorder()) {
        PopulateSliced(mesh, rect, c, uv);
        return;
      }
      break;
    case ImageType::Filled:
      // The mesh was cleared above, so an empty fill draws nothing.
      if (fillAmount_ <= 0.0f) return;
      if (fillMethod_ == FillMethod::Horizontal) {
        // Fills from the left, since x stays put: 0.25 of a width of 200 leaves 50, with a quarter
        // of the texture width.
        rect.width *= fillAmount_;
        uv.width *= fillAmount_;
      } else if (fillMethod_ == FillMethod::Vertical) {
        rect.height *= fillAmount_;
        uv.height *= fillAmount_;
      } else {
        // A pie from 12 o'clock clockwise: a fan of triangles around the centre.
        const int steps = std::max(1, static_cast<int>(std::ceil(fillAmount_ * 64.0f)));
        Vec2 centre = rect.Center();
        Vec2 uvCentre = uv.Center();
        int centreIndex = mesh.AddVertex(centre, c, uvCentre);
        int prev = -1;
        for (int i = 0; i <= steps; ++i) {
          // Starts at a quarter turn, straight up, and goes down as i grows, which is clockwise
          // with y pointing up. At fill 0.25 the last angle is 0, pointing right.
          double angle = 3.14159265358979323846 / 2.0 - 2.0 * 3.14159265358979323846 * fillAmount_ * i / steps;
          // Onto the rectangle's edge along that direction.
          double dx = std::cos(angle), dy = std::sin(angle);
          // Stretches the direction until its larger part reaches 0.5, the edge of a unit square
          // around the centre. At 45 degrees k is about 0.707, which lands on the corner (1, 1).
          // The 1e30 stands in where a part is zero, so the other one decides.
          double k = std::min(dx != 0.0 ? 0.5 / std::abs(dx) : 1e30, dy != 0.0 ? 0.5 / std::abs(dy) : 1e30);
          float fx = static_cast<float>(0.5 + dx * k), fy = static_cast<float>(0.5 + dy * k);
          int v = mesh.AddVertex({rect.x + fx * rect.width, rect.y + fy * rect.height}, c,
                                 {uv.x + fx * uv.width, uv.y + fy * uv.height});
          // The first rim vertex has no neighbour yet; each later one closes a triangle with the
          // one before.
          if (prev >= 0) mesh.AddTriangle(centreIndex, prev, v);
          prev = v;
        }
        return;
      }
      break;
    case ImageType::Simple:
      break;
  }
  // Reached by simple images, sliced ones without a border, and horizontal or vertical fills.
  mesh.AddQuad(rect, c, uv);
}

void Image::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawKind::Image;
  item.sprite = sprite_;
  item.spriteUV = OuterUV();
  item.imageType = type_;
  item.border = border_;
  item.fillAmount = fillAmount_;
  item.fillMethod = fillMethod_;
}

void Image::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGraphicSettings(r);
  r.String("sprite", sprite_);
  if (r.Has("spriteUV")) {
    // Seeded with the current values, as Edges works on an array and not on a Rect.
    std::array<float, 4> uv{spriteUV_.x, spriteUV_.y, spriteUV_.width, spriteUV_.height};
    r.Edges("spriteUV", uv);
    spriteUV_ = Rect(uv[0], uv[1], uv[2], uv[3]);
  }
  r.Vec("spriteSize", spriteSize_);
  r.Enum("imageType", type_, kTypes);
  r.Edges("border", border_);
  // Read into a local so that the layout's value passes through the clamp in SetFillAmount.
  float fill = fillAmount_;
  r.Float("fillAmount", fill);
  SetFillAmount(fill);
  r.Enum("fillMethod", fillMethod_, kFills);
}

void Image::WriteSettings(json::Json& settings) const {
  WriteGraphicSettings(settings);
  settings["sprite"] = sprite_;
  settings["spriteUV"] = EdgesToJson({spriteUV_.x, spriteUV_.y, spriteUV_.width, spriteUV_.height});
  settings["spriteSize"] = VecToJson(spriteSize_);
  settings["imageType"] = EnumName(type_, kTypes);
  settings["border"] = EdgesToJson(border_);
  settings["fillAmount"] = FloatToJson(fillAmount_);
  settings["fillMethod"] = EnumName(fillMethod_, kFills);
}

}  // namespace sl
