// The run's bookkeeping where it used to go wrong: a rollback ending that
// finished the section and lost the first-finish awards, the schedule in
// progress wiped by another schedule's replay, "看广告进入" locking the board
// with an uncounted run, a lost emergency's "next", the star bar below zero,
// and the feed's draws, pages and finish-minute index.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/SocialRows.h"
#include "game/social/FriendCircleModule.h"
#include "tests/integration/schedule/ScheduleSession.h"

namespace {

using namespace scheduletest;
using game::IdType;
using game::UIType;

class ScheduleRun : public Fixture {
 protected:
  std::unique_ptr<Game> Ready() {
    auto g = Boot();
    game::PlayerProfile* p = g->Profile();
    p->ChangeIntValue(IdType::PhysicalStrength, 90, true, false);
    p->ChangeIntValue(IdType::FANSNum, 100000, true, false);
    g->Schedules()->curScheduleId = -1;
    g->Schedules()->schedulePool = {90135000, 90135001, 90124000, 90160000};
    g->Schedules()->NextRefSchedulepoolTimes = game::ScheduleProfile::NextDailyRefreshAfter(g->Module()->Now());
    return g;
  }
  static bool ClickQuitOrEnter(Game& g) {
    for (sl::UIForm* f : g.UI().GetAllLoadedUIForms()) {
      sl::GameObject* second = f->Logic() ? f->Logic()->Owner().Find("Modes/Mode2/Cancel") : nullptr;
      if (second && second->ActiveInHierarchy()) {
        g.driver->Click(second);
        g.Step(3);
        return true;
      }
    }
    return false;
  }
};

TEST_F(ScheduleRun, ARollbackEndingFinishesNothingAndTheRealEndingPaysTheFirstFinishAwards) {
  auto g = Ready();
  game::ScheduleModule* m = g->Module();
  game::ScheduleProfile* s = g->Schedules();
  const int fans = g->Attr(IdType::FANSNum);
  const int acting = g->Attr(IdType::ActingSkills);
  const int stars = g->Attr(IdType::StarNum);
  const int sch = s->Sch_C;
  ASSERT_TRUE(m->StartSchdule(90135001, -1, true));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g->PlayUntilEnd({1}));  // the wink: a rollback ending
  ASSERT_TRUE(g->Up(UIType::ScheduleDefaultEndUI));
  EXPECT_EQ(s->GetFinshSecCount(90135001), 0);
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(90135001), -1) << "a rollback ending does not finish the schedule";
  EXPECT_EQ(s->Sch_C, sch);
  EXPECT_EQ(g->Attr(IdType::StarNum), stars);
  m->ScheduleEnd(true);
  EXPECT_EQ(g->Attr(IdType::FANSNum), fans) << "nothing is paid at a rollback ending";
  m->Next(-1, false);
  m->Skip();
  EXPECT_EQ(m->curSchedulePointId, 351106) << "the ended run does not move";

  // The retry returns to its rollback point and takes back the wink's -5 fans.
  ASSERT_TRUE(g->StepUntil([&] {
    sl::GameObject* b = g->In(UIType::ScheduleDefaultEndUI, "panel/returnBtn");
    return b && b->ActiveInHierarchy();
  }, 300));
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleDefaultEndUI, "panel/returnBtn"));
  EXPECT_EQ(m->curSchedulePointId, 351102);
  EXPECT_EQ(std::count(m->LastPoint().begin(), m->LastPoint().end(), 351104), 0);
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleDefaultEndUI));
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->Up(UIType::ScheduleEndUI));
  ASSERT_TRUE(g->EndButtonsUp());
  // The point (+10 fans, +1 acting), the section (+1 acting) and the schedule (+40 fans).
  EXPECT_EQ(g->Attr(IdType::FANSNum), fans + 50);
  EXPECT_EQ(g->Attr(IdType::ActingSkills), acting + 2);
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(90135001), 351105);
  EXPECT_EQ(s->Sch_C, sch + 1);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
}

