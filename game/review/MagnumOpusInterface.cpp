/*
 * Lists one row per schedule that the module returns for the S-class type. The first open caches
 * the tree layout row of each schedule, finds the scroll list and gives it a pooled source of
 * cells. Each open then rebuilds the static row list and, if the layout has a scroll list, refills
 * it with that many cells, so the rows have to be complete before the refill.
 */
#include "game/review/MagnumOpusInterface.h"

#include "game/data/IdType.h"
#include "game/data/SharedRows.h"
#include "game/review/MagnumOpusCell.h"
#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

std::vector<MagnumOpusCellData>& MagnumOpusInterface::magnumOpusCells() {
  static std::vector<MagnumOpusCellData> rows;
  return rows;
}

void MagnumOpusInterface::OnOpen() {
  if (!isInit) {
    magnumOpusCells().clear();
    SPlotsPosList.clear();
    const auto* tables = MainGame::IsBound() ? MainGame::DataTable() : nullptr;
    const auto* table = tables ? tables->GetDataTable<CoordinatePrototype>() : nullptr;
    if (table) {
      for (const CoordinatePrototype* row : table->GetAllDataRows()) {
        // The first entry of `typeList` is the class and the second the schedule id, so a shorter
        // list is dropped before either is read.
        if (row->typeList.size() < 2 || row->typeList[0] != static_cast<int>(IdType::Annunciate_WorkS)) continue;
        // The first layout row of a schedule wins; later ones with the same id are ignored.
        if (!SPlotsPosList.count(row->typeList[1])) SPlotsPosList[row->typeList[1]] = row;
      }
    }
    if (sl::GameObject* s = Owner().FindChildRecursive("scroll")) scrollRect = s->GetComponent<sl::LoopScrollRect>();
    // A cell source that is already set stays, and the template name is filled in only where the
    // layout gives none.
    if (scrollRect && !scrollRect->CellSource()) {
      if (scrollRect->CellTemplateName().empty()) scrollRect->SetCellTemplateName("MagnumOpusCell");
      scrollRect->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
        if (!cell.GetComponent<MagnumOpusCell>()) cell.AddComponent<MagnumOpusCell>();
      }));
    }
    if (!scrollRect) sl::Log::Error("MagnumOpusInterface: the layout has no list \"scroll\"; the works are not shown.");
    isInit = true;
  }
  ScheduleModule* schedules = ReviewModules::Schedules();
  auto& rows = magnumOpusCells();
  rows.clear();
  if (schedules) {
    for (int id : schedules->GetReviewScheduleByIdtype(static_cast<int>(IdType::Annunciate_WorkS), 0)) {
      MagnumOpusCellData row;
      row.ScheduleId = id;
      row.scheduleConfigPrototype = schedules->GetScheduleConfigByScheduleId(id);
      auto it = SPlotsPosList.find(id);
      // A schedule without a layout row still gets its place in the list, with a null pointer.
      row.coordinatePrototype = it == SPlotsPosList.end() ? nullptr : it->second;
      rows.push_back(row);
    }
  }
  // Done before the scroll check, so the hint for an empty list works even without a scroll list.
  if (sl::GameObject* empty = Owner().FindChildRecursive("Empty")) empty->SetActive(rows.empty());
  if (!scrollRect) return;
  scrollRect->ClearCells();
  scrollRect->totalCount = static_cast<int>(rows.size());
  scrollRect->RefillCells(0);
}

}  // namespace game
