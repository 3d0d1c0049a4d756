#pragma once
// A widget that shows the pictures of a video: the player hands it each
// decoded picture (VideoFrame); it keeps the latest one, counts them and
// puts its pixels into the texture it shows, so the renderer draws the
// picture over the widget's rectangle as it was decoded (only the colour's
// alpha fades it). Without a picture it draws as a raw image without pixels:
// a flat fill of its colour.
#include <cstdint>

#include "platform/media/VideoDecoder.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class VideoImage : public Cloneable<VideoImage, RawImage> {
 public:
  VideoImage() = default;
  // A copy shows no picture.
  VideoImage(const VideoImage& other) : Cloneable(other) { SetTexture(nullptr); }

  // Takes the picture's pixels (the frame is left empty).
  void ShowFrame(VideoFrame&& frame);
  void ClearFrame();
  const VideoFrame& Frame() const { return frame_; }
  bool HasFrame() const { return !frame_.rgba.empty(); }
  // Pictures shown since the widget was made.
  int64_t FramesShown() const { return shown_; }

  void FillDrawItem(UIDrawItem& item) const override;
  std::string TypeName() const override { return RegisteredTypeName(*this, "VideoImage"); }

 private:
  VideoFrame frame_;
  int64_t shown_ = 0;
};

}  // namespace sl
