/*
 * Lists the popularity bands with their ending counts and shows the sum of reached endings. The
 * first open reads the bands from the table into `renQiLevel`, builds the rows and fills the
 * scroll list; later opens rebuild the rows and refresh the cells. BuildRows hands the rows to the
 * LoopCellModule and writes the sum to the star text.
 */
#include "game/review/TongGaoInterface.h"

#include <memory>

#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/review/AnnunciateCellData.h"
#include "game/review/AnnunciateReviewCell.h"
#include "game/review/ReviewCounts.h"
#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/uikit/LoopCellModule.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

void TongGaoInterface::OnOpen(sl::Text* /*text*/) {
  if (!isInit) {
    if (sl::GameObject* s = Owner().FindChildRecursive("scroll")) scrollRect = s->GetComponent<sl::LoopScrollRect>();
    if (sl::GameObject* t = Owner().FindChildRecursive("starNum")) starNum = t->GetComponent<sl::Text>();
    if (scrollRect && !scrollRect->CellSource()) {
      if (scrollRect->CellTemplateName().empty()) scrollRect->SetCellTemplateName("AnnunciateReviewCell");
      scrollRect->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
        if (!cell.GetComponent<AnnunciateReviewCell>()) cell.AddComponent<AnnunciateReviewCell>();
      }));
    }
    renQiLevel.Clear();
    const auto* tables = MainGame::IsBound() ? MainGame::DataTable() : nullptr;
    const auto* table = tables ? tables->GetDataTable<RenQiDengJiPrototype>() : nullptr;
    if (table) {
      for (const RenQiDengJiPrototype* row : table->GetAllDataRows()) {
        // The first table row of a level names the band; later rows of the same level are ignored.
        if (!renQiLevel.Contains(row->level)) renQiLevel.Set(row->level, row->levelname);
      }
    } else {
      sl::Log::Error("TongGaoInterface: there is no RenQiDengJi table; the announcements list no bands.");
    }
    // The rows go to the module before the refill, so new cells find the current data there.
    BuildRows();
    if (scrollRect) {
      scrollRect->ClearCells();
      scrollRect->totalCount = static_cast<int>(renQiLevel.size());
      scrollRect->RefillCells(0);
    }
    isInit = true;
    return;
  }
  // The bands are read only on the first open, so the cell count still fits and refreshing the
  // cells is enough.
  BuildRows();
  if (scrollRect) scrollRect->RefreshCells();
}

void TongGaoInterface::BuildRows() {
  LoopCellModule* cells = ReviewModules::Cells();
  ScheduleModule* schedules = ReviewModules::Schedules();
  RenQiModule* popularity = ReviewModules::Popularity();
  // The module's list is emptied first, or each open would append the bands once more.
  if (cells) cells->ClearAnnunciateCellDataList();
  int total = 0;
  // Without the popularity module the rank is 0, which locks each band above level 0.
  const int rank = popularity ? popularity->GetPopularityRankLv() : 0;
  for (const auto& [level, name] : renQiLevel) {
    auto row = std::make_shared<AnnunciateCellData>();
    row->Name = name;
    row->level = level;
    row->NextName = name;
    // A band opens when the rank reaches its level: rank 3 opens level 3 and leaves level 4
    // locked.
    row->Lock = rank < level;
    if (schedules) {
      ReviewCounts::Band band = ReviewCounts::OfBand(*schedules, level);
      row->AllEndsCount = band.all;
      row->UnLockEndsCount = band.reached;
    }
    // Locked bands add to the sum too.
    total += row->UnLockEndsCount;
    if (cells) cells->AddAnnunciateCellData(row);
  }
  if (starNum) starNum->SetText(std::to_string(total));
}

std::string TongGaoInterface::StarNumText() const { return starNum ? starNum->GetText() : std::string(); }

}  // namespace game
