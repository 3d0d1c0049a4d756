#pragma once
// A mixer that plays nothing and remembers everything: which clip each
// channel plays, at which volume, looping or not, paused or not, and how far
// in. A clip that does not loop ends once its length (0 when unknown) has
// played at its pitch; time starts to run in the frame after it was started.
#include <map>
#include <string>
#include <vector>

#include "platform/sound/ISoundOutput.h"

namespace sl {

class NullSoundOutput final : public ISoundOutput {
 public:
  struct Channel {
    std::string Group;
    std::string Clip;     // the last clip started, kept after it ends
    double Length = 0.0;
    bool Playing = false; // paused ones included
    bool Paused = false;
    bool Loop = false;
    float Volume = 0.0f;
    float Pitch = 1.0f;
    float PanStereo = 0.0f;
    float SpatialBlend = 0.0f;
    float MaxDistance = 100.0f;
    double Time = 0.0;
    int Plays = 0;        // clips started on this channel
    bool fresh = false;   // started this frame
  };

  int CreateChannel(const std::string& groupName) override;
  void Play(int channel, const SoundClip& clip, const SoundChannelSettings& settings) override;
  void Stop(int channel) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  double PlaybackTime(int channel) const override;
  void Update(double realDeltaSeconds) override;

  // Null for an unknown id.
  const Channel* GetChannel(int channel) const;
  // The clips playing now (paused ones included), in channel order.
  std::vector<std::string> PlayingClips() const;
  // The channels playing that clip now.
  std::vector<int> ChannelsPlaying(const std::string& clip) const;
  size_t ChannelCount() const { return channels_.size(); }

 private:
  Channel* Find(int channel);
  std::map<int, Channel> channels_;
  int nextId_ = 1;
};

}  // namespace sl
