#pragma once
// One voice of a sound group: it plays one sound at a time on its own output
// channel, with the sound's serial id, priority and volume in the group, and
// a fade level that fades run on real time. Its volume on the output is
// 0 when the group or the sound is muted, else the group's volume times the
// sound's volume in the group times the fade level.
#include <string>

#include "platform/sound/ISoundOutput.h"
#include "platform/sound/PlaySoundParams.h"

namespace sl {

class SoundGroup;

class SoundAgent {
 public:
  SoundAgent(const SoundAgent&) = delete;
  SoundAgent& operator=(const SoundAgent&) = delete;

  SoundGroup& GetSoundGroup() const { return group_; }
  int Channel() const { return channel_; }
  // The sound it plays; 0 when free.
  int SerialId() const { return serialId_; }
  // It holds a sound (paused ones included).
  bool IsPlaying() const { return serialId_ != 0; }
  bool IsPaused() const { return paused_; }
  // It fades out to stop; such an agent is the first taken when all are busy.
  bool IsStopping() const { return fadeAction_ == FadeAction::Stop; }
  const std::string& SoundAssetName() const { return clip_.Name; }
  double Length() const { return clip_.Length; }
  const PlaySoundParams& Params() const { return params_; }
  int Priority() const { return params_.Priority; }
  float FadeLevel() const { return level_; }
  // What the output was last told.
  float Volume() const { return volume_; }
  double PlaybackTime() const;
  // Real time at which the current sound started.
  double StartTime() const { return startTime_; }

 private:
  friend class SoundGroup;
  friend class SoundManager;

  enum class FadeAction { None, Stop, Pause };

  SoundAgent(SoundGroup& group, ISoundOutput* output, int channel);

  void Play(int serialId, const SoundClip& clip, const PlaySoundParams& params, double now);
  // Stops at once, or fades out and then stops.
  void Stop(double fadeOutSeconds, double now);
  void Pause(double fadeOutSeconds, double now);
  void Resume(double fadeInSeconds, double now);
  // Moves the fade on and frees the agent once its sound has stopped or ended.
  void Update(double now);
  void RefreshVolume();
  void StartFade(float to, double seconds, FadeAction action, double now);
  void Free();

  SoundGroup& group_;
  ISoundOutput* output_;
  int channel_;
  int serialId_ = 0;
  SoundClip clip_;
  PlaySoundParams params_;
  bool paused_ = false;
  double startTime_ = 0.0;
  float level_ = 1.0f;
  float volume_ = 0.0f;
  float fadeFrom_ = 1.0f;
  float fadeTo_ = 1.0f;
  double fadeStart_ = 0.0;
  double fadeSeconds_ = 0.0;
  bool fading_ = false;
  FadeAction fadeAction_ = FadeAction::None;
};

}  // namespace sl
