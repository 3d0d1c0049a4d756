/*
 * Keeps one light effect under a parent and plays its first particle system again on a repeating
 * timer. Install and Remove both drop the instance, the particle reference and the task together,
 * so the timer is not left serving an earlier effect.
 */
#include "game/mainscreen/AddEffect.h"

#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "platform/core/Log.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

void AddEffect::OnDestroy() { CancelReplay(); }

void AddEffect::CancelReplay() {
  // An empty id means that no task is running. Clearing it below makes a second call harmless, as
  // when OnDestroy follows Remove.
  if (efftaskid.empty()) return;
  if (auto* tasks = MainGame::Task()) tasks->Delete(efftaskid);
  efftaskid.clear();
}

void AddEffect::Install(sl::GameObject* effectTemplate, sl::GameObject* parent) {
  if (!effectTemplate) {
    sl::Log::Warning("AddEffect: no light effect to install.");
    return;
  }
  if (sl::GameObject* old = effgo.Get()) GetScene().Destroy(old);
  effgo.Reset();
  particle.Reset();
  sl::GameObject* instance = GetScene().Instantiate(effectTemplate, parent);
  CancelReplay();
  if (!instance) return;
  effgo = instance;
  auto systems = instance->GetComponentsInChildren<sl::ParticleSystem>(true);
  if (!systems.empty()) particle = systems.front();
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Warning("AddEffect: no task scheduler; the light effect is not replayed.");
    return;
  }
  // The task holds a weak reference, so a tick after the particle system is destroyed, or for an
  // effect without one, does nothing.
  sl::WeakRef<sl::ParticleSystem> target = particle;
  efftaskid = tasks->AddTimeTask(
      kReplayInterval,
      [target] {
        if (sl::ParticleSystem* p = target.Get()) p->Play();
      },
      0);
}

void AddEffect::Remove() {
  if (sl::GameObject* old = effgo.Get()) GetScene().Destroy(old);
  effgo.Reset();
  particle.Reset();
  CancelReplay();
}

}  // namespace game
