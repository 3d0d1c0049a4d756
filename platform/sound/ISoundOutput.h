#pragma once
// Where sound goes: a mixer with one channel per sound agent. The sound
// manager decides what plays, at which volume, and when it stops; the output
// only plays. NullSoundOutput keeps the state for tests and headless runs;
// a real mixer comes with the renderer.
#include <memory>
#include <string>

namespace sl {

class Asset;

struct SoundClip {
  std::string Name;               // the asset path
  double Length = 0.0;            // seconds; 0 when unknown
  std::shared_ptr<const Asset> Data;
};

struct SoundChannelSettings {
  double Time = 0.0;
  bool Loop = false;
  float Volume = 1.0f;  // final volume 0..1
  float Pitch = 1.0f;
  float PanStereo = 0.0f;
  float SpatialBlend = 0.0f;
  float MaxDistance = 100.0f;
};

class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;

  // A new channel; the id is the output's own.
  virtual int CreateChannel(const std::string& groupName) = 0;
  // Starts the clip on the channel, replacing whatever it played.
  virtual void Play(int channel, const SoundClip& clip, const SoundChannelSettings& settings) = 0;
  virtual void Stop(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  // A clip is on the channel and has not ended (a paused one included).
  virtual bool IsPlaying(int channel) const = 0;
  // Seconds into the clip.
  virtual double PlaybackTime(int channel) const = 0;
  // Once per frame with the real seconds since the last frame.
  virtual void Update(double realDeltaSeconds) = 0;
};

}  // namespace sl
