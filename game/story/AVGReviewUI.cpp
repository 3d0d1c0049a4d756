/*
 * Shows the story backlog as a scrolling list. Init finds the list and gives it a source of pooled
 * cells; opening appends one item per entry the story engine has recorded, and closing clears the
 * cells.
 */
#include "game/story/AVGReviewUI.h"

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGUIModule.h"
#include "game/story/AvgTalkCell.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

void AVGReviewUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (!root.Find("mask")) MakeMask(root, [this] { Close(); }, 0);
  if (sl::GameObject* close = root.FindChildRecursive("closeBtn")) UIExtension::AddClick(*close, [this] { Close(); });
  if (sl::GameObject* s = root.FindChildRecursive("scroll")) scroll = s->GetComponent<sl::LoopScrollRect>();
  // A source already on the list is kept, and so is a template name it already has. A cell gets
  // its AvgTalkCell only when it lacks one, so a reused cell does not collect a second.
  if (scroll && !scroll->CellSource()) {
    if (scroll->CellTemplateName().empty()) scroll->SetCellTemplateName("AvgTalkCell");
    scroll->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
      if (!cell.GetComponent<AvgTalkCell>()) cell.AddComponent<AvgTalkCell>();
    }));
  }
  if (!scroll) sl::Log::Error("AVGReviewUI: the layout has no list \"scroll\"; the backlog cannot be shown.");
}

void AVGReviewUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  avgUIModule = MainGame::Module() ? MainGame::Module()->GetModule<AVGUIModule>() : nullptr;
  if (!scroll) return;
  // The list is emptied first, so the items appended below do not come on top of those of an
  // earlier opening.
  scroll->totalCount = 0;
  scroll->RefillCells(0);
  const size_t n = avgUIModule ? avgUIModule->ReViewPoint().size() : 0;
  for (size_t i = 0; i < n; ++i) scroll->AppendItem();
}

void AVGReviewUI::OnClose(bool isShutdown, const std::any& userData) {
  if (scroll) scroll->ClearCells();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