TEST_F(ScheduleRun, OnlyTheScheduleInProgressIsClearedAndOnlyCountedWorkRunsAreEverInProgress) {
  auto g = Ready();
  game::ScheduleModule* m = g->Module();
  game::ScheduleProfile* s = g->Schedules();
  // An uncounted replay of another schedule's last section keeps the one in progress.
  s->curScheduleId = 90113000;
  s->curScheduleSecId = 1302;
  s->schedulePool[0] = 90113000;
  ASSERT_TRUE(m->StartSchdule(90135000, -1, false));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->EndButtonsUp());
  EXPECT_EQ(s->curScheduleId, 90113000);
  EXPECT_EQ(s->curScheduleSecId, 1302);
  // The star bar of a section that gave no new star starts at the stars held.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleEndUI));
  g->Profile()->ChangeIntValue(IdType::StarNum, 0, true, false);
  ASSERT_TRUE(m->StartSchdule(90135000, -1, false));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  auto* end = g->FormAs<game::ScheduleEndUI>(UIType::ScheduleEndUI);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->StarText(), "0/3") << "never -1/3";
  ASSERT_TRUE(g->EndButtonsUp());
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleEndUI));

  // "看广告进入": after the video the run starts; an uncounted one is not "in progress".
  s->curScheduleId = -1;
  s->curScheduleSecId = -1;
  g->Profile()->ChangeIntValue(IdType::ActingSkills, 0, true, false);
  game::ScheduleModule::RewardVideoHook() = [](std::function<void(bool)> done) { done(true); };
  EXPECT_FALSE(m->StartSchdule(90124000, -1, false));
  g->Step(20);
  std::string dialog;
  for (sl::UIForm* f : g->UI().GetAllLoadedUIForms()) {
    if (f->UIFormAssetName().find("DialogForm") == std::string::npos || !f->Logic()) continue;
    for (sl::Text* t : f->Logic()->Owner().GetComponentsInChildren<sl::Text>()) dialog += t->GetText() + "|";
  }
  EXPECT_NE(dialog.find("您的当前属性还差演技：5"), std::string::npos) << dialog;
  const int stamina = g->Attr(IdType::PhysicalStrength);
  ASSERT_TRUE(ClickQuitOrEnter(*g));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - 4);
  EXPECT_EQ(s->curScheduleId, -1);
  game::UIExtension::CloseUIForm(g->UI(), UIType::SchedulePlayUIPanel);
  g->Step(5);
  // The same entry of a counted run marks it in progress.
  EXPECT_FALSE(m->StartSchdule(90124000, -1, true));
  g->Step(20);
  ASSERT_TRUE(ClickQuitOrEnter(*g));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  EXPECT_EQ(s->curScheduleId, 90124000);
  game::ScheduleModule::RewardVideoHook() = nullptr;
}

TEST_F(ScheduleRun, ALostEmergencysNextReplaysItAndStartsNoPoolSchedule) {
  auto g = Ready();
  game::ScheduleModule* m = g->Module();
  game::ScheduleProfile* s = g->Schedules();
  s->EmergencyId = 90150000;
  s->EmergencyEndTime = m->Now() + 600000;
  const std::vector<int> pool = s->schedulePool;
  ASSERT_TRUE(m->StartSchdule(90150000, -1, false));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g->PlayUntilEnd({1}));  // the rumour spreads: a plain ending of the last section
  ASSERT_TRUE(g->Up(UIType::ScheduleEndUI));
  sl::GameObject* next = g->In(UIType::ScheduleEndUI, "panel/nextBtn");
  ASSERT_TRUE(next && next->ActiveSelf()) << "a lost emergency offers its replay at once";
  ASSERT_TRUE(g->EndButtonsUp());
  EXPECT_EQ(g->TextIn(UIType::ScheduleEndUI, "panel/nextBtn"), "看广告重玩");
  game::ScheduleModule::RewardVideoHook() = [](std::function<void(bool)> done) { done(true); };
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/nextBtn"));
  game::ScheduleModule::RewardVideoHook() = nullptr;
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  EXPECT_EQ(m->curScheduleID, 90150000) << "the emergency is played again";
  EXPECT_FALSE(m->bIsneedCount);
  EXPECT_EQ(s->curScheduleId, -1);
  EXPECT_EQ(s->schedulePool, pool);
}

