#pragma once
// A list of listeners that a widget calls when something happens to it
// (a click, a new value). Listeners are added in code; they are not copied
// when a widget is copied from a template, because they usually point at the
// objects of the instance that added them.
//
// Invoke calls every listener that was there when it started, in the order
// they were added, each guarded: a listener that throws is logged and the
// others still run. A listener removed while the list runs is skipped; one
// added while it runs waits for the next Invoke.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"

namespace sl {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  // A copy starts without listeners (see above).
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  // Returns an id for RemoveListener; an empty function is not added (0).
  int AddListener(Listener fn) {
    if (!fn) return 0;
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), false});
    entries_.push_back(entry);
    return entry->id;
  }
  bool RemoveListener(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    // Copies, since a listener may destroy the widget that owns this list.
    auto snapshot = entries_;
    const std::string where = where_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      Runtime::Guard(where.c_str(), [&] { e->fn(args...); });
    }
  }

  // Names the event in the log line of a listener that throws.
  void SetWhere(std::string where) { where_ = std::move(where); }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
  std::string where_ = "UI event listener";
};

}  // namespace sl
