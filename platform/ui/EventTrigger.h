#pragma once
// Pointer callbacks attached to an object in code, by event kind. Entries add
// up: each AddEntry appends one more, and one event runs every entry of its
// kind in the order they were added. An event trigger takes only the kinds it
// has entries for, so a trigger with click entries alone does not stop a drag
// from reaching the scroll list above it. A disabled trigger takes nothing.
// Entries are callbacks of the instance that added them and are not copied
// with the object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

enum class EventTriggerType { PointerClick = 0, PointerDown, PointerUp, BeginDrag, Drag, EndDrag };
const char* EventTriggerTypeName(EventTriggerType type);

class EventTrigger : public Cloneable<EventTrigger, Behaviour>,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;

  EventTrigger() = default;
  EventTrigger(const EventTrigger& other) : Cloneable<EventTrigger, Behaviour>(other) {}

  // Appends an entry; returns its id (0, and nothing added, for an empty
  // callback).
  int AddEntry(EventTriggerType type, Callback callback);
  bool RemoveEntry(int id);
  // Removes every entry of one kind; returns how many went.
  int RemoveEntries(EventTriggerType type);
  // Removes every entry.
  void Clear();
  size_t EntryCount() const { return entries_.size(); }
  size_t EntryCount(EventTriggerType type) const;

  bool WantsPointerEvent(PointerEventKind kind) const override;

  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

  std::string TypeName() const override { return RegisteredTypeName(*this, "EventTrigger"); }

 private:
  struct Entry {
    int id;
    EventTriggerType type;
    Callback callback;
    bool removed = false;
  };
  void Run(EventTriggerType type, PointerEventData& e);

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace sl
