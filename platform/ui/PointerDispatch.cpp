/*
 * Finds the object that takes a pointer event and calls its handlers. The search climbs the
 * parents until an object has a live component that handles the kind; Execute then delivers to the
 * one object it is given, without climbing. Both use the tests IsLive and Handles, so they agree
 * unless state changes in between. Nothing is kept here; what the handlers share travels in the
 * event data.
 */
#include "platform/ui/PointerDispatch.h"

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sl {

const char* PointerEventKindName(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return "PointerDown";
    case PointerEventKind::Up: return "PointerUp";
    case PointerEventKind::Click: return "PointerClick";
    case PointerEventKind::BeginDrag: return "BeginDrag";
    case PointerEventKind::Drag: return "Drag";
    case PointerEventKind::EndDrag: return "EndDrag";
  }
  return "?";
}

namespace {

bool Implements(const Component& c, PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return dynamic_cast<const IPointerDownHandler*>(&c) != nullptr;
    case PointerEventKind::Up: return dynamic_cast<const IPointerUpHandler*>(&c) != nullptr;
    case PointerEventKind::Click: return dynamic_cast<const IPointerClickHandler*>(&c) != nullptr;
    case PointerEventKind::BeginDrag: return dynamic_cast<const IBeginDragHandler*>(&c) != nullptr;
    case PointerEventKind::Drag: return dynamic_cast<const IDragHandler*>(&c) != nullptr;
    case PointerEventKind::EndDrag: return dynamic_cast<const IEndDragHandler*>(&c) != nullptr;
  }
  return false;
}

}  // namespace

bool PointerDispatch::IsLive(const Component& c) {
  if (c.IsDestroyed() || !c.Owner().ActiveInHierarchy()) return false;
  // A component that isn't a Behaviour has no enabled switch to ask, so an active object is enough
  // for it.
  if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
  return true;
}

bool PointerDispatch::Handles(const Component& c, PointerEventKind kind) {
  if (!Implements(c, kind)) return false;
  // The handler interfaces derive virtually from IUIEventHandler, so a component with several of
  // them still has one such base. With separate bases this cast would be ambiguous and give null.
  auto* h = dynamic_cast<const IUIEventHandler*>(&c);
  return h && h->WantsPointerEvent(kind);
}

bool PointerDispatch::ObjectHandles(const GameObject& object, PointerEventKind kind) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
  for (Component* c : object.Components()) {
    if (IsLive(*c) && Handles(*c, kind)) return true;
  }
  return false;
}

GameObject* PointerDispatch::FindHandler(GameObject* from, PointerEventKind kind) {
  for (GameObject* o = from; o; o = o->Parent()) {
    if (ObjectHandles(*o, kind)) return o;
  }
  return nullptr;
}

GameObject* PointerDispatch::FindHandlerAbove(GameObject* from, PointerEventKind kind) {
  return from ? FindHandler(from->Parent(), kind) : nullptr;
}

bool PointerDispatch::Call(Component& c, PointerEventKind kind, PointerEventData& e) {
  // Set inside the guarded lambda just before the handler runs, so true means the handler was
  // reached, not that it finished.
  bool called = false;
  // Built before the handler runs, so the label gives the object's path as it was before the
  // handler could rename or move it.
  std::string where = std::string(PointerEventKindName(kind)) + " handler on '" + c.Owner().Path() + "'";
  Runtime::Guard(where.c_str(), [&] {
    switch (kind) {
      case PointerEventKind::Down:
        if (auto* h = dynamic_cast<IPointerDownHandler*>(&c)) { called = true; h->OnPointerDown(e); }
        break;
      case PointerEventKind::Up:
        if (auto* h = dynamic_cast<IPointerUpHandler*>(&c)) { called = true; h->OnPointerUp(e); }
        break;
      case PointerEventKind::Click:
        if (auto* h = dynamic_cast<IPointerClickHandler*>(&c)) { called = true; h->OnPointerClick(e); }
        break;
      case PointerEventKind::BeginDrag:
        if (auto* h = dynamic_cast<IBeginDragHandler*>(&c)) { called = true; h->OnBeginDrag(e); }
        break;
      case PointerEventKind::Drag:
        if (auto* h = dynamic_cast<IDragHandler*>(&c)) { called = true; h->OnDrag(e); }
        break;
      case PointerEventKind::EndDrag:
        if (auto* h = dynamic_cast<IEndDragHandler*>(&c)) { called = true; h->OnEndDrag(e); }
        break;
    }
  });
  return called;
}

bool PointerDispatch::Execute(GameObject* target, PointerEventKind kind, PointerEventData& e) {
  if (!target || target->IsDestroyed()) return false;
  // Handlers may add or remove components: work on a copy and re-check each.
  std::vector<Component*> components = target->Components();
  bool any = false;
  for (Component* c : components) {
    // Tested right before each call, so a component that an earlier handler disabled is skipped.
    // Components added meanwhile aren't in the copy and miss this event.
    if (!IsLive(*c) || !Handles(*c, kind)) continue;
    // Call stands left of the || so that it runs for each component; the other way round, delivery
    // would stop after the first success.
    any = Call(*c, kind, e) || any;
  }
  return any;
}

}  // namespace sl
