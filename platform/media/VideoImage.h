#pragma once
// An image widget that shows the pictures of a video: the player hands it
// each decoded picture (VideoFrame); it keeps the latest one and counts
// them. Without a picture it draws as a plain Image (its colour).
#include <cstdint>

#include "platform/media/VideoDecoder.h"
#include "platform/ui/Image.h"

namespace sl {

class VideoImage : public Cloneable<VideoImage, Image> {
 public:
  VideoImage() = default;
  // A copy shows no picture.
  VideoImage(const VideoImage& other) : Cloneable(other) {}

  // Takes the picture's pixels (the frame is left empty).
  void ShowFrame(VideoFrame&& frame);
  void ClearFrame();
  const VideoFrame& Frame() const { return frame_; }
  bool HasFrame() const { return !frame_.rgba.empty(); }
  // Pictures shown since the widget was made.
  int64_t FramesShown() const { return shown_; }

  std::string TypeName() const override { return RegisteredTypeName(*this, "VideoImage"); }

 private:
  VideoFrame frame_;
  int64_t shown_ = 0;
};

}  // namespace sl
