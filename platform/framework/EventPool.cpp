/*
 * Keeps handler lists by event id and passes each event to the matching list. Fire only appends to
 * a mutex-guarded queue, which Deliver empties from the Phase::Events hook, while FireNow goes
 * straight to Dispatch. The handler lists have no lock of their own. Because handlers may change
 * the lists while they run, removal has two steps: Remove marks or erases an entry, and Compact
 * cleans up once no dispatch of that id is running.
 */
#include "platform/framework/EventPool.h"

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/TypeName.h"

namespace sl {

namespace detail {
int NextEventId() {
  // Atomic because event types may ask for their first id on different threads, now that Fire can
  // be called from any of them.
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}
}  // namespace detail

EventPool::EventPool(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddHook(
      Phase::Events, [this] { Deliver(); }, "EventPool");
}

// The hook captures `this`, so it must not outlive the pool.
EventPool::~EventPool() { runtime_.RemoveHook(hookId_); }

bool EventPool::Subscribe(int id, const void* owner, Handler handler, int tag) {
  if (!handler) {
    Log::Warning("Event handler for event " + std::to_string(id) + " is empty; not subscribed.");
    return false;
  }
  if (FindActive(id, owner, tag)) {
    Log::Warning("Event handler for event " + std::to_string(id) + " is already subscribed by this owner; ignored.");
    return false;
  }
  auto sub = std::make_unique<Subscription>();
  sub->owner = owner;
  sub->tag = tag;
  sub->handler = std::move(handler);
  handlers_[id].subs.push_back(std::move(sub));
  return true;
}

EventPool::Subscription* EventPool::FindActive(int id, const void* owner, int tag) const {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return nullptr;
  for (const auto& s : it->second.subs) {
    // Inactive entries are passed over, so a handler that unsubscribes during its own dispatch can
    // subscribe again at once under the same identity.
    if (s->active && s->owner == owner && s->tag == tag) return s.get();
  }
  return nullptr;
}

void EventPool::Remove(HandlerList& list, size_t index) {
  // Erasing during a dispatch would shift the indices that Dispatch walks. With A, B and C
  // subscribed and A removing B, `count` stays 3, so index 2 must still be C.
  if (list.dispatching > 0) {
    list.subs[index]->active = false;
    list.hasRemoved = true;
  } else {
    list.subs.erase(list.subs.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void EventPool::Compact(int id) {
  auto it = handlers_.find(id);
  // In a nested dispatch of the same id the inner call stops here, since the counter is still 1;
  // the outermost one does the clean-up.
  if (it == handlers_.end() || it->second.dispatching > 0) return;
  HandlerList& list = it->second;
  if (list.hasRemoved) {
    std::erase_if(list.subs, [](const std::unique_ptr<Subscription>& s) { return !s->active; });
    list.hasRemoved = false;
  }
  // Dropping an empty list invalidates references to it, so callers must not touch the list after
  // Compact.
  if (list.subs.empty()) handlers_.erase(it);
}

bool EventPool::Unsubscribe(int id, const void* owner, int tag) {
  auto it = handlers_.find(id);
  if (it != handlers_.end()) {
    auto& subs = it->second.subs;
    for (size_t i = 0; i < subs.size(); ++i) {
      if (subs[i]->active && subs[i]->owner == owner && subs[i]->tag == tag) {
        Remove(it->second, i);
        Compact(id);
        return true;
      }
    }
  }
  Log::Warning("Event handler for event " + std::to_string(id) +
               " is not subscribed by this owner; nothing to remove.");
  return false;
}

int EventPool::UnsubscribeOwner(const void* owner) {
  int removed = 0;
  std::vector<int> touched;
  for (auto& [id, list] : handlers_) {
    // Goes backwards because Remove may erase the entry at `i`; only entries already visited move.
    for (size_t i = list.subs.size(); i-- > 0;) {
      if (list.subs[i]->active && list.subs[i]->owner == owner) {
        Remove(list, i);
        ++removed;
        touched.push_back(id);
      }
    }
  }
  // Compact may erase a map entry, which would break the loop over `handlers_`, so it waits until
  // here. An id listed twice does no harm: the second call finds nothing left to do.
  for (int id : touched) Compact(id);
  return removed;
}

bool EventPool::Check(int id, const void* owner, int tag) const { return FindActive(id, owner, tag) != nullptr; }

int EventPool::Count(int id) const {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return 0;
  int n = 0;
  for (const auto& s : it->second.subs) n += s->active ? 1 : 0;
  return n;
}

void EventPool::Fire(std::shared_ptr<GameEventArgs> e, const void* sender) {
  if (!e) {
    Log::Error("A null event was fired; dropped.");
    return;
  }
  // Set before the event is queued, so the mutex also makes the sender visible to the delivering
  // thread.
  e->sender_ = sender;
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(e));
}

void EventPool::FireNow(std::shared_ptr<GameEventArgs> e, const void* sender) {
  if (!e) {
    Log::Error("A null event was fired; dropped.");
    return;
  }
  e->sender_ = sender;
  Dispatch(e);
}

size_t EventPool::QueuedCount() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return queue_.size();
}

void EventPool::Deliver() {
  std::deque<std::shared_ptr<GameEventArgs>> batch;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Swapping the queue out lets handlers run without the lock. A handler can therefore call Fire
    // without deadlocking, and its event lands in the now empty `queue_`, not in this batch.
    batch.swap(queue_);
  }
  for (auto& e : batch) Dispatch(e);
}

void EventPool::Dispatch(const std::shared_ptr<GameEventArgs>& e) {
  const GameEventArgs& ev = *e;
  int id = ev.Id();
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return;
  // Elements of an unordered_map keep their address when others are added,
  // so the list stays valid while handlers subscribe to other ids.
  HandlerList& list = it->second;
  // Handlers subscribed from here on are appended past `count` and wait for
  // the next event; ones unsubscribed meanwhile are marked inactive.
  const size_t count = list.subs.size();
  ++list.dispatching;
  for (size_t i = 0; i < count; ++i) {
    // The pointer survives growth of `subs`, which moves only the unique_ptrs and not the
    // subscriptions they own.
    Subscription* sub = list.subs[i].get();
    if (!sub->active) continue;
    // Catching per handler lets the remaining ones run and makes sure `dispatching` is lowered
    // again; a count left raised would block Compact for this id.
    try {
      sub->handler(ev);
    } catch (const std::exception& ex) {
      Log::Error("Exception in handler of event " + std::to_string(id) + " (" + TypeName(typeid(ev)) +
                 "): " + ex.what());
    } catch (...) {
      Log::Error("Unknown exception in handler of event " + std::to_string(id) + " (" + TypeName(typeid(ev)) + ")");
    }
  }
  --list.dispatching;
  Compact(id);
}

}  // namespace sl
