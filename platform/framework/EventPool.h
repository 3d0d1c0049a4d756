#pragma once
// The event pool: events are queued by Fire (from any thread) and delivered
// in Phase::Events of the next step, first in, first out, on the main thread.
//
// A handler is known by (event id, owner, tag); the same identity cannot be
// subscribed twice. Each event goes to the handlers subscribed when its own
// delivery starts: a handler unsubscribed by an earlier handler of the same
// event is skipped, one subscribed meanwhile waits for the next event. Events
// fired while the queue is being delivered wait for the next step.
//
// Subscribe, Unsubscribe, Count and FireNow are main-thread calls; only Fire
// may be called from other threads.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/framework/GameEventArgs.h"

namespace sl {

class Runtime;

class EventPool {
 public:
  using Handler = std::function<void(const GameEventArgs&)>;

  explicit EventPool(Runtime& runtime);
  ~EventPool();
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // Returns false (and logs a warning) for a duplicate identity or an empty handler.
  bool Subscribe(int id, const void* owner, Handler handler, int tag = 0);
  // Returns false (and logs a warning) when no such handler is subscribed.
  bool Unsubscribe(int id, const void* owner, int tag = 0);
  // Removes every handler of `owner`, for any id; returns how many.
  int UnsubscribeOwner(const void* owner);
  bool Check(int id, const void* owner, int tag = 0) const;
  // Handlers subscribed to `id` now.
  int Count(int id) const;

  // Queues the event; it is delivered at the next Phase::Events, never inside
  // this call. Thread-safe. A null event is logged and dropped.
  void Fire(std::shared_ptr<GameEventArgs> e, const void* sender = nullptr);
  template <class T, class... Args>
  void Fire(const void* sender, Args&&... args) {
    Fire(std::make_shared<T>(std::forward<Args>(args)...), sender);
  }

  // Delivers at once, inside the call, to the handlers subscribed now. Meant
  // for tools and tests; game code posts with Fire and never relies on this.
  void FireNow(std::shared_ptr<GameEventArgs> e, const void* sender = nullptr);

  // Events waiting for delivery (thread-safe).
  size_t QueuedCount() const;

  // Runs one delivery pass over the events queued before the pass began.
  // Called by the Phase::Events hook; public so a pool can be driven alone.
  void Deliver();

 private:
  struct Subscription {
    const void* owner;
    int tag;
    Handler handler;
    bool active = true;
  };
  // Subscriptions live behind pointers so a handler may subscribe (growing
  // the list) while it runs. While a list is being dispatched, removal only
  // marks entries; they are erased once no dispatch of that list is running.
  struct HandlerList {
    std::vector<std::unique_ptr<Subscription>> subs;
    int dispatching = 0;
    bool hasRemoved = false;
  };

  Subscription* FindActive(int id, const void* owner, int tag) const;
  void Remove(HandlerList& list, size_t index);
  void Compact(int id);
  void Dispatch(const std::shared_ptr<GameEventArgs>& e);

  Runtime& runtime_;
  int hookId_ = 0;
  std::unordered_map<int, HandlerList> handlers_;
  mutable std::mutex queueMutex_;
  std::deque<std::shared_ptr<GameEventArgs>> queue_;
};

}  // namespace sl
