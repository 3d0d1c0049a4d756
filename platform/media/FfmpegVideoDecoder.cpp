/*
 * Decodes the video stream of a file or https source with FFmpeg and gives out RGBA pictures by
 * time. Open builds a State and moves it into s_ only after its last step succeeded, so a non-null
 * s_ means ready. FrameAt gets pictures from DecodeNext, which leaves one pending in the State,
 * and Convert scales it into the caller's frame. Decoding runs forward; an earlier time needs
 * Rewind, which FrameAt detects from the frame passed in, so callers should pass the same one each
 * time.
 */
#include "platform/media/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "platform/core/Log.h"

namespace sl {

struct FfmpegVideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  double duration = -1.0;
  // The picture decoded last and not given out yet, and its time.
  bool pending = false;
  double pendingTime = 0.0;
  bool ended = false;
  int64_t decodedCount = 0;
  int64_t givenIndex = -1;
  int outWidth = 0, outHeight = 0;

  // Members may still be null here, as Open drops a half-built State when a step fails.
  ~State() {
    if (sws) sws_freeContext(sws);
    if (decoded) av_frame_free(&decoded);
    if (packet) av_packet_free(&packet);
    if (codec) avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Make(int maxWidth) { return std::make_unique<FfmpegVideoDecoder>(maxWidth); }
bool VideoDecoder::HasFfmpeg() { return true; }

FfmpegVideoDecoder::FfmpegVideoDecoder(int maxWidth) : maxWidth_(maxWidth) {}
// State is complete here, which destroying s_ needs.
FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

std::string FfmpegVideoDecoder::ProtocolWhitelist(const std::string& source) {
  return source.rfind("https://", 0) == 0 ? "https,tls,tcp" : "file";
}

bool FfmpegVideoDecoder::IsOpen() const { return s_ != nullptr; }
double FfmpegVideoDecoder::Duration() const { return s_ ? s_->duration : -1.0; }
void FfmpegVideoDecoder::Close() { s_.reset(); }

bool FfmpegVideoDecoder::Open(const std::string& source, std::string* error) {
  Close();
  // Failures are logged here, once, in the game's own words.
  static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
  (void)quiet;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Log::Warning("Video '" + source + "' does not open: " + why);
    s_.reset();
    return false;
  };
  auto s = std::make_unique<State>();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", ProtocolWhitelist(source).c_str(), 0);
  // On failure FFmpeg frees the context and sets the pointer to null, so ~State does not free it
  // again.
  int rc = avformat_open_input(&s->format, source.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return fail("it cannot be read");
  if (avformat_find_stream_info(s->format, nullptr) < 0) return fail("no stream information");
  const AVCodec* decoder = nullptr;
  s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s->stream < 0 || !decoder) return fail("no video stream");
  AVStream* stream = s->format->streams[s->stream];
  s->codec = avcodec_alloc_context3(decoder);
  if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) return fail("no decoder context");
  if (avcodec_open2(s->codec, decoder, nullptr) < 0) return fail("the decoder does not open");
  s->timeBase = av_q2d(stream->time_base);
  // A stream's duration counts in its time base (900000 at 1/90000 is 10 s), the container's in
  // AV_TIME_BASE units; with neither, it stays -1.
  if (stream->duration != AV_NOPTS_VALUE) {
    s->duration = static_cast<double>(stream->duration) * s->timeBase;
  } else if (s->format->duration != AV_NOPTS_VALUE) {
    s->duration = static_cast<double>(s->format->duration) / AV_TIME_BASE;
  }
  const int w = s->codec->width, h = s->codec->height;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return fail("a picture size out of range");
  s->outWidth = w;
  s->outHeight = h;
  // Only ever scales down: 1920x1080 with a limit of 1280 becomes 1280x720. Very flat pictures
  // keep a height of at least 1.
  if (maxWidth_ > 0 && w > maxWidth_) {
    s->outWidth = maxWidth_;
    s->outHeight = std::max(1, static_cast<int>(static_cast<int64_t>(h) * maxWidth_ / w));
  }
  s->packet = av_packet_alloc();
  s->decoded = av_frame_alloc();
  if (!s->packet || !s->decoded) return fail("out of memory");
  source_ = source;
  s_ = std::move(s);
  return true;
}

bool FfmpegVideoDecoder::Rewind() {
  if (!s_) return false;
  // The flush drops pictures from the old position and lets the decoder take packets again after
  // it was drained.
  avcodec_flush_buffers(s_->codec);
  // When the seek fails the source is opened anew, which replaces the State.
  if (av_seek_frame(s_->format, s_->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
    std::string source = source_;
    return Open(source);
  }
  s_->pending = false;
  s_->ended = false;
  s_->decodedCount = 0;
  s_->givenIndex = -1;
  return true;
}

// Needs an open State and no pending picture, as the next one takes its place in `decoded`. False
// means the end or an error; only the end sets `ended`, so after an error a later call tries
// again.
bool FfmpegVideoDecoder::DecodeNext() {
  State& s = *s_;
  for (;;) {
    int rc = avcodec_receive_frame(s.codec, s.decoded);
    if (rc == 0) {
      const int64_t pts = s.decoded->best_effort_timestamp;
      s.pendingTime = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * s.timeBase;
      s.pending = true;
      ++s.decodedCount;
      return true;
    }
    if (rc == AVERROR_EOF) {
      s.ended = true;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) return false;
    rc = av_read_frame(s.format, s.packet);
    if (rc < 0) {
      avcodec_send_packet(s.codec, nullptr);  // drain the last pictures
      continue;
    }
    if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec, s.packet);
    av_packet_unref(s.packet);
  }
}

void FfmpegVideoDecoder::Convert(VideoFrame& frame) {
  State& s = *s_;
  // Keeps the scaler while sizes and format stay the same, and makes a new one when they change.
  s.sws = sws_getCachedContext(s.sws, s.decoded->width, s.decoded->height,
                               static_cast<AVPixelFormat>(s.decoded->format), s.outWidth, s.outHeight,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  frame.width = s.outWidth;
  frame.height = s.outHeight;
  frame.rgba.assign(static_cast<size_t>(s.outWidth) * s.outHeight * 4, 0);
  if (!s.sws) return;
  uint8_t* planes[4] = {frame.rgba.data(), nullptr, nullptr, nullptr};
  int strides[4] = {s.outWidth * 4, 0, 0, 0};
  sws_scale(s.sws, s.decoded->data, s.decoded->linesize, 0, s.decoded->height, planes, strides);
}

bool FfmpegVideoDecoder::FrameAt(double seconds, VideoFrame& frame) {
  if (!s_) return false;
  if (s_->givenIndex >= 0 && seconds + 1e-6 < frame.time && frame.index == s_->givenIndex) {
    if (!Rewind()) return false;
  }
  // Taken after Rewind, which may have replaced the State.
  State& s = *s_;
  bool have = false;
  // The picture shown at `seconds` is the last one starting at or before it.
  for (;;) {
    if (!s.pending && !s.ended) DecodeNext();
    if (!s.pending) break;
    // With pictures at 0, 0.04 and 0.08 s, asking for 0.05 converts the first two and leaves the
    // third pending; asking for 0.06 next returns false and leaves the frame as it was. The first
    // picture after Open or Rewind is given even when it starts later than `seconds`.
    if (s.pendingTime > seconds + 1e-6 && (have || s.givenIndex >= 0)) break;
    Convert(frame);
    frame.time = s.pendingTime;
    frame.index = s.decodedCount - 1;
    s.pending = false;
    have = true;
  }
  if (have) s.givenIndex = frame.index;
  return have;
}

}  // namespace sl
