/*
 * Sets up the quotation form once in OnInit: a pooled cell source, the row count from the data
 * module, the mask and the close button. OnOpen and OnResume only bind the existing cells again.
 */
#include "game/liveroom/MQHAnaUI.h"

#include "game/data/LiveRoomRows.h"
#include "game/liveroom/LiveRoomAccess.h"
#include "game/liveroom/MQHAnaCell.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/framework/DataTableManager.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

using namespace liveroom;

void MQHAnaUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (sl::GameObject* go = ChildAt(root, "AnaList", "MQHAnaUI")) list_ = go->GetComponent<sl::LoopScrollRect>();
  if (list_) {
    if (list_->CellTemplateName().empty()) list_->SetCellTemplateName(kCellName);
    list_->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
      if (!cell.GetComponent<MQHAnaCell>()) cell.AddComponent<MQHAnaCell>();
    }));
    MQHAnaDataModule* module = DataModule();
    // The count is read once, when the form is made, and 0 stands in for a missing module; the
    // later refreshes do not count again.
    list_->totalCount = module ? static_cast<int>(module->GetMQHCellDataList().size()) : 0;
    list_->RefillCells(0);
  }
  if (!root.Find("mask")) MakeMask(root, {}, 125);
  if (sl::GameObject* close = ChildAt(root, "closeBtn", "MQHAnaUI")) {
    UIExtension::AddClick(*close, [this] {
      if (Available()) Close(false);
    });
  }
}

void MQHAnaUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (list_) list_->RefreshCells();
}

void MQHAnaUI::OnResume() {
  UGUIForm::OnResume();
  if (list_) list_->RefreshCells();
}

}  // namespace game
