/*
 * Runs a timer that stands for an effect: Play arms it, the runtime hook advances it each frame,
 * and it ends by itself or wraps. The runtime must outlive the player, whose destructor takes the
 * hook out again.
 */
#include "platform/media/ParticlePlayer.h"

#include <cmath>

namespace sl {

ParticlePlayer::ParticlePlayer(Runtime& runtime, double duration, bool looping)
    : runtime_(runtime), duration_(std::isfinite(duration) && duration >= 0 ? duration : 0.0), looping_(looping) {
  hookId_ = runtime_.AddHook(Phase::Sound, [this] { Update(); }, "ParticlePlayer", kHookOrder);
}

ParticlePlayer::~ParticlePlayer() { runtime_.RemoveHook(hookId_); }

void ParticlePlayer::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0.0;
  ++playCount_;
  playFrame_ = runtime_.clock().FrameCount();
}

void ParticlePlayer::Stop() {
  playing_ = false;
  time_ = 0.0;
}

void ParticlePlayer::SetDuration(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0) duration_ = seconds;
}

void ParticlePlayer::Update() {
  if (!playing_ || runtime_.clock().FrameCount() <= playFrame_) return;
  time_ += runtime_.clock().DeltaTime();
  if (time_ < duration_) return;
  if (looping_ && duration_ > 0) {
    // Carries the overshoot into the next round: 2.2 seconds of a 2 second loop go on at 0.2. A
    // loop of length 0 ends like a single run.
    time_ = std::fmod(time_, duration_);
    return;
  }
  time_ = duration_;
  playing_ = false;
  // The handler may destroy this player: nothing is touched after it.
  if (onStopped_) Runtime::Guard("ParticlePlayer stopped handler", [&] { onStopped_(*this); });
}

}  // namespace sl
