#pragma once
// The sound groups' mixer on SDL2_mixer: each channel of ISoundOutput is a
// mixer channel. Clips are decoded from the asset's bytes (WAV, and OGG or
// MP3 where SDL_mixer has the decoder) once per asset path and kept.
//
// When no audio device can be opened (a server, a container, CI) the output
// falls back to SDL's silent "dummy" driver, so the game behaves the same
// with or without a sound card. Only one output can be open at a time.
//
// Pitch is applied by playing a resampled copy of the decoded clip (faster
// and higher above 1, slower and lower below), made once per clip and
// distinct pitch and kept beside the clip; the playback time then runs at
// the pitch, in seconds of the clip, as on the null mixer. Pitches are held
// to 1/16..16; one that is not a positive number plays at the clip's own
// speed (logged). Stereo pan is applied. Spatial blend and distance are
// ignored: the game is flat, every sound is heard as 2D.
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // Resampled copies kept, over every clip.
  size_t CachedPitchedCount() const;
  // The pitch the channel plays at (1 for an unknown channel).
  float ChannelPitch(int channel) const;
  // Seconds of sound the mixer holds for the channel's current chunk (0 for
  // none): the clip's length divided by its pitch.
  double MixerChunkSeconds(int channel) const;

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
    float pitch = 1.0f;  // clip seconds per real second
  };
  // A resampled copy of a clip; the chunk is a view into the samples.
  struct PitchedChunk {
    std::vector<unsigned char> samples;
    Mix_Chunk* chunk = nullptr;
  };
  struct CachedClip {
    // The asset the chunk was decoded from. Held weakly and compared while
    // alive: a new asset may be given the address of one that has gone.
    std::weak_ptr<const Asset> asset;
    Mix_Chunk* chunk = nullptr;  // null: it did not decode
    // By pitch in thousandths.
    std::map<int, std::unique_ptr<PitchedChunk>> pitched;
  };

  SdlSoundOutput() = default;
  Channel* Find(int channel);
  const Channel* Find(int channel) const;
  Mix_Chunk* ChunkFor(const SoundClip& clip);
  // The clip's chunk at that pitch (the clip's own at 1); null when the
  // clip has none.
  Mix_Chunk* PitchedChunkFor(const SoundClip& clip, float pitch);
  void FreeClip(CachedClip& cached);
  double ChunkSeconds(const Mix_Chunk* chunk) const;
  void Halt(Channel& c);

  std::unique_ptr<SdlLibraryLease> lease_;
  std::string driver_;
  int frequency_ = 0;
  int bytesPerFrame_ = 4;
  int sampleChannels_ = 2;
  bool canResample_ = true;  // 16-bit samples, which the resampler reads
  std::map<int, Channel> channels_;
  std::map<std::string, CachedClip> clips_;
  int nextId_ = 1;
};

}  // namespace sl::render
