#pragma once
// The Runtime owns every platform service and advances the whole system one
// frame per Step(). Services register work into fixed phases; nothing that a
// call starts asynchronously completes inside that call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"

namespace sl {

// The fixed frame order. Work registered in a phase runs after all work of the
// phases before it, in (order, registration) order within the phase.
enum class Phase : int {
  Input = 0,
  Procedure,
  Loaders,
  Web,
  Events,
  UI,
  Sound,
  Behaviours,
  Routines,
  Tweens,
  Destroys,
  Count
};

const char* PhaseName(Phase phase);

struct RuntimeOptions {
  std::shared_ptr<MonotonicSource> monotonic;  // null: steady clock
  std::shared_ptr<WallSource> wall;            // null: system clock
  int timeZoneOffsetMinutes = 480;
  double fixedDelta = -1.0;                    // < 0: measured real deltas
};

class Runtime {
 public:
  using Hook = std::function<void()>;

  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs one frame: begins the frame clock, then every phase in order.
  void Step();
  // Steps n frames; with a fixed delta each frame advances the manual source too
  // when `advanceManual` is given.
  void StepFrames(int n);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Registers work to run every frame in `phase`. Lower `order` runs first;
  // equal orders run in registration order. Returns an id for removal.
  int AddHook(Phase phase, Hook hook, std::string name, int order = 0);
  // Removal takes effect at once; a hook removed while its phase runs is skipped.
  void RemoveHook(int id);

  // Runs `fn` once at the start of the given phase of the next step (never in
  // the step that is running when it is called).
  void RunNext(Phase phase, Hook fn, std::string name = "deferred");

  // Services: one instance per type, destroyed in reverse order of creation.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T* raw = &holder->value;
    services_[std::type_index(typeid(T))] = raw;
    serviceOrder_.push_back(std::move(holder));
    return *raw;
  }
  // Registers a service owned elsewhere (it must outlive its registration).
  template <class T>
  void Provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* Find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Logs a fatal error naming the type and throws when the service is missing.
  template <class T>
  T& Get() const {
    T* p = Find<T>();
    if (!p) MissingService(typeid(T).name());
    return *p;
  }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The phase currently running, or Count between steps.
  Phase CurrentPhase() const { return currentPhase_; }

  // Safely runs a callback: an exception is logged with `where` and swallowed.
  static void Guard(const char* where, const std::function<void()>& fn);

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  struct HookEntry {
    int id;
    int order;
    int64_t seq;
    std::string name;
    Hook fn;
    bool removed = false;
  };

  [[noreturn]] static void MissingService(const char* typeName);

  Clock clock_;
  std::vector<std::vector<std::shared_ptr<HookEntry>>> hooks_;
  struct OneShot {
    int64_t frameAdded;
    std::string name;
    Hook fn;
  };
  std::vector<std::vector<OneShot>> oneShots_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<HolderBase>> serviceOrder_;
  int nextHookId_ = 1;
  int64_t nextSeq_ = 0;
  bool quitRequested_ = false;
  Phase currentPhase_ = Phase::Count;
};

}  // namespace sl
