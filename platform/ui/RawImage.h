#pragma once
// A widget that shows a texture made at run time (a camera's render
// texture: the player's portrait, say) over its rectangle, tinted by its
// colour. Without a texture, or before the texture has pixels, it is a flat
// fill of its colour, as an image without a picture is.
//
// Settings: "color", "raycastTarget", "uvRect" [x, y, w, h].
#include <memory>
#include <string>

#include "platform/scene/Camera.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/Graphic.h"

namespace sl {

class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  RawImage() = default;

  const std::shared_ptr<RenderTexture>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<RenderTexture> texture) { texture_ = std::move(texture); }
  // The part of the texture shown, 0..1, origin bottom-left.
  const Rect& UVRect() const { return uvRect_; }
  void SetUVRect(const Rect& uv) { uvRect_ = uv; }

  void FillDrawItem(UIDrawItem& item) const override;

  std::string TypeName() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  std::shared_ptr<RenderTexture> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace sl
