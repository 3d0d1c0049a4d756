/*
 * Drives frames: Step begins the clock's frame, then goes through the phases in enum order,
 * running a phase's due one-shots before its hooks. AddHook keeps each phase's list sorted, so
 * Step only has to walk it. Both kinds of work go through Guard, so an exception in one callback
 * is logged and the rest of the frame still runs. Nothing here takes a lock.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"

namespace sl {

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Input: return "Input";
    case Phase::Procedure: return "Procedure";
    case Phase::Loaders: return "Loaders";
    case Phase::Web: return "Web";
    case Phase::Events: return "Events";
    case Phase::UI: return "UI";
    case Phase::Sound: return "Sound";
    case Phase::Behaviours: return "Behaviours";
    case Phase::Routines: return "Routines";
    case Phase::Tweens: return "Tweens";
    case Phase::Destroys: return "Destroys";
    case Phase::Count: break;
  }
  return "None";
}

Runtime::Runtime(RuntimeOptions options)
    : clock_(options.monotonic ? options.monotonic : std::make_shared<SteadyMonotonicSource>(),
             options.wall ? options.wall : std::make_shared<SystemWallSource>()),
      hooks_(static_cast<size_t>(Phase::Count)),
      oneShots_(static_cast<size_t>(Phase::Count)) {
  clock_.SetTimeZoneOffsetMinutes(options.timeZoneOffsetMinutes);
  clock_.SetFixedDelta(options.fixedDelta);
}

Runtime::~Runtime() {
  // Services go in reverse order of creation, so later services may rely on
  // earlier ones until they are gone.
  while (!serviceOrder_.empty()) {
    serviceOrder_.pop_back();
  }
  services_.clear();
}

void Runtime::Guard(const char* where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + where + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + where);
  }
}

void Runtime::Step() {
  clock_.BeginFrame();
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
    currentPhase_ = static_cast<Phase>(p);
    if (!oneShots_[p].empty()) {
      // The list is split before any callback runs. An entry queued during this frame carries the
      // current FrameCount and waits; one with a lower count is due.
      std::vector<OneShot> due;
      std::vector<OneShot> later;
      for (auto& s : oneShots_[p]) {
        (s.frameAdded < clock_.FrameCount() ? due : later).push_back(std::move(s));
      }
      // Stored back before the callbacks run, so a RunNext made by one of them appends to the live
      // list and is not overwritten.
      oneShots_[p] = std::move(later);
      for (auto& s : due) Guard(s.name.c_str(), s.fn);
    }
    // Copy so hooks may add or remove hooks while the phase runs.
    auto entries = hooks_[p];
    // The copied pointers keep an entry alive even when its own callback removes it. A hook added
    // to this phase meanwhile waits for the next step; one added to a later phase still runs in
    // this step.
    for (auto& e : entries) {
      if (e->removed) continue;
      Guard(e->name.c_str(), e->fn);
    }
  }
  currentPhase_ = Phase::Count;
}

void Runtime::StepFrames(int n) {
  for (int i = 0; i < n; ++i) Step();
}

int Runtime::AddHook(Phase phase, Hook hook, std::string name, int order) {
  auto entry = std::make_shared<HookEntry>();
  entry->id = nextHookId_++;
  entry->order = order;
  entry->seq = nextSeq_++;
  entry->name = std::move(name);
  entry->fn = std::move(hook);
  auto& list = hooks_[static_cast<size_t>(phase)];
  // seq grows with each registration, so a new entry lands after those of equal order: with orders
  // 0, 0, 5 a new 0 goes to position 2.
  auto pos = std::upper_bound(list.begin(), list.end(), entry,
                              [](const std::shared_ptr<HookEntry>& a, const std::shared_ptr<HookEntry>& b) {
                                if (a->order != b->order) return a->order < b->order;
                                return a->seq < b->seq;
                              });
  list.insert(pos, entry);
  return entry->id;
}

void Runtime::RemoveHook(int id) {
  for (auto& list : hooks_) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        // Erasing changes only the live list; the flag set above is what reaches a copy that Step
        // is walking.
        list.erase(it);
        return;
      }
    }
  }
}

void Runtime::RunNext(Phase phase, Hook fn, std::string name) {
  oneShots_[static_cast<size_t>(phase)].push_back(OneShot{clock_.FrameCount(), std::move(name), std::move(fn)});
}

void Runtime::MissingService(const char* typeName) {
  std::string msg = std::string("Missing platform service: ") + typeName;
  Log::Fatal(msg);
  throw std::runtime_error(msg);
}

}  // namespace sl
