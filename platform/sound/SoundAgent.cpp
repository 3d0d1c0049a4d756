/*
 * Runs one voice through its life: Play takes a serial id and starts the clip, Update moves any
 * fade on each frame, and Free gives the voice back. A non-zero serial id is what marks the agent
 * as busy, so the other calls return early without one. Fades change only the level; the action
 * stored with a fade says what happens to the channel when it ends.
 */
#include "platform/sound/SoundAgent.h"

#include <algorithm>

#include "platform/sound/SoundGroup.h"

namespace sl {

SoundAgent::SoundAgent(SoundGroup& group, ISoundOutput* output, int channel)
    : group_(group), output_(output), channel_(channel) {}

double SoundAgent::PlaybackTime() const { return output_ ? output_->PlaybackTime(channel_) : 0.0; }

void SoundAgent::Play(int serialId, const SoundClip& clip, const PlaySoundParams& params, double now) {
  serialId_ = serialId;
  clip_ = clip;
  params_ = params;
  params_.VolumeInSoundGroup = std::clamp(params_.VolumeInSoundGroup, 0.0f, 1.0f);
  paused_ = false;
  startTime_ = now;
  fading_ = false;
  fadeAction_ = FadeAction::None;
  level_ = 1.0f;
  if (params_.FadeInSeconds > 0) {
    level_ = 0.0f;
    StartFade(1.0f, params_.FadeInSeconds, FadeAction::None, now);
  }
  SoundChannelSettings s;
  s.Time = params_.Time;
  s.Loop = params_.Loop;
  s.Pitch = params_.Pitch;
  s.PanStereo = params_.PanStereo;
  s.SpatialBlend = params_.SpatialBlend;
  s.MaxDistance = params_.MaxDistance;
  // Needs the serial id and level set above. The result is also passed in the settings, because
  // Play on the output takes its volume from there.
  RefreshVolume();
  s.Volume = volume_;
  if (output_) output_->Play(channel_, clip_, s);
}

void SoundAgent::StartFade(float to, double seconds, FadeAction action, double now) {
  // Starting from the current level avoids a jump when one fade interrupts another: a fade-in
  // caught at 0.6 fades out from 0.6.
  fadeFrom_ = level_;
  fadeTo_ = to;
  fadeStart_ = now;
  fadeSeconds_ = seconds;
  fadeAction_ = action;
  fading_ = true;
}

void SoundAgent::Stop(double fadeOutSeconds, double now) {
  if (!IsPlaying()) return;
  // A paused sound stops at once. That includes one still fading towards its pause, since Pause
  // sets the flag before its fade begins.
  if (fadeOutSeconds > 0 && !paused_) {
    StartFade(0.0f, fadeOutSeconds, FadeAction::Stop, now);
    return;
  }
  if (output_) output_->Stop(channel_);
  Free();
}

void SoundAgent::Pause(double fadeOutSeconds, double now) {
  if (!IsPlaying() || paused_ || IsStopping()) return;
  paused_ = true;
  if (fadeOutSeconds > 0) {
    StartFade(0.0f, fadeOutSeconds, FadeAction::Pause, now);
    // The channel keeps playing during the fade; Update pauses it when the level reaches 0.
    return;
  }
  fading_ = false;
  fadeAction_ = FadeAction::None;
  if (output_) output_->Pause(channel_);
}

void SoundAgent::Resume(double fadeInSeconds, double now) {
  if (!IsPlaying() || !paused_) return;
  paused_ = false;
  if (output_) output_->Resume(channel_);
  if (fadeInSeconds > 0) {
    // A pause caught half way through its fade-out comes back from where it
    // got to; otherwise the sound comes back from silence.
    if (fadeAction_ != FadeAction::Pause) level_ = 0.0f;
    StartFade(1.0f, fadeInSeconds, FadeAction::None, now);
  } else {
    fading_ = false;
    fadeAction_ = FadeAction::None;
    level_ = 1.0f;
  }
  RefreshVolume();
}

void SoundAgent::Update(double now) {
  if (!IsPlaying()) return;
  if (fading_) {
    double t = fadeSeconds_ > 0 ? (now - fadeStart_) / fadeSeconds_ : 1.0;
    // Frame times are sums of deltas: a fade due this frame may fall a hair short.
    if (t > 1.0 - 1e-6) t = 1.0;
    t = std::clamp(t, 0.0, 1.0);
    // Halfway values are linear: a fade from 1 to 0 over 2 seconds is at t = 0.25 after 0.5
    // seconds, giving level 0.75.
    level_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(t);
    RefreshVolume();
    if (t >= 1.0) {
      fading_ = false;
      FadeAction action = fadeAction_;
      fadeAction_ = FadeAction::None;
      if (action == FadeAction::Stop) {
        if (output_) output_->Stop(channel_);
        Free();
        return;
      }
      if (action == FadeAction::Pause && output_) output_->Pause(channel_);
    }
  }
  // A paused channel still counts as playing on the output, so pausing does not free the agent
  // here.
  if (output_ && !output_->IsPlaying(channel_)) Free();  // ended by itself
}

void SoundAgent::RefreshVolume() {
  bool muted = group_.Mute() || params_.MuteInSoundGroup;
  volume_ = muted ? 0.0f : group_.Volume() * params_.VolumeInSoundGroup * level_;
  if (output_ && IsPlaying()) output_->SetVolume(channel_, volume_);
}

void SoundAgent::Free() {
  serialId_ = 0;
  paused_ = false;
  fading_ = false;
  fadeAction_ = FadeAction::None;
  level_ = 1.0f;
}

}  // namespace sl
