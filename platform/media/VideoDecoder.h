#pragma once
// Decoded pictures of a video, for a player that shows them in an image
// widget (VideoImage). Two decoders: FFmpeg's libraries when the build found
// them, and a null one that opens nothing and gives no picture (the
// VideoPlayer stand-in then keeps the time alone, as in tests without
// FFmpeg).
//
// Sources are a local file path or an https address; the FFmpeg decoder
// allows only the "file" protocol for a path and "https,tls,tcp" for an
// address, so a crafted file cannot make it fetch or open anything else.
// Deciding which paths are allowed at all (inside the content root) is the
// caller's part.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  int64_t index = -1;         // decoded frames so far, from 0
  double time = 0.0;          // seconds from the start
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;

  // False (with the reason in `error`) when the source does not open.
  virtual bool Open(const std::string& source, std::string* error = nullptr) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Seconds; below 0 when unknown.
  virtual double Duration() const = 0;
  // Decodes up to the picture shown at `seconds` (going back starts the
  // stream again) and puts it in `frame`. False when that picture is the
  // one already given, or there is none.
  virtual bool FrameAt(double seconds, VideoFrame& frame) = 0;
  // Whether pictures are really decoded (false for the null decoder).
  virtual bool Decodes() const = 0;

  // The FFmpeg decoder when built with it, else the null one. At most
  // `maxWidth` pixels wide (scaled down keeping the shape; 0: as stored).
  static std::unique_ptr<VideoDecoder> Make(int maxWidth = 0);
  static bool HasFfmpeg();
};

class NullVideoDecoder final : public VideoDecoder {
 public:
  bool Open(const std::string&, std::string* error) override {
    if (error) *error = "no video decoder in this build";
    return false;
  }
  void Close() override {}
  bool IsOpen() const override { return false; }
  double Duration() const override { return -1.0; }
  bool FrameAt(double, VideoFrame&) override { return false; }
  bool Decodes() const override { return false; }
};

}  // namespace sl
