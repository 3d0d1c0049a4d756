// A returning player plays a two-section S-class gig from the main form:
// the board, the play form's lines and options, a rollback ending and its
// retry, the end form's stars and awards, "next" to the second section, the
// payout once, the pool slot redrawn, the fans' feed, and a restart that
// finds all of it saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ScheduleRows.h"
#include "game/economy/CoinModule.h"
#include "game/schedule/ScheduleDefaultEndUI.h"
#include "tests/integration/schedule/ScheduleSession.h"

namespace {

using namespace scheduletest;
using game::IdType;
using game::UIType;

// The pool, the board's first cell, the record queries and the redraw check all use this id, and
// the point and section numbers below (130102, 1302, 130205) belong to it. Another schedule here
// would need all of them changed.
constexpr int kFilm = 90113000;  // two sections, a rollback ending in the first
// Taken three times in this test: at the start, at the retry and at "next", 3 * 6 = 18, so the
// stamina set below has to cover at least that.
constexpr int kFilmCost = 6;

class SchedulePlay : public Fixture {};

// One long run in which each step starts from the state the last one left. ASSERT therefore guards
// the steps the rest depends on, and EXPECT the values that can fail without stopping the run.
TEST_F(SchedulePlay, AWorkGigFromTheMainFormToItsPayoutAndARestart) {
  auto g = Boot();
  game::PlayerProfile* p = g->Profile();
  game::ScheduleProfile* s = g->Schedules();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(s, nullptr);
  p->ChangeIntValue(IdType::PhysicalStrength, 60, true, false);
  p->ChangeIntValue(IdType::FANSNum, 100000, true, false);
  p->ChangeIntValue(IdType::ActingSkills, 20, true, false);
  // The film stands in slot 0, which the board shows as ScheduleCell1. The other three ids are
  // checked again at the end: only slot 0 may have changed by then.
  s->schedulePool = {kFilm, 90135001, 90124000, 90160000};
  s->curScheduleId = -1;
  // The next daily refresh is put after the module's present time, so the pool chosen above is not
  // due for a redraw while the test still counts on its ids.
  s->NextRefSchedulepoolTimes = game::ScheduleProfile::NextDailyRefreshAfter(g->Module()->Now());
  g->Module()->RefSchedulePool();
  // Baselines for the whole test. Rewards are checked as differences from these, both before and
  // after the restart, so the player's starting values do not matter.
  const int acting = g->Attr(IdType::ActingSkills);
  const int praise = g->Attr(IdType::PublicPraise);
  const int fans = g->Attr(IdType::FANSNum);
  const int stars = g->Attr(IdType::StarNum);
  const int favour = g->Favor()->GetNPCFavorByNPCType(6);
  const std::string coinsBefore = g->TextAt("SafePanel/Top/CoinBar/Coin");

  // The board opens from the main form's schedule button.
  ASSERT_NE(g->Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn"), nullptr);
  EXPECT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel)) << "the board did not open";
  const std::string cell1 = "SafePanel/WorkSchedulePanel/ScheduleCell1/";
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, cell1 + "RefScheduleName"), "电影《逆光》");
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, cell1 + "progress"), "进度：0/2");
  EXPECT_NE(g->TextIn(UIType::ScheduleUIPanel, cell1 + "award").find("奖励："), std::string::npos);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（3/3)");
  EXPECT_FALSE(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/MainPlotCell/RefScheduleName").empty());

  // Start: the stamina is taken once.
  int stamina = g->Attr(IdType::PhysicalStrength);
  // The stamina is read again just before each paid step, so each comparison covers a single
  // charge and not the sum of the earlier ones.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, cell1 + "StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel)) << "the play form did not open";
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - kFilmCost);
  EXPECT_EQ(g->TextIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/ScheduleName1"), "电影《逆光》");
  EXPECT_NE(g->TextIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/TalkBox/TalkAbout").find("逆光"),
            std::string::npos);
  EXPECT_TRUE(g->Up(UIType::ScheduleUIPanel)) << "the board stays under the play form";

  // The wrong choice leads to a rollback ending; its retry pays again and
  // goes back to the choice.
  ASSERT_TRUE(g->PlayUntilEnd({1}));
  // PlayUntilEnd returns true for either kind of ending, so the form that is up has to be checked
  // separately. Choice index 1 is the second option, ChoicBtn2.
  ASSERT_TRUE(g->Up(UIType::ScheduleDefaultEndUI)) << "a rollback ending opens the retry form";
  EXPECT_EQ(s->GetFinshSecCount(kFilm), 0) << "a rollback ending finishes no section";
  EXPECT_EQ(g->Attr(IdType::StarNum), stars);
  stamina = g->Attr(IdType::PhysicalStrength);
  // The form can be up before its button is. Clicking has to wait until the button and all its
  // parents are active, here for at most 300 frames.
  ASSERT_TRUE(g->StepUntil([&] {
    sl::GameObject* b = g->In(UIType::ScheduleDefaultEndUI, "panel/returnBtn");
    return b && b->ActiveInHierarchy();
  }, 300));
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleDefaultEndUI, "panel/returnBtn"));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - kFilmCost) << "the retry pays the stamina again";
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleDefaultEndUI));
  g->Step(5);
  EXPECT_EQ(g->Module()->curSchedulePointId, 130102) << "the run went back to the last choice";

  // The right choice: a good ending, one star, the end form.
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->Up(UIType::ScheduleEndUI));
  EXPECT_EQ(g->Form(UIType::SchedulePlayUIPanel), nullptr) << "the play form closes at the section end";
  // This also confirms any one-button dialog that comes up over the end form while its buttons are
  // awaited.
  ASSERT_TRUE(g->EndButtonsUp());
  auto* end = g->FormAs<game::ScheduleEndUI>(UIType::ScheduleEndUI);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->StarText(), std::to_string(stars + 1) + "/3");
  EXPECT_NE(g->TextIn(UIType::ScheduleEndUI, "panel/award").find("演技+6"), std::string::npos)
      << g->TextIn(UIType::ScheduleEndUI, "panel/award");
  EXPECT_EQ(g->TextIn(UIType::ScheduleEndUI, "panel/nextBtn"), "下一节");
  EXPECT_EQ(s->curScheduleId, kFilm) << "a counted S-class schedule is in progress after its first section";
  // The record already names the section to play next, not the one just finished.
  EXPECT_EQ(s->curScheduleSecId, 1302);
  // A tap that lands on the ended run again pays nothing twice.
  const int actingAfterOne = g->Attr(IdType::ActingSkills);
  // Called on the module directly, past the forms. Both calls reach a run that has already ended,
  // so the acting skill must stay at the value read just before them.
  g->Module()->ScheduleEnd(false);
  g->Module()->Next(-1, false);
  g->Step(3);
  EXPECT_EQ(g->Attr(IdType::ActingSkills), actingAfterOne);
  // The first section brings 6 acting in all. The final check expects 11, which leaves 5 for the
  // second section and the schedule's own awards.
  EXPECT_EQ(actingAfterOne, acting + 6);

  // "下一节": the second section, paid once more, played to its end.
  stamina = g->Attr(IdType::PhysicalStrength);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/nextBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleEndUI)) << "the end form closes on next";
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - kFilmCost);
  EXPECT_EQ(g->TextIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/ScheduleSec"), "杀青");
  // The transcript lists the lines so far.
  ASSERT_TRUE(g->ClickIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/ReviewBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleReviewUI));
  EXPECT_GE(g->Module()->GetAllScheduleTalkData().size(), 1u);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleReviewUI, "Panel/closeBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleReviewUI));
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->Up(UIType::ScheduleEndUI));
  ASSERT_TRUE(g->EndButtonsUp());
  // After the last section the same button offers a new random schedule instead of "下一节".
  EXPECT_EQ(g->TextIn(UIType::ScheduleEndUI, "panel/nextBtn"), "随机新通告");
  auto* coins = game::MainGame::Module()->GetModule<game::CoinModule>();
  // The expected text goes through the coin module's own formatting, so the check holds however
  // 600 is abbreviated.
  EXPECT_EQ(g->TextIn(UIType::ScheduleEndUI, "panel/money"), "+" + coins->GetCoinString(600))
      << "the schedule's coins are shown";

  // Back to the board.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleEndUI));
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel));
  g->Step(10);

  // Run on two different Game objects against the same baselines, with "when" telling the failures
  // apart. The parameter shares its name with the namespace: lookup before "::" skips variables,
  // so "game::" is still the namespace and "game." the object. An ASSERT in here leaves only the
  // lambda, not the test.
  auto check = [&](Game& game, const char* when) {
    game::ScheduleProfile* rec = game.Schedules();
    EXPECT_EQ(game.Attr(IdType::ActingSkills), acting + 11) << when;
    EXPECT_EQ(game.Attr(IdType::PublicPraise), praise + 12) << when;
    EXPECT_EQ(game.Attr(IdType::FANSNum), fans + 400) << when;
    // One star from each of the two sections; the rollback ending in between gave none.
    EXPECT_EQ(game.Attr(IdType::StarNum), stars + 2) << when;
    EXPECT_EQ(game.Favor()->GetNPCFavorByNPCType(6), favour + 5) << when;
    EXPECT_EQ(rec->GetFinshScheduleByScheduleId(kFilm), 130205) << when;
    EXPECT_EQ(rec->GetFinshSecCount(kFilm), 2) << when;
    EXPECT_TRUE(rec->GetEndPointIdIsEnd(kFilm, 130106)) << "the rollback ending reached is kept " << when;
    EXPECT_EQ(rec->curScheduleId, -1) << when;
    EXPECT_EQ(rec->Sch_S, 2) << when;
    // Has to hold before the slots are indexed below, hence ASSERT.
    ASSERT_EQ(rec->schedulePool.size(), 4u) << when;
    EXPECT_NE(rec->schedulePool[0], kFilm) << "the finished schedule's slot is drawn again " << when;
    EXPECT_EQ(rec->schedulePool[1], 90135001) << when;
    EXPECT_EQ(rec->schedulePool[2], 90124000) << when;
    EXPECT_EQ(rec->schedulePool[3], 90160000) << when;
    EXPECT_TRUE(rec->GetCurPointHasAward(130203)) << when;
    const std::vector<int>& posts = game.Feed()->GetAllFansCommentData();
    // Exactly one of each: 0 means a post was lost, 2 that it was added again, for instance while
    // loading after the restart.
    for (int post : {9, 10, 11}) {
      EXPECT_EQ(std::count(posts.begin(), posts.end(), post), 1) << "post " << post << " " << when;
    }
    EXPECT_GT(game.Feed()->GetActivityCount(), 0) << when;
    EXPECT_TRUE(game.RedDot(11)) << when;
    EXPECT_TRUE(game.RedDot(10)) << when;
  };
  check(*g, "before the restart");
  // The bar shows formatted text. If 600 reads the same as 0 in that format, the payment cannot be
  // seen there and the comparison would prove nothing.
  if (coins->GetCoinString(600) != coins->GetCoinString(0)) {
    EXPECT_NE(g->TextAt("SafePanel/Top/CoinBar/Coin"), coinsBefore) << "the coins were paid";
  }
  // The reopened board must show the redrawn slot, not the cell text from before the gig.
  EXPECT_NE(g->TextIn(UIType::ScheduleUIPanel, cell1 + "RefScheduleName"), "电影《逆光》");
  // The saves must be out before the game is destroyed, since the second boot has only the player
  // folder and the server to load from.
  g->Flush();
  g.reset();

  // Boots from the same player folder as the first game. The check then reads every record from
  // the new Game, and only the plain numbers of the baselines are carried over.
  auto again = Boot();
  check(*again, "after the restart");
}

}  // namespace
