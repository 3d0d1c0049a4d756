#include "platform/media/VideoImage.h"

#include <utility>

namespace sl {

void VideoImage::ShowFrame(VideoFrame&& frame) {
  frame_ = std::move(frame);
  frame.rgba.clear();
  ++shown_;
}

void VideoImage::ClearFrame() { frame_ = VideoFrame{}; }

}  // namespace sl