TEST_F(ScheduleRun, TheFeedDrawsWithinItsBoundsPagesNewestFirstAndRebuildsItsMinuteIndex) {
  auto g = Ready();
  auto* feedModule = game::MainGame::Module()->GetModule<game::FriendCircleModule>();
  ASSERT_NE(feedModule, nullptr);
  game::BigEventsPrototype backwards;
  backwards.Activitedown = 9;
  backwards.Activiteup = 4;
  for (int i = 0; i < 50; ++i) {
    const int n = feedModule->DrawActivity(backwards);
    ASSERT_GE(n, 4);
    ASSERT_LE(n, 9);
  }
  EXPECT_EQ(feedModule->GetBigEventsPlusDataById(99999), nullptr);

  game::FriendCircleProfile* feed = g->Feed();
  feed->FansCommentDataList.clear();
  for (int i = 0; i < 25; ++i) feed->FansCommentDataList.push_back(i);
  struct Case {
    int page;
    std::vector<int> ids;
  };
  for (const Case& c : {Case{1, {24, 23, 22, 21, 20, 19, 18, 17, 16, 15}}, Case{2, {14, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
                        Case{3, {4, 3, 2, 1, 0}}, Case{0, {}}}) {
    EXPECT_EQ(feed->GetOnePageFansCommentData(10, c.page), c.ids) << "page " << c.page;
  }
  feed->FansCommentDataList.clear();

  // A finished S-class schedule stands in the minute index, also after a restart.
  game::ScheduleProfile* s = g->Schedules();
  s->AddFinshSchedule(90113000, 130205);
  g->Module()->NewScheduleTypeReviewDic();
  feedModule->RefreshFinishTongGaoDic();
  const std::string key = game::FriendCircleProfile::MinuteKey(s->GetScheduleFinishTimeById(90113000));
  ASSERT_NE(feed->GetFinishTongGaoDataDicCount().Find(key), nullptr);
  game::MainGame::GetSvrData()->Save(game::UserDataType::FriendCircleProfile);
  g->Flush();
  g.reset();
  auto again = Boot();
  const auto* ids = again->Feed()->GetFinishTongGaoDataDicCount().Find(key);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(*ids, std::vector<int>{90113000});
}

}  // namespace

namespace {

// An automatic-choice point (the music festival's "拉回气氛" point) shows no
// options: at its last line the play form takes the first way whose check
// passes (eloquence 3 or more: the rap), else the first way without a check
// (sing on as planned), and the gig goes on to its ending either way.
TEST_F(ScheduleRun, AnAutomaticChoiceTakesTheWayItsCheckOpensAndElseTheUntestedWay) {
  constexpr int kFestival = 90124001;
  constexpr int kAutomatic = 241104;
  const struct {
    int eloquence;
    int way;
    int notWay;
  } cases[] = {{5, 241106, 241107}, {0, 241107, 241106}};
  for (const auto& c : cases) {
    SCOPED_TRACE("eloquence " + std::to_string(c.eloquence));
    auto g = Ready();
    game::ScheduleModule* m = g->Module();
    game::PlayerProfile* p = g->Profile();
    p->ChangeIntValue(IdType::SingingSkills, 5, true, false);
    p->ChangeIntValue(IdType::EloquenceLV, c.eloquence, true, false);
    // Little stage experience: the silent branch before it leads to the automatic point.
    game::ScheduleModule::PlotItemBag().ChangeProp(4, 0);
    g->Schedules()->schedulePool = {90135000, kFestival, 90124000, 90160000};
    ASSERT_TRUE(m->StartSchdule(kFestival, -1, true));
    ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
    std::vector<int> visited;
    bool optionsAtAutomatic = false;
    ASSERT_TRUE(g->StepUntil([&] {
      g->ConfirmDialogs();
      if (g->Up(UIType::ScheduleEndUI)) return true;
      const int point = m->curSchedulePointId;
      if (visited.empty() || visited.back() != point) visited.push_back(point);
      for (int k = 1; k <= 4 && point == kAutomatic; ++k) {
        sl::GameObject* b = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt/ChoicBtn" + std::to_string(k));
        if (b && b->ActiveInHierarchy()) optionsAtAutomatic = true;
      }
      sl::GameObject* next = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/NextBtn");
      if (next && next->ActiveInHierarchy()) {
        g->driver->Click(next);
        g->Step(3);
      }
      return false;
    }, 6000)) << "the festival gig did not reach its end form";
    EXPECT_FALSE(optionsAtAutomatic) << "the automatic point offered its options";
    auto has = [&](int id) { return std::find(visited.begin(), visited.end(), id) != visited.end(); };
    EXPECT_TRUE(has(kAutomatic));
    EXPECT_TRUE(has(c.way)) << "the automatic point did not take " << c.way;
    EXPECT_FALSE(has(c.notWay));
    EXPECT_TRUE(has(241105)) << "the gig did not reach its ending";
    ASSERT_TRUE(g->EndButtonsUp());
    ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
    ASSERT_TRUE(g->WaitGone(UIType::ScheduleEndUI));
    g->Flush();
  }
}

}  // namespace
