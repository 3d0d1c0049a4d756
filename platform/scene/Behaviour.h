#pragma once
// A component with a life: it is told when it wakes, is enabled and disabled,
// starts, updates every frame and is destroyed, and it can run routines.
//
// Order of the calls:
//   Awake      once, when it is added to an object that is active in the
//              hierarchy, or when its object first becomes so;
//   OnEnable   whenever it becomes enabled while its object is active in the
//              hierarchy (right after Awake the first time);
//   Start      once, in the Behaviours phase, before its first Update;
//   Update     every frame in the Behaviours phase while enabled and active,
//              behaviours in the order they were created;
//   LateUpdate after every Update of that frame;
//   OnDisable  when it stops being enabled and active;
//   OnDestroy  in the Destroys phase, when it or its object goes, if it ever
//              woke.
// Each call is guarded: an exception is logged and the frame goes on.
#include <cstddef>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace sl {

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and its OnEnable has run.
  bool IsActiveAndEnabled() const { return enabledActive_; }

  // Runs the routine's first part now and the rest in later frames. Refused
  // (with a warning, an empty handle, and the routine discarded) while the
  // object is not active in the hierarchy or is destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  // Stopping a routine that is running right now takes effect at its next wait.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;

  static constexpr size_t kNotRegistered = static_cast<size_t>(-1);

  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledActive_ = false;
  bool started_ = false;
  bool tornDown_ = false;
  Scene* scene_ = nullptr;         // set when registered for updates
  size_t updateIndex_ = kNotRegistered;
  size_t routineCount_ = 0;
};

}  // namespace sl
