/*
 * Fills a recycling list with one entry per popularity level and scrolls it to the player's own
 * level. OnInit resolves the table, the profile and the list, then has refreshData rebuild the
 * rows and refill the cells; OnOpen only rebinds the cells and sets the scroll position. The rows
 * sit in one static vector, so the instance initialised last decides what it holds.
 */
#include "game/profileui/HighLadderUI.h"

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/profileui/PooledCells.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

std::vector<HighLadderCellData>& HighLadderUI::highLadderCellDatas() {
  static std::vector<HighLadderCellData> datas;
  return datas;
}

// Level 3 of 10 gives 2.5 / 10 = 0.25, which OnOpen turns into scroll position 0.75. An empty
// ladder gives 0 instead of dividing by zero.
float HighLadderUI::LadderShare(int level, int count) {
  if (count <= 0) return 0.0f;
  return (static_cast<float>(level) - 0.5f) / static_cast<float>(count);
}

void HighLadderUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  highLadderCellDatas().clear();
  if (sl::DataTableManager* tables = MainGame::DataTable()) {
    renQiDengJiPrototypes = tables->GetDataTable<RenQiDengJiPrototype>();
  }
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  if (sl::GameObject* go = Owner().Find("Panel/ScrollRect")) ScrollRect = go->GetComponent<sl::LoopScrollRect>();
  if (!ScrollRect) sl::Log::Error("HighLadderUI: the layout has no list Panel/ScrollRect.");
  // A list without a source of its own takes cells from the game's pool.
  if (ScrollRect && !ScrollRect->CellSource()) ScrollRect->SetCellSource(MakeProfileCellSource());
  MakeMask(Owner(), [this] { Close(); }, 0);
  refreshData();
}

void HighLadderUI::refreshData() {
  auto& datas = highLadderCellDatas();
  datas.clear();
  const int count = renQiDengJiPrototypes ? renQiDengJiPrototypes->Count() : 0;
  if (!renQiDengJiPrototypes) sl::Log::Error("HighLadderUI: the popularity table is not loaded; the ladder is empty.");
  // Ids are expected to run from 1 to the row count. A missing id still pushes an entry, with a
  // null row, so that index id - 1 keeps matching level id and the vector stays as long as the
  // total given to the list.
  for (int id = 1; id <= count; ++id) {
    const RenQiDengJiPrototype* row = renQiDengJiPrototypes->GetDataRow(id);
    if (!row) sl::Log::Warning("HighLadderUI: the popularity table has no row " + std::to_string(id) + ".");
    datas.push_back(HighLadderCellData{row, PlayerProfile_});
  }
  if (ScrollRect) {
    // Cells read the shared rows by index, so the vector has to be complete before the list
    // refills.
    ScrollRect->SetTotalCount(count);
    ScrollRect->RefillCells(0);
  }
}

void HighLadderUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (!ScrollRect || !PlayerProfile_) return;
  const int count = static_cast<int>(highLadderCellDatas().size());
  // Cells bound while another instance had the shared rows show this one's again.
  ScrollRect->RefreshCells();
  ScrollRect->SetVerticalNormalizedPosition(1.0f - LadderShare(PlayerProfile_->GetIntValue(IdType::PopularityLv), count));
}

void HighLadderUI::OnClose(bool isShutdown, const std::any& userData) { UGUIForm::OnClose(isShutdown, userData); }

}  // namespace game
