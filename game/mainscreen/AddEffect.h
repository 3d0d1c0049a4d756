#pragma once
// The light-effect holder on the main scene (under "LightCanvas"): at most
// one light-effect instance, replayed every 12 s by one timer task.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameObject;
class ParticleSystem;
}  // namespace sl

namespace game {

class AddEffect : public sl::Cloneable<AddEffect, sl::Behaviour> {
 public:
  static constexpr float kReplayInterval = 12.f;

  AddEffect() = default;
  // A copy holds no effect of its own.
  AddEffect(const AddEffect& other) : Cloneable(other) {}
  // The replay must not outlive the holder.
  void OnDestroy() override;

  // Replaces the current instance with a copy of `effectTemplate` under
  // `parent` and restarts the replay timer for it.
  void Install(sl::GameObject* effectTemplate, sl::GameObject* parent);
  // Destroys the current instance and ends its replay.
  void Remove();

  sl::GameObject* Effgo() const { return effgo.Get(); }
  const std::string& EffTaskId() const { return efftaskid; }
  sl::ParticleSystem* Particle() const { return particle.Get(); }

 private:
  void CancelReplay();
  sl::WeakRef<sl::GameObject> effgo;
  std::string efftaskid;
  sl::WeakRef<sl::ParticleSystem> particle;
};

}  // namespace game
