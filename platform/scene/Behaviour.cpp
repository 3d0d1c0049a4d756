#include "platform/scene/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace sl {

// A copy starts a life of its own: it keeps the enabled flag, nothing else.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() {
  if (scene_) {
    if (routineCount_ > 0) scene_->StopAllRoutines(this);
    scene_->Unregister(this);
  }
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  if (scene_) {
    scene_->SetBehaviourEnabled(this, enabled);
  } else {
    enabled_ = enabled;
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
  if (!scene_) {
    // Only behaviours added to a dying object are never registered.
    Log::Warning("Routine '" + (name.empty() ? std::string("routine") : name) +
                 "' not started: its behaviour is on a destroyed object");
    return {};
  }
  return scene_->StartRoutineFor(this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (scene_) scene_->StopRoutineOf(this, handle);
}

void Behaviour::StopAllRoutines() {
  if (scene_ && routineCount_ > 0) scene_->StopAllRoutines(this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return scene_ && scene_->IsRoutineRunning(handle); }

}  // namespace sl
