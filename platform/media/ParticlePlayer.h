#pragma once
// A particle system stand-in: no particles, only the state its owner and
// tests observe. A run lasts `duration` seconds of game time (scaled, as
// effects slow down with the game) and then stops by itself unless it loops.
// Time advances in a Runtime hook in Phase::Sound (order 60); the frame in
// which Play is called adds no time.
#include <functional>

#include "platform/core/Runtime.h"

namespace sl {

class ParticlePlayer {
 public:
  using Handler = std::function<void(ParticlePlayer&)>;
  static constexpr int kHookOrder = 60;

  explicit ParticlePlayer(Runtime& runtime, double duration = 1.0, bool looping = false);
  ~ParticlePlayer();
  ParticlePlayer(const ParticlePlayer&) = delete;
  ParticlePlayer& operator=(const ParticlePlayer&) = delete;

  // Starts a run from the beginning; a run that is going on goes on.
  void Play();
  // Ends the run at once (no stopped handler: the caller knows).
  void Stop();
  bool IsPlaying() const { return playing_; }

  double Time() const { return time_; }
  double Duration() const { return duration_; }
  void SetDuration(double seconds);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  // Runs started so far.
  int PlayCount() const { return playCount_; }

  // Called when a run ends by itself.
  void SetStopped(Handler handler) { onStopped_ = std::move(handler); }

 private:
  void Update();

  Runtime& runtime_;
  int hookId_ = 0;
  double duration_;
  bool looping_;
  bool playing_ = false;
  double time_ = 0.0;
  int playCount_ = 0;
  int64_t playFrame_ = -1;
  Handler onStopped_;
};

}  // namespace sl
