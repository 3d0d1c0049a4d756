#pragma once
// An image: a sprite (an asset path, empty for a plain coloured rectangle)
// drawn simple, sliced (nine patches with fixed borders) or filled (a part of
// it, by fill amount). Derived classes may build their own mesh by overriding
// PopulateMesh (a circular image, say).
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

enum class ImageType { Simple = 0, Sliced, Filled };
enum class FillMethod { Horizontal = 0, Vertical, Radial360 };

class Image : public Cloneable<Image, Graphic> {
 public:
  Image() = default;

  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string assetPath) { sprite_ = std::move(assetPath); }
  bool HasSprite() const { return !sprite_.empty(); }
  // The part of the sprite's texture it covers (texture space, 0..1); the
  // whole texture unless an atlas says otherwise.
  const Rect& SpriteUV() const { return spriteUV_; }
  void SetSpriteUV(const Rect& uv) { spriteUV_ = uv; }
  // The texture rectangle of the sprite shown: SpriteUV, or all zeros when
  // there is no sprite.
  Rect OuterUV() const;
  // The sprite's size in pixels when known (0 otherwise); sliced borders are
  // taken as a share of it for texture points.
  Vec2 SpriteSize() const { return spriteSize_; }
  void SetSpriteSize(Vec2 size) { spriteSize_ = size; }

  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  // Left, bottom, right, top, in pixels of the rectangle.
  const std::array<float, 4>& Border() const { return border_; }
  void SetBorder(const std::array<float, 4>& border) { border_ = border; }
  bool HasBorder() const;

  float FillAmount() const { return fillAmount_; }
  // Clamped into 0..1.
  void SetFillAmount(float amount);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }

  void PopulateMesh(UIMesh& mesh) const override;
  void FillDrawItem(UIDrawItem& item) const override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Image"); }
  // Settings: "sprite" (asset path), "spriteUV" [x, y, w, h], "spriteSize"
  // [w, h], "color", "raycastTarget", "imageType" ("Simple", "Sliced",
  // "Filled"; "type" names the component in a layout),
  // "border" [left, bottom, right, top], "fillAmount", "fillMethod"
  // ("Horizontal", "Vertical", "Radial360").
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  void PopulateSliced(UIMesh& mesh, const Rect& rect, Color32 c, const Rect& uv) const;

  std::string sprite_;
  Rect spriteUV_{0.0f, 0.0f, 1.0f, 1.0f};
  Vec2 spriteSize_;
  ImageType type_ = ImageType::Simple;
  std::array<float, 4> border_{0.0f, 0.0f, 0.0f, 0.0f};
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
};

}  // namespace sl
