/*
 * Shows the talk log as a scrolling list: OnInit wires the mask, close button and cell source,
 * OnOpen sets the count and fills the cells, and OnClose clears them.
 */
#include "game/schedule/ScheduleReviewUI.h"

#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleTypes.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

void ScheduleReviewUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (!root.Find("mask")) {
    // The mask's callback holds a weak reference, so a tap that arrives once the form is gone or
    // unavailable does nothing.
    sl::WeakRef<ScheduleReviewUI> self(this);
    MakeMask(root, [self] {
      if (ScheduleReviewUI* form = self.Get(); form && form->Available()) form->Close(true);
    }, 0);
  }
  if (auto* go = Child(root, "Panel/closeBtn", "ScheduleReviewUI")) UIExtension::AddClick(*go, [this] { Close(); });
  if (auto* go = Child(root, "Panel/scroll", "ScheduleReviewUI")) {
    scroll = go->GetComponent<sl::LoopScrollRect>();
    if (scroll && !scroll->CellSource()) scroll->SetCellSource(MakeScheduleCellSource());
  }
}

void ScheduleReviewUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  ScheduleModule* module = Module();
  if (!scroll) return;
  // The count is read once per opening and must be set before the refill; without a module the
  // list is empty.
  scroll->SetTotalCount(module ? static_cast<int>(module->GetAllScheduleTalkData().size()) : 0);
  scroll->RefillCells(0);
}

void ScheduleReviewUI::OnClose(bool isShutdown, const std::any& userData) {
  if (scroll) scroll->ClearCells();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
