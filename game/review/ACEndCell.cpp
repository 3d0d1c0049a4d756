/*
 * Fills one section row from SchId, SecId and id, which must be set before RefreshData runs.
 * RefreshData hooks the click once, then rebuilds the stars, title and lock on each call, reusing
 * star objects kept from earlier calls. OnClick and the lock icon both rely on Locked, so what the
 * row shows and what a click does follow the same rule. The drag handlers pass events on to the
 * list above and mute clicks while a drag is under way.
 */
#include "game/review/ACEndCell.h"

#include <algorithm>

#include "game/data/ScheduleRows.h"
#include "game/review/ReviewCounts.h"
#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleModule.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

// The row numbered 1 is open whatever the schedule data says. Other rows open when SecId is in
// either of the schedule's two unlock lists, and stay locked when there is no schedule module.
bool ACEndCell::Locked() const {
  if (id == 1) return false;
  ScheduleModule* schedules = ReviewModules::Schedules();
  if (!schedules) return true;
  return !Has(schedules->GetScheduleUnLockSecsById(SchId), SecId) &&
         !Has(schedules->GetScheduleUnLockSecsNextSecById(SchId), SecId);
}

void ACEndCell::RefreshData() {
  sl::GameObject& root = Owner();
  // RefreshData can run many times on one row; without this flag each run would add another click
  // handler.
  if (!isInit) {
    // The nearest list above the row scrolls for drags that start here.
    DragScorll = root.Parent() ? root.Parent()->GetComponentInParent<sl::LoopScrollRect>(true) : nullptr;
    UIExtension::AddClick(root, [this] { OnClick(); });
    isInit = true;
  }
  sl::GameObject* stars = root.FindChildRecursive("StarsList");
  sl::GameObject* shadow = root.FindChildRecursive("StarsListShadow");
  sl::GameObject* blankT = root.FindChildRecursive("StarBlankCell");
  sl::GameObject* fullT = root.FindChildRecursive("StarFullCell");
  // Stars from the previous fill are hidden and parked under the shadow object first, so a row
  // that now needs fewer does not keep the extra ones on show.
  for (sl::GameObject* s : StarFullCellList) {
    s->SetActive(false);
    if (shadow) s->SetParent(shadow, false);
  }
  for (sl::GameObject* s : StarBlankCellList) {
    s->SetActive(false);
    if (shadow) s->SetParent(shadow, false);
  }
  ScheduleModule* schedules = ReviewModules::Schedules();
  const ScheduleChapConfigPrototype* chap = schedules ? schedules->GetScheduleChapConfigByScheduleChapId(SecId) : nullptr;
  const std::vector<int> goodEnds = chap ? chap->GoodEndingList : std::vector<int>{};
  const std::vector<int> reached = schedules ? schedules->GetScheduleUnLockEndsById(SchId) : std::vector<int>{};
  // Good endings of this section that were reached become full stars, the remainder blank: 3 good
  // endings with 2 reached give 2 full and 1 blank. An unknown section has no good endings and so
  // no stars.
  full_ = ReviewCounts::ReachedGood(goodEnds, reached);
  blank_ = static_cast<int>(goodEnds.size()) - full_;
  // Grows the list to n by cloning the template, never shrinks it, then moves the first n stars
  // back under the visible parent. Moving each to last sibling keeps sibling order equal to list
  // order.
  auto show = [&](std::vector<sl::GameObject*>& list, sl::GameObject* tmpl, int n) {
    if (!tmpl || !stars) return;
    while (static_cast<int>(list.size()) < n) {
      sl::GameObject* s = GetScene().Instantiate(tmpl, stars);
      if (!s) return;
      list.push_back(s);
    }
    for (int i = 0; i < n; ++i) {
      list[static_cast<size_t>(i)]->SetParent(stars, false);
      list[static_cast<size_t>(i)]->SetAsLastSibling();
      list[static_cast<size_t>(i)]->Transform().SetAnchoredPosition({0.f, 0.f});
      list[static_cast<size_t>(i)]->SetActive(true);
    }
  };
  // The templates themselves stay hidden; only their clones are shown, which is why show activates
  // each one explicitly.
  if (fullT) fullT->SetActive(false);
  if (blankT) blankT->SetActive(false);
  show(StarFullCellList, fullT, full_);
  show(StarBlankCellList, blankT, blank_);
  // Full stars first, then blank ones, side by side.
  int k = 0;
  // The counter k runs on through both loops, 34 units a step: with 2 full and 1 blank the stars
  // sit at x = 0, 34 and 68. The size checks cover a list left short by a missing template or a
  // failed clone.
  for (int i = 0; i < full_ && i < static_cast<int>(StarFullCellList.size()); ++i) {
    StarFullCellList[static_cast<size_t>(i)]->Transform().SetAnchoredPosition({static_cast<float>(k++) * 34.f, 0.f});
  }
  for (int i = 0; i < blank_ && i < static_cast<int>(StarBlankCellList.size()); ++i) {
    StarBlankCellList[static_cast<size_t>(i)]->Transform().SetAnchoredPosition({static_cast<float>(k++) * 34.f, 0.f});
  }
  if (sl::GameObject* t = root.FindChildRecursive("Title")) {
    if (auto* text = t->GetComponent<sl::Text>()) text->SetText("第" + std::to_string(id) + "节");
  }
  if (sl::GameObject* lock = root.FindChildRecursive("Lock")) lock->SetActive(Locked());
}

void ACEndCell::OnClick() {
  // Set between the start and end of a drag, so a click arriving in that time does not start a
  // replay.
  if (isBtn) return;
  if (Locked()) {
    sl::Log::Info("ACEndCell: section " + std::to_string(SecId) + " of schedule " + std::to_string(SchId) +
                  " was never reached; the click is ignored.");
    return;
  }
  if (ScheduleModule* schedules = ReviewModules::Schedules()) schedules->StartSchdule(SchId, SecId, false);
}

void ACEndCell::OnBeginDrag(sl::PointerEventData& e) {
  isBtn = true;
  if (DragScorll) DragScorll->OnBeginDrag(e);
}

void ACEndCell::OnDrag(sl::PointerEventData& e) {
  if (DragScorll) DragScorll->OnDrag(e);
}

void ACEndCell::OnEndDrag(sl::PointerEventData& e) {
  isBtn = false;
  if (DragScorll) DragScorll->OnEndDrag(e);
}

}  // namespace game
