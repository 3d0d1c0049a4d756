/*
 * Hands a run-time texture and the part of it to show to the draw list as a simple image, and
 * saves that part along with the common graphic settings; the texture itself isn't among them.
 */
#include "platform/ui/RawImage.h"

#include <array>

#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

std::string RawImage::TypeName() const { return RegisteredTypeName(*this, "RawImage"); }

void RawImage::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawKind::Image;
  item.texture = texture_;
  item.spriteUV = uvRect_;
  item.imageType = ImageType::Simple;
}

void RawImage::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGraphicSettings(r);
  if (r.Has("uvRect")) {
    // Starts from the current rectangle, so whatever the reader leaves untouched keeps its old
    // value.
    std::array<float, 4> uv{uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height};
    r.Edges("uvRect", uv);
    uvRect_ = Rect(uv[0], uv[1], uv[2], uv[3]);
  }
}

void RawImage::WriteSettings(json::Json& settings) const {
  WriteGraphicSettings(settings);
  settings["uvRect"] = EdgesToJson({uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height});
}

}  // namespace sl
