/*
 * Draws one row of the band list and changes its height when its button is clicked. The list hands
 * ScrollCellIndex an index; the cell fetches the row object stored under it, reads its layout
 * once, and redraws from the row. A cell can be given another index later, so the fold flag lives
 * in the shared row object and not in the cell. Section cells are made on demand and reused for
 * whichever schedule the cell shows next.
 */
#include "game/review/CareerReviewUI1Cell.h"

#include <cmath>

#include "game/data/ScheduleRows.h"
#include "game/review/ACEndCell.h"
#include "game/review/CareerReviewUI1CellData.h"
#include "game/review/ReviewCounts.h"
#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
// Does nothing when the child or its Text is missing, so a layout may leave a label out.
void SetText(sl::GameObject& root, const char* name, const std::string& text) {
  sl::GameObject* go = root.FindChildRecursive(name);
  if (sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr) t->SetText(text);
}
constexpr float kSectionWidth = 320.f;
}  // namespace

void CareerReviewUI1Cell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  LoopCellModule* cells = ReviewModules::Cells();
  data = cells ? cells->GetCareerReviewUI1CellData(idx) : nullptr;
  // Runs once per cell, because Init takes the base sizes from the layout. Folded later sets the
  // height of UpBg to zero, and a second run would record that zero as the base.
  if (!isInit) {
    Init();
    isInit = true;
  }
  if (data) refreshData();
}

void CareerReviewUI1Cell::Init() {
  allSecList.clear();
  allEnds.clear();
  unLockEnds.clear();
  allSecs.clear();
  sl::GameObject& root = Owner();
  OpenBtn = root.FindChildRecursive("OpenBtn");
  Lock = root.Find("Lock");
  UpBg = root.FindChildRecursive("UpBg");
  ACEndCellTemplate = root.FindChildRecursive("ACEndCell");
  if (ACEndCellTemplate) ACEndCellTemplate->SetActive(false);
  if (UpBg) baseUpBgRect = UpBg->Transform().SizeDelta();
  basem_Rect = root.Transform().SizeDelta();
  // The row's height in the layout is ignored; its width is the part that is kept.
  basem_Rect.y = kFoldedHeight;
  if (UpBg) UpBg->SetActive(false);
  if (OpenBtn) UIExtension::AddClick(*OpenBtn, [this] { Toggle(); });
}

void CareerReviewUI1Cell::refreshData() {
  sl::GameObject& root = Owner();
  ScheduleModule* schedules = ReviewModules::Schedules();
  auto* tools = MainGame::IsBound() ? MainGame::Tools() : nullptr;
  SetText(root, "level", tools ? tools->GetIdtypeStr(data->type) : std::string());
  allEnds = schedules ? schedules->GetScheduleEndsById(data->id) : std::vector<int>{};
  unLockEnds = schedules ? schedules->GetScheduleUnLockEndsById(data->id) : std::vector<int>{};
  const ScheduleConfigPrototype* row = schedules ? schedules->GetScheduleConfigByScheduleId(data->id) : nullptr;
  // Must be filled before Unfolded runs, which takes both the height and the section cells from
  // it.
  allSecs = row ? row->SectionList : std::vector<int>{};
  const int good = schedules ? ReviewCounts::GoodOf(*schedules, data->id) : 0;
  SetText(root, "count", std::to_string(ReviewCounts::ReachedGood(allEnds, unLockEnds)) + "/" + std::to_string(good));
  SetText(root, "tips", "完成通告后解锁");
  if (Lock) Lock->SetActive(data->isLock);
  if (data->isClick) {
    Unfolded();
  } else {
    Folded();
  }
  SetText(root, "Name", row ? row->Name : "未知通告 " + std::to_string(data->id));
}

void CareerReviewUI1Cell::Unfolded() {
  if (UpBg) UpBg->SetActive(true);
  // Two sections share a line and an odd one gets its own. Five sections give ceil(2.5) = 3 lines,
  // so h is 20 + 3 * 80 = 260 and the row becomes 140 + 260 = 400 high.
  const float h = 20.f + std::ceil(static_cast<float>(allSecs.size()) * 0.5f) * kLineHeight;
  if (UpBg) UpBg->Transform().SetSizeDelta({baseUpBgRect.x, baseUpBgRect.y + h});
  Owner().Transform().SetSizeDelta({basem_Rect.x, basem_Rect.y + h});
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  // The size delta sets the row's own rectangle; the preferred height tells the same value to a
  // layout that measures rows.
  layout->SetPreferredHeight(basem_Rect.y + h);
  refreshCellData();
}

void CareerReviewUI1Cell::Folded() {
  if (UpBg) {
    UpBg->SetActive(false);
    UpBg->Transform().SetSizeDelta({baseUpBgRect.x, 0.f});
  }
  Owner().Transform().SetSizeDelta({basem_Rect.x, kFoldedHeight});
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  layout->SetPreferredHeight(kFoldedHeight);
}

void CareerReviewUI1Cell::Toggle() {
  if (!data) return;
  if (data->isClick) {
    Folded();
    data->isClick = false;
  } else {
    // Set on the shared row before the list refreshes, so a redraw through ScrollCellIndex finds
    // the new state.
    data->isClick = true;
    Unfolded();
  }
  if (auto* list = Owner().Parent() ? Owner().Parent()->GetComponentInParent<sl::LoopScrollRect>() : nullptr) {
    list->RefreshCells();
  }
}

void CareerReviewUI1Cell::refreshCellData() {
  if (!UpBg || !ACEndCellTemplate) return;
  const size_t n = allSecs.size();
  // Surplus cells are hidden and kept for later. With five cells and three sections, indexes 4 and
  // 3 are switched off.
  for (size_t i = allSecList.size(); i > n; --i) allSecList[i - 1]->Owner().SetActive(false);
  while (allSecList.size() < n) {
    sl::GameObject* go = GetScene().Instantiate(ACEndCellTemplate, UpBg);
    if (!go) return;
    ACEndCell* cell = go->GetComponent<ACEndCell>();
    if (!cell) cell = go->AddComponent<ACEndCell>();
    allSecList.push_back(cell);
  }
  for (size_t k = 0; k < n; ++k) {
    ACEndCell* cell = allSecList[k];
    sl::GameObject& go = cell->Owner();
    go.SetName("Sec " + std::to_string(k + 1));
    go.SetActive(true);
    // Even k goes left and odd k right, and the integer k / 2 is the line. For k = 3 that is x =
    // 20 + 340 = 360 and y = -20 - 80 = -100.
    go.Transform().SetAnchoredPosition(
        {20.f + static_cast<float>(k % 2) * (kSectionWidth + 20.f), -20.f - static_cast<float>(k / 2) * kLineHeight});
    // The ids are set before RefreshData so that it draws this section and not the one the reused
    // cell held before; id counts from 1.
    cell->SchId = data->id;
    cell->SecId = allSecs[k];
    cell->id = static_cast<int>(k) + 1;
    cell->RefreshData();
  }
}

std::vector<ACEndCell*> CareerReviewUI1Cell::ShownSections() const {
  std::vector<ACEndCell*> out;
  for (ACEndCell* c : allSecList) {
    // Passes over the surplus cells that refreshCellData has switched off.
    if (c->Owner().ActiveSelf()) out.push_back(c);
  }
  return out;
}

}  // namespace game
