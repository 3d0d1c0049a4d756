#pragma once
// Finding the object that takes a pointer event and delivering it there.
#include "platform/ui/PointerEvents.h"

namespace sl {

class Component;
class GameObject;

class PointerDispatch {
 public:
  // A component that can take events now: not destroyed, on an object active
  // in the hierarchy, and, for behaviours, enabled.
  static bool IsLive(const Component& component);
  // Whether the component implements the handler of `kind` and wants it.
  static bool Handles(const Component& component, PointerEventKind kind);
  // Whether any live component of the object handles `kind`.
  static bool ObjectHandles(const GameObject& object, PointerEventKind kind);
  // The object itself or its nearest ancestor that handles `kind`; null when
  // none does.
  static GameObject* FindHandler(GameObject* from, PointerEventKind kind);
  // The same, starting above `from`.
  static GameObject* FindHandlerAbove(GameObject* from, PointerEventKind kind);
  // Delivers the event to every live component of `target` that handles it,
  // in component order, each call guarded. False when none took it.
  static bool Execute(GameObject* target, PointerEventKind kind, PointerEventData& e);
  // Calls the handler of `kind` on one component (guarded); false when it
  // does not implement it.
  static bool Call(Component& component, PointerEventKind kind, PointerEventData& e);
};

}  // namespace sl
