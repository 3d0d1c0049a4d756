#pragma once
// Base of every procedure, a state of the ProcedureManager's state machine.
#include <string>

namespace sl {

class ProcedureManager;

class ProcedureBase {
 public:
  ProcedureBase() = default;
  virtual ~ProcedureBase() = default;
  ProcedureBase(const ProcedureBase&) = delete;
  ProcedureBase& operator=(const ProcedureBase&) = delete;

  // Once, when the manager initialises its procedures.
  virtual void OnInit() {}
  // Each time the procedure becomes the current one.
  virtual void OnEnter() {}
  // Every step in Phase::Procedure while current, from the step after entering.
  virtual void OnUpdate(double elapsed, double realElapsed) {}
  // When another procedure takes over (false) or the manager shuts down (true).
  virtual void OnLeave(bool isShutdown) {}
  // Once, when the manager shuts down.
  virtual void OnDestroy() {}

  // The manager that holds this procedure (null before it is added).
  ProcedureManager* Manager() const { return manager_; }
  // The class name, for log lines.
  std::string Name() const;

 protected:
  // Leaves this procedure and enters T at once (defined in ProcedureManager.h).
  template <class T>
  void ChangeState();

 private:
  friend class ProcedureManager;
  ProcedureManager* manager_ = nullptr;
};

}  // namespace sl
