#pragma once
// The career review over a returning player who plays gigs through the real
// board and play forms: helpers to finish gigs, to reach the review's tabs,
// its rows and tree nodes, and to close whatever a run leaves open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/review/CareerReviewUI.h"
#include "game/review/MagnumOpusCell.h"
#include "game/review/MagnumOpusInterface.h"
#include "game/review/ReviewPointCell.h"
#include "game/story/SecCell.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/integration/schedule/ScheduleSession.h"

namespace reviewtest {

using namespace scheduletest;
using game::IdType;
using game::UIType;

constexpr int kFilm = 90113000;    // S: two sections, a rollback ending in the first
constexpr int kAdvert = 90135001;  // C, band 1
constexpr int kDrama = 90124000;   // A, band 1

class ReviewGame : public Game {
 public:
  using Game::Game;

  // Starts the gig in board slot `slot` (1-based) and plays it through, the
  // options by `choices`; "next" on every end form until the gig is done.
  // A rollback ending is retried.
  bool FinishGig(int slot, std::vector<int> choices) {
    if (!Up(UIType::ScheduleUIPanel)) {
      driver->Click(Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn"));
      if (!WaitUp(UIType::ScheduleUIPanel)) return false;
    }
    const std::string cell = "SafePanel/WorkSchedulePanel/ScheduleCell" + std::to_string(slot) + "/StartBtn";
    if (!ClickIn(UIType::ScheduleUIPanel, cell) || !WaitUp(UIType::SchedulePlayUIPanel)) return false;
    for (int guard = 0; guard < 8; ++guard) {
      if (!PlayUntilEnd(choices)) return false;
      choices.clear();
      if (Up(UIType::ScheduleDefaultEndUI)) {
        StepUntil([&] {
          sl::GameObject* b = In(UIType::ScheduleDefaultEndUI, "panel/returnBtn");
          return b && b->ActiveInHierarchy();
        }, 300);
        ClickIn(UIType::ScheduleDefaultEndUI, "panel/returnBtn");
        WaitGone(UIType::ScheduleDefaultEndUI);
        choices = {0, 0, 0, 0};
        continue;
      }
      if (!EndButtonsUp()) return false;
      CloseExchange();
      if (TextIn(UIType::ScheduleEndUI, "panel/nextBtn") == "下一节") {
        ClickIn(UIType::ScheduleEndUI, "panel/nextBtn");
        WaitGone(UIType::ScheduleEndUI);
        if (!WaitUp(UIType::SchedulePlayUIPanel)) return false;
        choices = {0, 0, 0, 0};
        continue;
      }
      ClickIn(UIType::ScheduleEndUI, "panel/returnBtn");
      return WaitGone(UIType::ScheduleEndUI);
    }
    return false;
  }
  // Plays a replay that the review started, to its end form, and closes it.
  bool PlayReplay(std::vector<int> choices) {
    if (!WaitUp(UIType::SchedulePlayUIPanel)) return false;
    if (!PlayUntilEnd(std::move(choices))) return false;
    if (Up(UIType::ScheduleDefaultEndUI)) {
      ClickIn(UIType::ScheduleDefaultEndUI, "panel/closeBtn");
      return WaitGone(UIType::ScheduleDefaultEndUI);
    }
    if (!EndButtonsUp()) return false;
    CloseExchange();
    ClickIn(UIType::ScheduleEndUI, "panel/returnBtn");
    return WaitGone(UIType::ScheduleEndUI);
  }
  // Three stars open the star exchange over the end form; it is not what
  // these tests look at.
  void CloseExchange() {
    if (StepUntil([&] { return Form(UIType::StarExchangePanel) != nullptr; }, 30)) {
      game::UIExtension::CloseUIForm(UI(), UIType::StarExchangePanel);
      WaitGone(UIType::StarExchangePanel);
      Step(5);
    }
  }
  // Closes every form a run or an emergency left over the review (or the main form).
  void BackTo(UIType form) {
    // An emergency rolled at a gig's end would take the board's attention;
    // these tests are not about it.
    if (game::ScheduleProfile* s = Schedules(); s && s->EmergencyId != -1) {
      s->EmergencyId = -1;
      s->EmergencyEndTime = -1;
    }
    for (int i = 0; i < 20 && !Up(form); ++i) {
      ConfirmDialogs();
      for (UIType t : {UIType::SchedulePlayUIPanel, UIType::ScheduleUIPanel, UIType::ScheduleEndUI,
                       UIType::ScheduleDefaultEndUI, UIType::StarExchangePanel}) {
        if (Form(t)) game::UIExtension::CloseUIForm(UI(), t);
      }
      Step(30);
    }
  }
  game::CareerReviewUI* Review() const { return FormAs<game::CareerReviewUI>(UIType::CareerReviewUI); }
  bool OpenReview() {
    BackTo(UIType::MainUI);
    if (!driver->Click(Main()->Owner().Find("SafePanel/BottomBar/Career"))) return false;
    return WaitUp(UIType::CareerReviewUI);
  }
  bool Tab(const char* button) {
    if (!ClickIn(UIType::CareerReviewUI, std::string("SafePanel/Tabs/") + button)) return false;
    Step(5);
    return true;
  }
  game::MagnumOpusCell* WorksRow(int scheduleId) const {
    game::CareerReviewUI* review = Review();
    sl::LoopScrollRect* list = review && review->Works() ? review->Works()->Scroll() : nullptr;
    if (!list) return nullptr;
    for (auto [idx, cell] : list->BoundCells()) {
      auto* row = cell->GetComponent<game::MagnumOpusCell>();
      if (row && row->ScheduleId == scheduleId) return row;
    }
    return nullptr;
  }
  static game::SecCell* Node(const game::MagnumOpusCell::TreeData& tree, const std::string& name) {
    for (auto* list : {&tree.allSecCells, &tree.finalEnds}) {
      for (game::SecCell* s : *list) {
        if (s->Owner().Name() == name) return s;
      }
    }
    return nullptr;
  }
  static game::ReviewPointCell* Point(const game::MagnumOpusCell::TreeData& tree, int pointId) {
    for (game::ReviewPointCell* p : tree.points) {
      if (!p->pointId.empty() && p->pointId.front() == pointId) return p;
    }
    return nullptr;
  }
};

class ReviewFixture : public Fixture {
 protected:
  std::unique_ptr<ReviewGame> BootReview(sl::render::Renderer* renderer = nullptr) {
    auto g = std::make_unique<ReviewGame>(suiteDir->path / "content", dir.path / "player", Url(), renderer);
    g->ToMainForm();
    g->Step(5);
    return g;
  }
  // A player strong enough for the band-1 gigs and the film, with the film,
  // the advert and the drama on the board.
  static void Prepare(ReviewGame& g) {
    g.Profile()->ChangeIntValue(IdType::PhysicalStrength, 120, true, false);
    g.Profile()->ChangeIntValue(IdType::FANSNum, 100000, true, false);
    g.Profile()->ChangeIntValue(IdType::ActingSkills, 30, true, false);
    g.Schedules()->schedulePool = {kFilm, kAdvert, kDrama, 90160000};
    g.Schedules()->curScheduleId = -1;
    g.Schedules()->NextRefSchedulepoolTimes = game::ScheduleProfile::NextDailyRefreshAfter(g.Module()->Now());
    g.Module()->RefSchedulePool();
  }
};

}  // namespace reviewtest
