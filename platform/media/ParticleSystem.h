#pragma once
// A particle system on a scene object: the ParticlePlayer stand-in of this
// library carried by a component, so effect templates can hold one and a
// copy of the template gets its own. Settings: "duration" (seconds, default
// 1), "looping" (default false), "playOnAwake" (default false).
#include <memory>

#include "platform/media/ParticlePlayer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {

class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
 public:
  ParticleSystem() = default;
  // A copy has the same settings and a player of its own (made on use).
  ParticleSystem(const ParticleSystem& other);

  void Play();
  void Stop();
  bool IsPlaying() const { return player_ && player_->IsPlaying(); }
  int PlayCount() const { return player_ ? player_->PlayCount() : 0; }
  double Duration() const { return duration_; }
  bool IsLooping() const { return looping_; }
  bool PlayOnAwake() const { return playOnAwake_; }

  void Awake() override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  ParticlePlayer& Player();
  double duration_ = 1.0;
  bool looping_ = false;
  bool playOnAwake_ = false;
  std::unique_ptr<ParticlePlayer> player_;
};

// Makes "ParticleSystem" known to layouts (once; later calls do nothing).
void RegisterMediaTypes();

}  // namespace sl
