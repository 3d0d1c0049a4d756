/*
 * Sets up the highlight list once in OnInit, with its cell source, row count and close button, and
 * binds the cells again at every opening so that their locks follow the current favour level.
 */
#include "game/liveroom/MQHHighlightsUI.h"

#include "game/liveroom/LiveRoomAccess.h"
#include "game/liveroom/MQHHighlightsCell.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

using namespace liveroom;

void MQHHighlightsUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (sl::GameObject* go = ChildAt(root, "VideoList", "MQHHighlightsUI")) list_ = go->GetComponent<sl::LoopScrollRect>();
  if (list_) {
    if (list_->CellTemplateName().empty()) list_->SetCellTemplateName(kCellName);
    list_->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
      // Cells are recycled, so one may already carry the component; a second would bind the same
      // widgets twice.
      if (!cell.GetComponent<MQHHighlightsCell>()) cell.AddComponent<MQHHighlightsCell>();
    }));
    MQHAnaDataModule* module = DataModule();
    // Locked videos are counted too, as their cells show the cover.
    list_->totalCount = module ? static_cast<int>(module->GetMQHVideoCellDataList().size()) : 0;
    list_->RefillCells(0);
  }
  if (!root.Find("mask")) MakeMask(root, {}, 125);
  if (sl::GameObject* close = ChildAt(root, "closeBtn", "MQHHighlightsUI")) {
    UIExtension::AddClick(*close, [this] {
      if (Available()) Close(false);
    });
  }
}

void MQHHighlightsUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (list_) list_->RefreshCells();
}

}  // namespace game
