#pragma once
// Hands the drags that start on its object to the nearest drag handler above
// it (a scroll list, typically), so a list cell that takes taps, or drags of
// its own, still lets the list scroll. IsDragging is true while a drag that
// began on it runs.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class DragPassThrough : public Cloneable<DragPassThrough, Behaviour>,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  DragPassThrough() = default;
  DragPassThrough(const DragPassThrough& other) : Cloneable<DragPassThrough, Behaviour>(other) {}

  bool IsDragging() const { return dragging_; }
  // The object the drags go to (found at the start of each drag).
  GameObject* Target() const { return target_.Get(); }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "DragPassThrough"); }

 protected:
  void OnDisable() override { dragging_ = false; }

 private:
  bool dragging_ = false;
  WeakRef<GameObject> target_;
};

}  // namespace sl
