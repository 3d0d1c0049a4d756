/*
 * Takes over each decoded picture and copies its pixels into a texture, which is made anew only
 * when the picture size changes.
 */
#include "platform/media/VideoImage.h"

#include <memory>
#include <utility>

#include "platform/ui/UIDrawList.h"

namespace sl {

void VideoImage::ShowFrame(VideoFrame&& frame) {
  frame_ = std::move(frame);
  frame.rgba.clear();
  ++shown_;
  // Widening before multiplying keeps a large picture from overflowing int. A 4 by 2 picture needs
  // 32 bytes.
  const size_t bytes = static_cast<size_t>(frame_.width) * static_cast<size_t>(frame_.height) * 4;
  if (frame_.width <= 0 || frame_.height <= 0 || frame_.rgba.size() != bytes) {
    // A picture of the wrong size would be read past its end: show none.
    SetTexture(nullptr);
    return;
  }
  const auto& texture = Texture();
  if (!texture || texture->Width() != frame_.width || texture->Height() != frame_.height) {
    SetTexture(std::make_shared<RenderTexture>(frame_.width, frame_.height));
  }
  Texture()->SetPixels(frame_.rgba);
}

void VideoImage::FillDrawItem(UIDrawItem& item) const {
  RawImage::FillDrawItem(item);
  if (Texture()) item.color = Color{1.f, 1.f, 1.f, item.color.a};
}

// Drops pixels and texture but leaves the count of shown pictures.
void VideoImage::ClearFrame() {
  frame_ = VideoFrame{};
  SetTexture(nullptr);
}

}  // namespace sl
