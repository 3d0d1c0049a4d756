// A new player, from the end of the prologue: the tutorial's first steps
// lead from the main form's schedule button over the board, the first gig
// and its end form back to the main form.
#include <gtest/gtest.h>

#include "game/economy/CoinModule.h"
#include "game/tools/CoinAmount.h"
#include "game/economy/OffLineUiPanel.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideUI.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Random.h"
#include "tests/integration/story/PrologueDriver.h"
#include "game/tasks/TaskProfile.h"
#include "tests/integration/schedule/ScheduleSession.h"
#include "platform/ui/UITestDriver.h"

namespace {

using namespace scheduletest;
using game::IdType;
using game::UIType;

class ScheduleTutorial : public Fixture {
 protected:
  static double Purse(Game& g) {
    return game::CoinAmount(g.Profile()->GetFloatValue(IdType::Coin1), g.Profile()->GetFloatValue(IdType::Coin2))
        .ToDouble()
        .value_or(-1.0);
  }
  static game::GuideModule* Guide() { return game::MainGame::Module()->GetModule<game::GuideModule>(); }
  // A new player: the prologue comes first and its end opens the main form;
  // enough stamina for the tutorial's gig.
  static ::testing::AssertionResult ToTheMainForm(Game& g) {
    if (!g.ReachMainGame()) return ::testing::AssertionFailure() << "the game did not start";
    if (!storytest::PlayPrologue(g)) return ::testing::AssertionFailure() << "the prologue did not lead to the main form";
    if (!g.StepUntil([&] {
          g.ConfirmDialogs();
          game::MainUI* m = g.Main();
          return m && m->Visible() && m->Alpha() >= 1.f;
        }, 3000)) {
      return ::testing::AssertionFailure() << "the main form did not come up";
    }
    g.Profile()->ChangeIntValue(IdType::PhysicalStrength, 30, true, false);
    return ::testing::AssertionSuccess();
  }
  // Waits until tutorial step `id` is on screen.
  static bool StepShown(Game& g, int id) {
    return g.StepUntil([&] {
      g.ConfirmDialogs();
      game::UGUIForm* form = g.Form(UIType::GuideUI);
      return form && form->Available() && Guide()->CurrentGuideUIId() != 0 &&
             g.Attr(IdType::CurrentGuideId) == id - 1;
    }, 900);
  }
};

// Going back from an end form may roll an emergency, whose panel would cover
// the board's back button: the return takes a roll outside the emergency
// chance (Tips 3 = 10).
bool ReturnWithoutEmergency(scheduletest::Game& g) {
  int seed = 1;
  for (; seed < 10000; ++seed) {
    sl::Random probe(static_cast<uint64_t>(seed));
    if (probe.Range(0, 100) > 10) break;
  }
  sl::Random calm(static_cast<uint64_t>(seed));
  g.Module()->SetRandom(&calm);
  const bool clicked = g.ClickIn(game::UIType::ScheduleEndUI, "panel/returnBtn");
  g.Module()->SetRandom(nullptr);
  return clicked;
}

TEST_F(ScheduleTutorial, ANewPlayerIsLedThroughTheFirstGig) {
  const fs::path fresh = dir.path / "fresh";
  fs::create_directories(fresh);
  double income = 0, purse = 0;
  {
    Game g(suiteDir->path / "content", fresh, Url());
    ASSERT_TRUE(ToTheMainForm(g));

    // The prologue's label award opens a dialog as step 1 comes up; StepShown
    // answers it with a tap, which the waiting step lets through.
    ASSERT_TRUE(StepShown(g, 1)) << "step 1 points at the schedule button";
    ASSERT_FALSE(g.ConfirmDialogs()) << "a dialog is still open over step 1";
    ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
    ASSERT_TRUE(g.WaitUp(UIType::ScheduleUIPanel));
    EXPECT_EQ(g.Schedules()->schedulePool.front(), game::ScheduleModule::kTutorialScheduleId)
        << "the tutorial's gig is first in the pool";
    ASSERT_TRUE(StepShown(g, 2));
    ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1"));
    ASSERT_TRUE(StepShown(g, 3));
    ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"));
    ASSERT_TRUE(g.WaitUp(UIType::SchedulePlayUIPanel));
    EXPECT_EQ(g.Module()->curScheduleID, game::ScheduleModule::kTutorialScheduleId);
    ASSERT_TRUE(g.StepUntil([&] {
      sl::GameObject* next = g.In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/NextBtn");
      if (next && next->ActiveInHierarchy()) {
        g.driver->Click(next);
        g.Step(3);
      }
      return Guide()->CurrentGuideUIId() != 0 && g.Attr(IdType::CurrentGuideId) == 3;
    }, 900)) << "step 4 points at the first option";
    ASSERT_TRUE(g.ClickIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt/ChoicBtn1"));
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 4);
    EXPECT_FALSE(g.In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/ReturnBtn")->ActiveSelf())
        << "no way out in the middle of the tutorial's gig";
    ASSERT_TRUE(g.PlayUntilEnd({}));
    ASSERT_TRUE(g.EndButtonsUp());
    ASSERT_TRUE(StepShown(g, 5));
    ASSERT_TRUE(ReturnWithoutEmergency(g));
    ASSERT_TRUE(g.WaitGone(UIType::ScheduleEndUI));
    ASSERT_TRUE(StepShown(g, 6)) << "step 6 shows the board's stamina";
    ASSERT_TRUE(g.driver->ClickAt({360, 640}));
    g.Step(3);
    ASSERT_TRUE(StepShown(g, 7));
    ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/Top/backBtn"));
    ASSERT_TRUE(g.WaitGone(UIType::ScheduleUIPanel));
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 7);
    EXPECT_EQ(g.Schedules()->GetFinshScheduleByScheduleId(game::ScheduleModule::kTutorialScheduleId), 350105);

    // On the main form: the earrings (steps 8 and 9, up to level 3), the
    // necklace (10 and 11, up to level 2), then the task bar (12), the last.
    auto* tools = game::MainGame::Tools();
    ASSERT_TRUE(tools->ChangePlayerCoin(true, "900|K"));
    auto stepTarget = [&]() -> sl::GameObject* {
      auto* step = dynamic_cast<game::GuideUI*>(g.Form(UIType::GuideUI));
      return step && step->Target() ? &step->Target()->Owner() : nullptr;
    };
    // A tap in the middle of the element the step on screen points at.
    auto tapTarget = [&] {
      sl::GameObject* t = stepTarget();
      ASSERT_NE(t, nullptr) << "no step on screen";
      g.driver->ClickAt(sl::UITestDriver::CentreOf(*t));
      g.Step(3);
    };
    // A tap outside the hole of a step that closes on such a tap.
    auto tapBeside = [&] {
      ASSERT_TRUE(g.driver->ClickAt({360, 120}));
      g.Step(3);
    };
    ASSERT_TRUE(StepShown(g, 8)) << "step 8 points at the earrings";
    tapTarget();
    EXPECT_EQ(g.Attr(IdType::EarringsLevel), 1) << "the tap through the hole did not upgrade the earrings";
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 8);
    ASSERT_TRUE(StepShown(g, 9));
    tapBeside();
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 8) << "step 9 closed before the earrings reached level 3";
    for (int i = 0; i < 5 && g.Attr(IdType::EarringsLevel) < 3; ++i) tapTarget();
    EXPECT_EQ(g.Attr(IdType::EarringsLevel), 3);
    tapBeside();
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 9);
    ASSERT_TRUE(StepShown(g, 10)) << "step 10 points at the necklace";
    tapTarget();
    EXPECT_EQ(g.Attr(IdType::NecklaceLevel), 1);
    ASSERT_TRUE(StepShown(g, 11));
    for (int i = 0; i < 5 && g.Attr(IdType::NecklaceLevel) < 2; ++i) tapTarget();
    EXPECT_GE(g.Attr(IdType::NecklaceLevel), 2);
    tapBeside();
    ASSERT_TRUE(StepShown(g, 12)) << "step 12 points at the task bar";
    ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/TaskBtn")));
    g.Step(3);
    EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 12) << "the tutorial did not reach its last step";
    EXPECT_EQ(game::GuideModule::GetGuideRow(g.Attr(IdType::CurrentGuideId))->NextId, 0);
    EXPECT_EQ(Guide()->CurrentGuideUIId(), 0);

    // The task chain: the earrings task is complete and claimed; the next asks
    // for a gig, which the task panel leads to; claimed, the chain moves on.
    auto* tasks = g.Record<game::TaskProfile>(game::UserDataType::TaskProfile);
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(g.WaitUp(UIType::TaskPanel));
    ASSERT_EQ(tasks->CurTask.TaskId, 1);
    EXPECT_EQ(tasks->CurTask.taskState, game::TaskState::Finish);
    ASSERT_TRUE(g.ClickIn(UIType::TaskPanel, "TaskBtn"));
    g.Step(30);
    ASSERT_EQ(tasks->CurTask.TaskId, 2);
    EXPECT_EQ(tasks->CurTask.TaskType, game::GameTaskType::SchedulePlot);
    EXPECT_EQ(tasks->CurTask.taskState, game::TaskState::None);
    if (!g.Up(UIType::TaskPanel)) {
      ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/TaskBtn")));
      ASSERT_TRUE(g.WaitUp(UIType::TaskPanel));
    }
    ASSERT_TRUE(g.ClickIn(UIType::TaskPanel, "TaskBtn"));
    ASSERT_TRUE(g.WaitUp(UIType::ScheduleUIPanel)) << "the gig task does not lead to the board";
    game::ScheduleProfile* s = g.Schedules();
    ASSERT_FALSE(s->schedulePool.empty());
    s->schedulePool[0] = 90135001;
    g.Refresh(UIType::ScheduleUIPanel, {});
    g.Step(3);
    ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"));
    ASSERT_TRUE(g.WaitUp(UIType::SchedulePlayUIPanel));
    ASSERT_TRUE(g.PlayUntilEnd({0}));
    ASSERT_TRUE(g.EndButtonsUp());
    EXPECT_EQ(tasks->CurTask.taskState, game::TaskState::Finish) << "a played gig did not complete the gig task";
    // The third star of the day offers the star exchange over the end form
    // (its form loads in the background, so wait for it as for any other).
    ASSERT_TRUE(g.WaitUp(UIType::StarExchangePanel));
    ASSERT_TRUE(g.ClickIn(UIType::StarExchangePanel, "panel/ReceiveBtn"));
    ASSERT_TRUE(g.WaitGone(UIType::StarExchangePanel));
    ASSERT_TRUE(ReturnWithoutEmergency(g));
    ASSERT_TRUE(g.WaitGone(UIType::ScheduleEndUI));
    ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/Top/backBtn"));
    ASSERT_TRUE(g.WaitGone(UIType::ScheduleUIPanel));
    ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/TaskBtn")));
    ASSERT_TRUE(g.WaitUp(UIType::TaskPanel));
    ASSERT_TRUE(g.ClickIn(UIType::TaskPanel, "TaskBtn"));
    g.Step(30);
    EXPECT_EQ(tasks->CurTask.TaskId, 3) << "the chain did not move past its gig task";

    // A later start, two hours after the player left: past the tutorial the
    // offline-income panel comes up and pays the time away.
    auto* coins = game::MainGame::Module()->GetModule<game::CoinModule>();
    coins->CoinStop();
    coins->CoinAddChange();
    g.Flush();
    income = coins->GetCoinAddCount().ToDouble().value_or(-1);
    purse = Purse(g);
  }
  Game g(suiteDir->path / "content", fresh, Url());
  ASSERT_TRUE(g.ReachMainGame());
  // The game read the exit time at its entry; the clock now stands two hours
  // on (both the device and the server's time as the game keeps it).
  ASSERT_EQ(g.Form(UIType::OffLineUiPanel), nullptr);
  g.time->Advance(2 * 3600.0);
  ASSERT_TRUE(g.WaitUp(UIType::OffLineUiPanel, 3000)) << "no offline-income panel after the time away";
  EXPECT_EQ(g.Form(UIType::AVGUI), nullptr) << "the prologue played again";
  auto* panel = g.FormAs<game::OffLineUiPanel>(UIType::OffLineUiPanel);
  ASSERT_NE(panel, nullptr);
  const int64_t away = panel->LastTime();
  // Give or take the minute that the frames stepped ran ahead of the wall clock.
  EXPECT_GT(away, 2 * 3600 - 120);
  EXPECT_LT(away, 2 * 3600 + 120);
  const double before = Purse(g);
  EXPECT_GE(before, purse * 0.999);
  ASSERT_TRUE(g.ClickIn(UIType::OffLineUiPanel, "GetBtn"));
  ASSERT_TRUE(g.WaitGone(UIType::OffLineUiPanel, 600));
  const double paid = Purse(g) - before;
  EXPECT_GT(income, 0.0);
  EXPECT_NEAR(paid, income * static_cast<double>(away), income * 3) << "the time away was not paid as shown";
  EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 12);
  EXPECT_EQ(g.Form(UIType::GuideUI), nullptr) << "a finished tutorial shows a step again";
}


