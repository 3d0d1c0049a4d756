#pragma once
// The procedure state machine: every procedure is added once, initialised
// together, and exactly one is current after StartProcedure.
//
// A change of procedure is synchronous: the current one leaves, then the new
// one enters, inside the ChangeState call. The new procedure's OnUpdate first
// runs in Phase::Procedure of the step after the change, never in the step in
// which it was entered. Shutdown leaves the current procedure with
// isShutdown true and then destroys every procedure in order of adding.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/framework/ProcedureBase.h"
#include "platform/framework/TypeName.h"

namespace sl {

class Runtime;

class ProcedureManager {
 public:
  explicit ProcedureManager(Runtime& runtime);
  ~ProcedureManager();
  ProcedureManager(const ProcedureManager&) = delete;
  ProcedureManager& operator=(const ProcedureManager&) = delete;

  // One procedure per type; a second of the same type is refused with a
  // warning and the first returned. Added after Initialize, it is
  // initialised at once.
  template <class T, class... Args>
  T& AddProcedure(Args&&... args) {
    static_assert(std::is_base_of_v<ProcedureBase, T>, "procedures derive from sl::ProcedureBase");
    if (T* existing = GetProcedure<T>()) {
      WarnDuplicate(existing);
      return *existing;
    }
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Insert(std::type_index(typeid(T)), std::move(owned));
    return *raw;
  }

  // Runs OnInit of every procedure not yet initialised, in order of adding.
  void Initialize();

  // Initialises when needed and enters T. Refused (logged) when a procedure
  // is already running or T was never added.
  template <class T>
  bool StartProcedure() {
    return Start(std::type_index(typeid(T)), TypeNameOf<T>());
  }
  // Leaves the current procedure and enters T. Refused (logged) before start,
  // after shutdown, from inside an OnLeave, or when T was never added.
  template <class T>
  bool ChangeState() {
    return Change(std::type_index(typeid(T)), TypeNameOf<T>());
  }

  template <class T>
  T* GetProcedure() const {
    return static_cast<T*>(Find(std::type_index(typeid(T))));
  }
  template <class T>
  bool HasProcedure() const {
    return GetProcedure<T>() != nullptr;
  }

  ProcedureBase* CurrentProcedure() const { return current_; }
  // Scaled seconds the current procedure has been updated for since it entered.
  double CurrentProcedureTime() const { return currentTime_; }
  size_t ProcedureCount() const { return procedures_.size(); }
  bool IsShutDown() const { return shutDown_; }

  void Shutdown();

  // The per-step update of the current procedure, run by the Phase::Procedure
  // hook; public so a manager can be driven alone.
  void Update(double elapsed, double realElapsed);

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<ProcedureBase> procedure;
  };

  void Insert(std::type_index type, std::unique_ptr<ProcedureBase> procedure);
  ProcedureBase* Find(std::type_index type) const;
  bool Start(std::type_index type, const std::string& typeName);
  bool Change(std::type_index type, const std::string& typeName);
  void Enter(ProcedureBase* next);
  static void WarnDuplicate(const ProcedureBase* existing);

  Runtime& runtime_;
  int hookId_ = 0;
  std::vector<Entry> procedures_;
  ProcedureBase* current_ = nullptr;
  double currentTime_ = 0.0;
  long long enteredFrame_ = -1;
  bool initialized_ = false;
  bool leaving_ = false;
  bool shutDown_ = false;
};

template <class T>
void ProcedureBase::ChangeState() {
  if (manager_) manager_->ChangeState<T>();
}

}  // namespace sl
