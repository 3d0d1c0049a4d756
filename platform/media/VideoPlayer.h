#pragma once
// A video player stand-in: it decodes nothing but keeps the state a video
// form and its tests observe (source, playing, paused, position, duration)
// and reports the end of the clip.
//
// Sources:
//   - a clip, by asset name (e.g. a video shipped with the game);
//   - a file, by path; a file that does not exist is reported as an error at
//     the first step after Play and nothing plays;
//   - a URL, https only: any other scheme, a URL without a host or with
//     blanks or control characters is refused with a logged error and the
//     source stays as it was.
// The duration is the one set with SetDuration, else the media manifest's
// length for the clip name, file path or URL, else kDefaultDuration.
//
// Timing: the position follows real time (unscaled, read at each frame's
// start), advanced by a Runtime hook in Phase::Sound (order 50), so nothing
// happens inside Play and a pause of the game's time scale does not stop a
// video. The frame in which Play is called adds no time. At the end the
// player stops at the duration (or wraps when looping) and calls the
// end-reached handler, from that hook.
#include <functional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/media/MediaManifest.h"

namespace sl {

enum class VideoSourceKind { None, Clip, File, Url };

class VideoPlayer {
 public:
  using Handler = std::function<void(VideoPlayer&)>;
  using ErrorHandler = std::function<void(VideoPlayer&, const std::string&)>;
  static constexpr double kDefaultDuration = 10.0;
  static constexpr int kHookOrder = 50;

  explicit VideoPlayer(Runtime& runtime, const MediaManifest* manifest = nullptr);
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Each stops what is playing and returns false (source unchanged) when
  // refused.
  bool SetClip(const std::string& assetName);
  bool SetFile(const std::string& path);
  bool SetUrl(const std::string& url);
  VideoSourceKind SourceKind() const { return kind_; }
  const std::string& Source() const { return source_; }

  // Starts from the beginning, or goes on after a pause. Without a source it
  // logs a warning and does nothing.
  void Play();
  void Pause();
  // Stops and goes back to the beginning.
  void Stop();

  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  double Position() const { return position_; }
  double Duration() const;
  void SetDuration(double seconds);
  void SetLooping(bool looping) { looping_ = looping; }
  bool IsLooping() const { return looping_; }

  void SetEndReached(Handler handler) { onEnd_ = std::move(handler); }
  void SetErrorReceived(ErrorHandler handler) { onError_ = std::move(handler); }

  // True for an address this player accepts.
  static bool IsAcceptedUrl(const std::string& url);

 private:
  void Update();
  void ChangeSource(VideoSourceKind kind, const std::string& source);

  Runtime& runtime_;
  const MediaManifest* manifest_;
  int hookId_ = 0;
  VideoSourceKind kind_ = VideoSourceKind::None;
  std::string source_;
  double explicitDuration_ = -1.0;
  bool playing_ = false;
  bool paused_ = false;
  bool looping_ = false;
  bool checkFile_ = false;
  double position_ = 0.0;
  double lastRealtime_ = 0.0;
  int64_t playFrame_ = -1;
  Handler onEnd_;
  ErrorHandler onError_;
};

}  // namespace sl
