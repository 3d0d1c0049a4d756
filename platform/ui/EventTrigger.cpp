/*
 * Keeps a list of callbacks by event kind and runs those that match an incoming pointer event.
 * WantsPointerEvent answers from the same list, so adding or removing entries changes at once
 * which events the trigger takes. Entries are shared pointers: Run works on a copy of the list,
 * and the removed flag tells it about entries taken out while it runs.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"

namespace sl {

const char* EventTriggerTypeName(EventTriggerType type) {
  switch (type) {
    case EventTriggerType::PointerClick: return "PointerClick";
    case EventTriggerType::PointerDown: return "PointerDown";
    case EventTriggerType::PointerUp: return "PointerUp";
    case EventTriggerType::BeginDrag: return "BeginDrag";
    case EventTriggerType::Drag: return "Drag";
    case EventTriggerType::EndDrag: return "EndDrag";
  }
  return "?";
}

namespace {
EventTriggerType TypeOf(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return EventTriggerType::PointerDown;
    case PointerEventKind::Up: return EventTriggerType::PointerUp;
    case PointerEventKind::Click: return EventTriggerType::PointerClick;
    case PointerEventKind::BeginDrag: return EventTriggerType::BeginDrag;
    case PointerEventKind::Drag: return EventTriggerType::Drag;
    case PointerEventKind::EndDrag: return EventTriggerType::EndDrag;
  }
  return EventTriggerType::PointerClick;
}
}  // namespace

int EventTrigger::AddEntry(EventTriggerType type, Callback callback) {
  // Ids start at 1, so 0 can stand for a refused callback.
  if (!callback) return 0;
  auto e = std::make_shared<Entry>();
  e->id = nextId_++;
  e->type = type;
  e->callback = std::move(callback);
  entries_.push_back(std::move(e));
  return entries_.back()->id;
}

bool EventTrigger::RemoveEntry(int id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->removed = true;
      // Erasing alone would not stop a Run under way, whose snapshot still holds the entry; the
      // flag set above does.
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

int EventTrigger::RemoveEntries(EventTriggerType type) {
  int n = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if ((*it)->type == type) {
      (*it)->removed = true;
      // Erasing invalidates the iterator, so the loop goes on from the one returned.
      it = entries_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

void EventTrigger::Clear() {
  for (auto& e : entries_) e->removed = true;
  entries_.clear();
}

size_t EventTrigger::EntryCount(EventTriggerType type) const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->type == type ? 1 : 0;
  return n;
}

bool EventTrigger::WantsPointerEvent(PointerEventKind kind) const { return EntryCount(TypeOf(kind)) > 0; }

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
  // A callback may clear or add entries, or destroy the object: run the
  // entries that were there, skipping those removed meanwhile.
  auto snapshot = entries_;
  // Built before the first callback, because Owner() may be gone after one. The loop below uses
  // locals and arguments alone, not the trigger's members.
  const std::string where = std::string(EventTriggerTypeName(type)) + " entry of the event trigger on '" + Owner().Path() + "'";
  for (const auto& entry : snapshot) {
    if (entry->removed || entry->type != type) continue;
    Runtime::Guard(where.c_str(), [&] { entry->callback(e); });
  }
}

}  // namespace sl
