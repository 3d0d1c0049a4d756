/*
 * Fills a scrolling list with the schedules of one band and shows two totals for them. OnOpen
 * stores the band and OnResume rebuilds the rows from it, so the open call has to come first. The
 * rows go into the shared LoopCellModule in display order and the list's cells read them back by
 * index, which means they must be in place before the list is refilled.
 */
#include "game/review/CareerReviewUI1.h"

#include <algorithm>
#include <memory>

#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/review/CareerReviewUI1Cell.h"
#include "game/review/CareerReviewUI1CellData.h"
#include "game/review/ReviewCounts.h"
#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleModule.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/LoopCellModule.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

void CareerReviewUI1::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (sl::GameObject* close = root.FindChildRecursive("closeBtn")) UIExtension::AddClick(*close, [this] { Close(); });
  if (sl::GameObject* t = root.FindChildRecursive("level")) level = t->GetComponent<sl::Text>();
  if (sl::GameObject* t = root.FindChildRecursive("Count")) Count = t->GetComponent<sl::Text>();
  if (sl::GameObject* s = root.FindChildRecursive("scroll")) scrollRect = s->GetComponent<sl::LoopScrollRect>();
  // A cell source set earlier is kept, and a template name given by the layout wins over the
  // default one.
  if (scrollRect && !scrollRect->CellSource()) {
    if (scrollRect->CellTemplateName().empty()) scrollRect->SetCellTemplateName("CareerReviewUI1Cell");
    scrollRect->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
      if (!cell.GetComponent<CareerReviewUI1Cell>()) cell.AddComponent<CareerReviewUI1Cell>();
    }));
  }
  if (!scrollRect) sl::Log::Error("CareerReviewUI1: the layout has no list \"scroll\"; the band's schedules are not shown.");
}

void CareerReviewUI1::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // The pointer form of any_cast gives null instead of throwing, so a missing value, or one that
  // is not exactly an int, falls back to band 0.
  if (const int* lv = std::any_cast<int>(&userData)) {
    CellLevel = *lv;
  } else {
    sl::Log::Warning("CareerReviewUI1: opened without a band level; band 0 is shown.");
    CellLevel = 0;
  }
  if (sl::GameObject* safe = Owner().Find("SafePanel")) MakePanelSafe(safe->Transform());
}

void CareerReviewUI1::OnResume() {
  UGUIForm::OnResume();
  // The rebuilt rows start folded, so coming back to this form closes rows that were unfolded
  // before.
  refreshData();
}

void CareerReviewUI1::refreshData() {
  RenQiModule* popularity = ReviewModules::Popularity();
  const RenQiDengJiPrototype* lv = popularity ? popularity->GetPopularityLvPrototype() : nullptr;
  if (level) level->SetText("当前等级：" + (lv ? lv->name : std::string()));
  LoopCellModule* cells = ReviewModules::Cells();
  ScheduleModule* schedules = ReviewModules::Schedules();
  if (cells) cells->ClearCareerReviewUI1CellDataList();
  std::vector<std::shared_ptr<CareerReviewUI1CellData>> lists[4];  // open A, open C, locked A, locked C
  int all = 0;
  int reached = 0;
  if (schedules) {
    const IdType kinds[2] = {IdType::Annunciate_WorkA, IdType::Annunciate_WorkC};
    for (int k = 0; k < 2; ++k) {
      const std::vector<int> finished = schedules->GetReviewScheduleByIdtype(static_cast<int>(kinds[k]), CellLevel);
      for (int id : schedules->GetAllScheduleByType(static_cast<int>(kinds[k]), CellLevel)) {
        auto row = std::make_shared<CareerReviewUI1CellData>();
        row->id = id;
        row->isClick = false;
        // A schedule absent from the finished list is locked, and the index below moves it two
        // groups down: a locked C row has k = 1 and lands in lists[3].
        row->isLock = std::find(finished.begin(), finished.end(), id) == finished.end();
        row->type = kinds[k];
        row->level = CellLevel;
        lists[row->isLock ? 2 + k : k].push_back(row);
        all += ReviewCounts::GoodOf(*schedules, id);
      }
      // The reached number adds up finished schedules, while the total above covers locked ones
      // too.
      for (int id : finished) reached += ReviewCounts::ReachedGoodOf(*schedules, id);
    }
  }
  size_t total = 0;
  for (auto& list : lists) {
    // Sorting stays within a group. With open A 7, open C 3 and locked A 5 the list reads 7, 3, 5.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (auto& row : list) {
      if (cells) cells->AddCareerReviewUI1CellData(row);
      ++total;
    }
  }
  if (scrollRect) {
    scrollRect->ClearCells();
    // Counts the rows put into the module above, because a cell's index is looked up there.
    scrollRect->totalCount = static_cast<int>(total);
    scrollRect->RefillCells(0);
  }
  if (Count) Count->SetText(std::to_string(reached) + "/" + std::to_string(all));
}

}  // namespace game
