/*
 * Carries an effect's settings on a scene component and makes the ParticlePlayer that runs them
 * only when Play is first called. The player takes its duration and looping at that moment, so the
 * settings have to be read before. Until then Stop does nothing.
 */
#include "platform/media/ParticleSystem.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {

// Leaves player_ empty on purpose: the copy makes its own from these settings, so stopping one
// object does not stop the other.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other), duration_(other.duration_), looping_(other.looping_), playOnAwake_(other.playOnAwake_) {}

ParticlePlayer& ParticleSystem::Player() {
  if (!player_) player_ = std::make_unique<ParticlePlayer>(GetScene().GetRuntime(), duration_, looping_);
  return *player_;
}

void ParticleSystem::Play() { Player().Play(); }

void ParticleSystem::Stop() {
  if (player_) player_->Stop();
}

void ParticleSystem::Awake() {
  if (playOnAwake_) Play();
}

void ParticleSystem::ReadSettings(const json::Json& settings) {
  if (!settings.is_object()) return;
  if (auto it = settings.find("duration"); it != settings.end()) {
    // Zero is refused here although the player itself accepts it; the earlier duration stays.
    if (it->is_number() && it->get<double>() > 0) {
      duration_ = it->get<double>();
    } else {
      Log::Warning("ParticleSystem: 'duration' must be a positive number; kept " + std::to_string(duration_));
    }
  }
  if (auto it = settings.find("looping"); it != settings.end() && it->is_boolean()) looping_ = it->get<bool>();
  if (auto it = settings.find("playOnAwake"); it != settings.end() && it->is_boolean()) playOnAwake_ = it->get<bool>();
}

void ParticleSystem::WriteSettings(json::Json& settings) const {
  settings["duration"] = duration_;
  settings["looping"] = looping_;
  settings["playOnAwake"] = playOnAwake_;
}

void RegisterMediaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Leaves a type already registered under this name in place.
    if (!ComponentTypeRegistry::Has("ParticleSystem")) ComponentTypeRegistry::Register<ParticleSystem>("ParticleSystem");
  });
}

}  // namespace sl
