// The decoder factory of a build without FFmpeg.
#include "platform/media/VideoDecoder.h"

namespace sl {

std::unique_ptr<VideoDecoder> VideoDecoder::Make(int) { return std::make_unique<NullVideoDecoder>(); }
bool VideoDecoder::HasFfmpeg() { return false; }

}  // namespace sl
