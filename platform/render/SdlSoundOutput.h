#pragma once
// The sound groups' mixer on SDL2_mixer: each channel of ISoundOutput is a
// mixer channel. Clips are decoded from the asset's bytes (WAV, and OGG or
// MP3 where SDL_mixer has the decoder) once per asset path and kept.
//
// When no audio device can be opened (a server, a container, CI) the output
// falls back to SDL's silent "dummy" driver, so the game behaves the same
// with or without a sound card. Only one output can be open at a time.
//
// What the mixer cannot do: pitch is not applied (clips play at their own
// speed; the playback time still follows the real time), and spatial blend
// and distance are ignored (the game is flat). Stereo pan is applied.
#include <map>
#include <memory>
#include <string>

#include "platform/sound/ISoundOutput.h"

struct Mix_Chunk;

namespace sl::render {

class SdlLibraryLease;

struct SoundOutputOptions {
  int frequency = 44100;
  int channels = 2;
  int chunkSize = 1024;
  // When the default device does not open, use the silent driver.
  bool fallBackToDummy = true;
};

class SdlSoundOutput final : public ISoundOutput {
 public:
  // Null (logged) when no driver at all can be opened, or another output is
  // open already.
  static std::unique_ptr<SdlSoundOutput> Open(const SoundOutputOptions& options = {});
  ~SdlSoundOutput() override;
  SdlSoundOutput(const SdlSoundOutput&) = delete;
  SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& DriverName() const { return driver_; }
  int Frequency() const { return frequency_; }

  int CreateChannel(const std::string& groupName) override;
  void Play(int channel, const SoundClip& clip, const SoundChannelSettings& settings) override;
  void Stop(int channel) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  double PlaybackTime(int channel) const override;
  void Update(double realDeltaSeconds) override;

  // What the mixer was told for the channel: volume 0..1, and whether the
  // mixer itself has the channel playing and paused (-1 volume for an
  // unknown channel).
  float MixerVolume(int channel) const;
  bool MixerPlaying(int channel) const;
  bool MixerPaused(int channel) const;
  size_t CachedClipCount() const { return clips_.size(); }

 private:
  struct Channel {
    std::string group;
    int mix = -1;                    // the mixer's channel index
    Mix_Chunk* chunk = nullptr;      // the clip (owned by the cache)
    Mix_Chunk* tail = nullptr;       // the rest of the clip from a start offset (owned)
    std::string clip;
    double time = 0.0;
    double length = 0.0;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool fresh = false;  // started this frame: its time runs from the next one
  };
  struct CachedClip {
    const void* data = nullptr;  // the asset the chunk was decoded from
    Mix_Chunk* chunk = nullptr;  // null: it did not decode
  };

  SdlSoundOutput() = default;
  Channel* Find(int channel);
  const Channel* Find(int channel) const;
  Mix_Chunk* ChunkFor(const SoundClip& clip);
  double ChunkSeconds(const Mix_Chunk* chunk) const;
  void Halt(Channel& c);

  std::unique_ptr<SdlLibraryLease> lease_;
  std::string driver_;
  int frequency_ = 0;
  int bytesPerFrame_ = 4;
  std::map<int, Channel> channels_;
  std::map<std::string, CachedClip> clips_;
  int nextId_ = 1;
};

}  // namespace sl::render
