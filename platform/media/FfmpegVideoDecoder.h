#pragma once
// The video decoder on FFmpeg's libraries (libavformat, libavcodec,
// libswscale): the best video stream of a file or an https address,
// decoded on the calling thread as far as asked and converted to RGBA.
#include <memory>
#include <string>

#include "platform/media/VideoDecoder.h"

namespace sl {

class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  explicit FfmpegVideoDecoder(int maxWidth = 0);
  ~FfmpegVideoDecoder() override;

  bool Open(const std::string& source, std::string* error = nullptr) override;
  void Close() override;
  bool IsOpen() const override;
  double Duration() const override;
  bool FrameAt(double seconds, VideoFrame& frame) override;
  bool Decodes() const override { return true; }

  // The protocols allowed for a source: "https,tls,tcp" for an https
  // address, "file" for anything else.
  static std::string ProtocolWhitelist(const std::string& source);

 private:
  struct State;
  bool Rewind();
  bool DecodeNext();
  void Convert(VideoFrame& frame);

  int maxWidth_;
  std::string source_;
  std::unique_ptr<State> s_;
};

}  // namespace sl
