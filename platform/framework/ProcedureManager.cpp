/*
 * Keeps a list of states keyed by type and runs one of them as current, driven by a hook that the
 * constructor puts on the runtime's Procedure phase. The header's templates turn a type into a
 * type_index and a name; Start and Change look that state up before they alter anything, then both
 * finish in Enter. The flags initialized_, leaving_ and shutDown_ decide which calls are accepted
 * at a given moment. Virtual calls on a state go through GuardedCall with a label that names it.
 */
#include "platform/framework/ProcedureManager.h"

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/GuardedCall.h"
#include "platform/framework/TypeName.h"

namespace sl {

std::string ProcedureBase::Name() const { return TypeName(typeid(*this)); }

ProcedureManager::ProcedureManager(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddHook(
      Phase::Procedure, [this] { Update(runtime_.clock().DeltaTime(), runtime_.clock().UnscaledDeltaTime()); },
      "ProcedureManager");
}

// The hook's lambda captures this, so it is removed before anything else goes. Shutdown then runs
// while the members still exist, and returns at once if it was already called.
ProcedureManager::~ProcedureManager() {
  runtime_.RemoveHook(hookId_);
  Shutdown();
}

void ProcedureManager::Insert(std::type_index type, std::unique_ptr<ProcedureBase> procedure) {
  procedure->manager_ = this;
  // Taken before the move empties the pointer. OnInit runs after the entry is stored, so
  // GetProcedure can already find the procedure from inside it.
  ProcedureBase* raw = procedure.get();
  procedures_.push_back(Entry{type, std::move(procedure)});
  if (initialized_ && !shutDown_) {
    detail::GuardedCall([&] { return "OnInit of procedure " + raw->Name(); }, [&] { raw->OnInit(); });
  }
}

ProcedureBase* ProcedureManager::Find(std::type_index type) const {
  for (const auto& e : procedures_) {
    if (e.type == type) return e.procedure.get();
  }
  return nullptr;
}

void ProcedureManager::WarnDuplicate(const ProcedureBase* existing) {
  Log::Warning("Procedure " + existing->Name() + " is already added; the existing one is kept.");
}

void ProcedureManager::Initialize() {
  if (initialized_ || shutDown_) return;
  initialized_ = true;
  for (auto& e : procedures_) {
    ProcedureBase* p = e.procedure.get();
    detail::GuardedCall([&] { return "OnInit of procedure " + p->Name(); }, [&] { p->OnInit(); });
  }
}

bool ProcedureManager::Start(std::type_index type, const std::string& typeName) {
  if (shutDown_) {
    Log::Error(std::string("Cannot start procedure ") + typeName + ": the procedure manager has shut down.");
    return false;
  }
  if (current_) {
    Log::Error(std::string("Cannot start procedure ") + typeName + ": procedure " + current_->Name() +
               " is already running.");
    return false;
  }
  ProcedureBase* next = Find(type);
  if (!next) {
    Log::Error(std::string("Cannot start procedure ") + typeName + ": it was never added.");
    return false;
  }
  // Reached only after the lookup succeeded, so a start with an unknown type initialises nothing.
  // Returns at once when the procedures were initialised earlier.
  Initialize();
  Enter(next);
  return true;
}

bool ProcedureManager::Change(std::type_index type, const std::string& typeName) {
  if (shutDown_ || !current_) {
    Log::Error(std::string("Cannot change to procedure ") + typeName + ": no procedure is running.");
    return false;
  }
  // While OnLeave runs, current_ is still the procedure being left; a nested change would call its
  // OnLeave a second time.
  if (leaving_) {
    Log::Error(std::string("Cannot change to procedure ") + typeName + " while " + current_->Name() + " is leaving.");
    return false;
  }
  ProcedureBase* next = Find(type);
  if (!next) {
    Log::Error(std::string("Cannot change to procedure ") + typeName + ": it was never added.");
    return false;
  }
  ProcedureBase* prev = current_;
  leaving_ = true;
  detail::GuardedCall([&] { return "OnLeave of procedure " + prev->Name(); }, [&] { prev->OnLeave(false); });
  leaving_ = false;
  Enter(next);
  return true;
}

// All three fields are set before OnEnter, so a ChangeState made inside it finds next as the
// current procedure and leaves it properly.
void ProcedureManager::Enter(ProcedureBase* next) {
  current_ = next;
  currentTime_ = 0.0;
  enteredFrame_ = runtime_.clock().FrameCount();
  // An OnEnter may change state again at once; the innermost change wins.
  detail::GuardedCall([&] { return "OnEnter of procedure " + next->Name(); }, [&] { next->OnEnter(); });
}

void ProcedureManager::Update(double elapsed, double realElapsed) {
  if (!current_ || shutDown_) return;
  // Entered during this step (in an earlier phase, or by a handler): its
  // first update belongs to the next step.
  if (enteredFrame_ >= runtime_.clock().FrameCount()) return;
  ProcedureBase* p = current_;
  // Added before the call, so CurrentProcedureTime read inside OnUpdate already includes this
  // step.
  currentTime_ += elapsed;
  detail::GuardedCall([&] { return "OnUpdate of procedure " + p->Name(); }, [&] { p->OnUpdate(elapsed, realElapsed); });
}

void ProcedureManager::Shutdown() {
  if (shutDown_) return;
  if (current_) {
    ProcedureBase* p = current_;
    leaving_ = true;
    detail::GuardedCall([&] { return "OnLeave of procedure " + p->Name(); }, [&] { p->OnLeave(true); });
    leaving_ = false;
  }
  // Set after OnLeave, which can still see the current procedure, and before OnDestroy, from which
  // Start and Change are therefore refused.
  shutDown_ = true;
  current_ = nullptr;
  currentTime_ = 0.0;
  // OnDestroy pairs with OnInit: procedures that were added but never initialised are freed
  // without it.
  if (initialized_) {
    for (auto& e : procedures_) {
      ProcedureBase* p = e.procedure.get();
      detail::GuardedCall([&] { return "OnDestroy of procedure " + p->Name(); }, [&] { p->OnDestroy(); });
    }
  }
  procedures_.clear();
}

}  // namespace sl
