/*
 * Forwards drag events to the list above the cell and blocks the upgrade while a drag is on. The
 * list is looked up when the drag begins and held weakly, so later events reach that same list, or
 * nothing once it is gone.
 */
#include "game/economy/GetMoneyCellDrag.h"

#include "game/economy/GetMoneyCell.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

sl::LoopScrollRect* GetMoneyCellDrag::DragScorll() {
  sl::LoopScrollRect* found = nullptr;
  for (sl::GameObject* p = Owner().Parent(); p && !found; p = p->Parent()) found = p->GetComponent<sl::LoopScrollRect>();
  dragScroll_ = found;
  return found;
}

void GetMoneyCellDrag::Bind() {
  if (bound_) return;
  bound_ = true;
  UIExtension::AddClick(Owner(), [this] { OnTap(); });
}

void GetMoneyCellDrag::OnBeginDrag(sl::PointerEventData& e) {
  if (sl::LoopScrollRect* list = DragScorll()) {
    // Set only when a list was found; a cell outside any list still takes taps.
    isBtn = true;
    list->OnBeginDrag(e);
  }
}

void GetMoneyCellDrag::OnDrag(sl::PointerEventData& e) {
  if (sl::LoopScrollRect* list = dragScroll_.Get()) list->OnDrag(e);
}

void GetMoneyCellDrag::OnEndDrag(sl::PointerEventData& e) {
  isBtn = false;
  if (sl::LoopScrollRect* list = dragScroll_.Get()) list->OnEndDrag(e);
}

void GetMoneyCellDrag::OnTap() {
  // OnEndDrag clears the mark, so a tap is blocked only if it arrives before that call.
  if (isBtn) return;
  if (auto* cell = Owner().GetComponent<GetMoneyCell>()) cell->ClickUp();
}

}  // namespace game