// Step 2 lights the whole first cell, its start button too: a new player who
// taps that button starts the gig at once. Step 3 then points at the board's
// start button, which lies under the gig: it waits there, unseen, instead of
// darkening the gig and swallowing every tap; back on the board it shows.
TEST_F(ScheduleTutorial, AGigStartedFromTheLitCellIsPlayedAndTheNextStepWaitsOnTheBoard) {
  const fs::path fresh = dir.path / "fresh";
  fs::create_directories(fresh);
  Game g(suiteDir->path / "content", fresh, Url());
  ASSERT_TRUE(ToTheMainForm(g));
  ASSERT_TRUE(StepShown(g, 1));
  ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
  ASSERT_TRUE(g.WaitUp(UIType::ScheduleUIPanel));
  ASSERT_TRUE(StepShown(g, 2));
  ASSERT_TRUE(g.ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"))
      << "the lit cell's start button cannot be tapped";
  ASSERT_TRUE(g.WaitUp(UIType::SchedulePlayUIPanel));
  g.Step(10);
  EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 2);
  auto* step = dynamic_cast<game::GuideUI*>(g.Form(UIType::GuideUI));
  ASSERT_NE(step, nullptr) << "step 3 is not waiting";
  EXPECT_TRUE(step->CoveredByForm());
  EXPECT_FALSE(step->IsRaycastLocationValid({360, 640})) << "the waiting step takes the gig's taps";
  ASSERT_TRUE(g.PlayUntilEnd({0, 0, 0, 0})) << "the gig cannot be played under the waiting step";
  ASSERT_TRUE(g.EndButtonsUp());
  ASSERT_TRUE(ReturnWithoutEmergency(g));
  ASSERT_TRUE(g.WaitGone(UIType::ScheduleEndUI));
  ASSERT_TRUE(g.WaitGone(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g.StepUntil([&] { return !step->CoveredByForm(); }, 900));
  g.Step(3);
  EXPECT_TRUE(step->IsRaycastLocationValid({360, 120})) << "step 3 did not show again on the board";
  EXPECT_EQ(g.Attr(IdType::CurrentGuideId), 2);
}

}  // namespace
