#pragma once
// Pointer events as the input service hands them to widgets, and the
// interfaces a component implements to receive them.
//
// An event goes to one object: the nearest object, from the one hit upwards,
// that has an enabled component wanting that kind of event. Every such
// component on that object receives it, in component order.
#include <cstdint>
#include <string>

#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"

namespace sl {

class GameObject;

enum class PointerEventKind { Down = 0, Up, Click, BeginDrag, Drag, EndDrag };
const char* PointerEventKindName(PointerEventKind kind);

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // now, screen pixels (origin bottom-left, y up)
  Vec2 delta;          // since the previous event of this pointer
  Vec2 pressPosition;  // where the pointer went down
  // What the pointer is over now (the hit graphic's object), and where it
  // went down.
  GameObject* hit = nullptr;
  GameObject* pressHit = nullptr;
  // The objects that took the press and the drag, once known.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  // A click still follows the release: no drag has begun.
  bool eligibleForClick = true;
  int clickCount = 0;
  // A handler may mark the event used; handlers after it still receive it
  // and can read the mark.
  bool used = false;
  void Use() { used = true; }
};

// Components implementing any of the handler interfaces may narrow the kinds
// they want; by default a component wants every kind it implements.
class IUIEventHandler {
 public:
  virtual ~IUIEventHandler() = default;
  virtual bool WantsPointerEvent(PointerEventKind kind) const { return true; }
};

class IPointerDownHandler : public virtual IUIEventHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IUIEventHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IUIEventHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IUIEventHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IUIEventHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IUIEventHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A component that can refuse a hit at a screen point for every graphic on
// its object and below it (a tutorial layer with a hole, say). A refused hit
// passes to whatever lies below.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace sl
