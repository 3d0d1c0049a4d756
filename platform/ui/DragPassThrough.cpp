/*
 * Forwards the three drag events of its object to one handler above it, kept in target_ from begin
 * to end.
 */
#include "platform/ui/DragPassThrough.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/PointerDispatch.h"

namespace sl {

void DragPassThrough::OnBeginDrag(PointerEventData& e) {
  dragging_ = true;
  target_ = PointerDispatch::FindHandlerAbove(&Owner(), PointerEventKind::Drag);
  PointerDispatch::Execute(target_.Get(), PointerEventKind::BeginDrag, e);
}

void DragPassThrough::OnDrag(PointerEventData& e) {
  // A target missing in mid-drag is looked up again.
  if (!target_) target_ = PointerDispatch::FindHandlerAbove(&Owner(), PointerEventKind::Drag);
  PointerDispatch::Execute(target_.Get(), PointerEventKind::Drag, e);
}

void DragPassThrough::OnEndDrag(PointerEventData& e) {
  dragging_ = false;
  PointerDispatch::Execute(target_.Get(), PointerEventKind::EndDrag, e);
  // Dropped after EndDrag, so the next drag starts with a fresh lookup.
  target_.Reset();
}

}  // namespace sl
