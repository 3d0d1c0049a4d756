#pragma once
// Base of every event that travels through the event pool, and the one way
// event types get their ids.
//
// Ids come from a process-wide counter, handed out the first time a type asks
// for its id, so they are distinct among event types within one run. They are
// never stored or sent anywhere, so their values may differ between runs.
#include <atomic>

namespace sl {

class GameEventArgs {
 public:
  virtual ~GameEventArgs() = default;
  virtual int Id() const = 0;
  // Resets the payload for reuse; events that keep no pooled state leave it empty.
  virtual void Clear() {}
  // Who fired the event (set by the pool, null when the sender gave none).
  const void* Sender() const { return sender_; }

 private:
  friend class EventPool;
  const void* sender_ = nullptr;
};

namespace detail {
int NextEventId();
}  // namespace detail

// The id of event type T for this run.
template <class T>
int EventIdOf() {
  static const int id = detail::NextEventId();
  return id;
}

// Convenience base: `struct MyEventArgs : sl::GameEvent<MyEventArgs> { ... };`
template <class Derived>
class GameEvent : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<Derived>(); }
  int Id() const override { return EventId(); }
};

}  // namespace sl
