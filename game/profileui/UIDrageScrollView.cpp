/*
 * Passes drag events from a list cell on to the list around it. Start finds the list, and isBtn is
 * true from a forwarded drag's beginning until its end or until the component is disabled.
 */
#include "game/profileui/UIDrageScrollView.h"

#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

void UIDrageScrollView::Start() {
  sl::GameObject* up = &Owner();
  // Stops with null when there are fewer than three ancestors, which leaves no list to forward to.
  for (int i = 0; i < 3 && up; ++i) up = up->Parent();
  sl::LoopScrollRect* list = up ? up->GetComponent<sl::LoopScrollRect>() : nullptr;
  dragScorll_ = (list && list->IsVertical()) ? list : nullptr;
  UIExtension::AddClick(Owner(), [] {});
}

void UIDrageScrollView::OnBeginDrag(sl::PointerEventData& e) {
  // The list is held weakly and looked up at each event, since it can be destroyed before the
  // cell.
  sl::LoopScrollRect* list = dragScorll_.Get();
  if (!list) return;
  isBtn = true;
  list->OnBeginDrag(e);
}

void UIDrageScrollView::OnDrag(sl::PointerEventData& e) {
  if (sl::LoopScrollRect* list = dragScorll_.Get()) list->OnDrag(e);
}

void UIDrageScrollView::OnEndDrag(sl::PointerEventData& e) {
  sl::LoopScrollRect* list = dragScorll_.Get();
  if (!list) return;
  isBtn = false;
  list->OnEndDrag(e);
}

}  // namespace game
