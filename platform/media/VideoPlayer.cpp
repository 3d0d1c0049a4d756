/*
 * Keeps the playback state of a video as a clock, without decoding. A setter checks the source and
 * passes it to ChangeSource, Play arms the clock, and the hook's Update moves the position and
 * calls the handlers. The runtime and the manifest are held without ownership and must outlive the
 * player.
 */
#include "platform/media/VideoPlayer.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"

namespace sl {

VideoPlayer::VideoPlayer(Runtime& runtime, const MediaManifest* manifest) : runtime_(runtime), manifest_(manifest) {
  hookId_ = runtime_.AddHook(Phase::Sound, [this] { Update(); }, "VideoPlayer", kHookOrder);
}

VideoPlayer::~VideoPlayer() { runtime_.RemoveHook(hookId_); }

bool VideoPlayer::IsAcceptedUrl(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  size_t hostEnd = url.find_first_of("/?#", scheme.size());
  std::string host = url.substr(scheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme.size());
  return !host.empty() && host.find('@') == std::string::npos && host[0] != ':';
}

// Forgets the duration set for the old source, so SetDuration has to come after the new source is
// set.
void VideoPlayer::ChangeSource(VideoSourceKind kind, const std::string& source) {
  Stop();
  kind_ = kind;
  source_ = source;
  explicitDuration_ = -1.0;
}

bool VideoPlayer::SetClip(const std::string& assetName) {
  if (assetName.empty()) {
    Log::Error("Video source refused: empty clip name");
    return false;
  }
  ChangeSource(VideoSourceKind::Clip, assetName);
  return true;
}

bool VideoPlayer::SetFile(const std::string& path) {
  if (path.empty()) {
    Log::Error("Video source refused: empty file path");
    return false;
  }
  ChangeSource(VideoSourceKind::File, path);
  return true;
}

bool VideoPlayer::SetUrl(const std::string& url) {
  if (!IsAcceptedUrl(url)) {
    Log::Error("Video source refused: only https addresses are played, not \"" + url.substr(0, 200) + "\"");
    return false;
  }
  ChangeSource(VideoSourceKind::Url, url);
  return true;
}

double VideoPlayer::Duration() const {
  // Below 0 means not set, so an explicit 0 counts and wins over the manifest.
  if (explicitDuration_ >= 0) return explicitDuration_;
  if (manifest_ && kind_ != VideoSourceKind::None) {
    if (auto length = manifest_->Length(source_)) return *length;
  }
  return kDefaultDuration;
}

void VideoPlayer::SetDuration(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0) explicitDuration_ = seconds;
}

void VideoPlayer::Play() {
  if (kind_ == VideoSourceKind::None) {
    Log::Warning("VideoPlayer.Play without a source");
    return;
  }
  if (playing_) return;
  // Only a pause keeps the position; after a natural end paused_ is false and the run starts at 0.
  if (!paused_) position_ = 0.0;
  paused_ = false;
  playing_ = true;
  checkFile_ = kind_ == VideoSourceKind::File;
  // Taking the time anew on each start keeps the length of a pause out of the position.
  lastRealtime_ = runtime_.clock().RealtimeSinceStartup();
  playFrame_ = runtime_.clock().FrameCount();
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  checkFile_ = false;
  position_ = 0.0;
}

void VideoPlayer::Update() {
  if (!playing_ || runtime_.clock().FrameCount() <= playFrame_) return;
  if (checkFile_) {
    checkFile_ = false;
    std::error_code ec;
    // With the error code this call does not throw; a path that cannot be examined counts as not
    // found.
    if (!std::filesystem::is_regular_file(source_, ec)) {
      Stop();
      std::string message = "video file not found: " + source_;
      Log::Error("VideoPlayer: " + message);
      // The handler may destroy this player: nothing is touched after it.
      if (onError_) Runtime::Guard("VideoPlayer error handler", [&] { onError_(*this, message); });
      return;
    }
  }
  double now = runtime_.clock().UnscaledTime();
  double delta = now - lastRealtime_;
  lastRealtime_ = now;
  if (delta > 0) position_ += delta;
  double duration = Duration();
  if (position_ < duration) return;
  if (looping_ && duration > 0) {
    // At 9.9 of 10 seconds a step of 0.3 gives 10.2 and wraps to 0.2. The end handler is called
    // once for the step, even if it spans several rounds.
    position_ = std::fmod(position_, duration);
  } else {
    position_ = duration;
    playing_ = false;
  }
  if (onEnd_) Runtime::Guard("VideoPlayer end-reached handler", [&] { onEnd_(*this); });
}

}  // namespace sl
