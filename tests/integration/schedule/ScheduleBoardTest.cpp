// The board's slots, refresh counter and locks, a pool that could never be
// played, emergencies (rolled after a gig, played, failed once when they run
// out, also across a restart), the star exchange and NPC schedules.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ScheduleRows.h"
#include "game/schedule/NPCSchedulePlayUIPanel.h"
#include "game/data/StoryRows.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGUIModule.h"
#include "game/schedule/NpcScheduleInfoPanel.h"
#include "game/schedule/StarExchangePanel.h"
#include "game/tools/ToolsComponent.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Random.h"
#include "tests/integration/schedule/ScheduleSession.h"

namespace {

using namespace scheduletest;
using game::IdType;
using game::UIType;

constexpr int kOpening = 90135000;  // one section, C class
constexpr int kRumour = 90150000;   // emergency: -30 fans, -5 praise

class ScheduleBoard : public Fixture {
 protected:
  void OpenBoard(Game& g) {
    ASSERT_TRUE(g.driver->Click(g.Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
    ASSERT_TRUE(g.WaitUp(UIType::ScheduleUIPanel)) << "the board did not open";
  }
  static std::string Cell(int i, const std::string& child) {
    return "SafePanel/WorkSchedulePanel/ScheduleCell" + std::to_string(i) + "/" + child;
  }
  static bool Active(Game& g, const std::string& path) {
    sl::GameObject* go = g.In(UIType::ScheduleUIPanel, path);
    return go && go->ActiveInHierarchy();
  }
  static bool Clickable(Game& g, const std::string& path) {
    return game::schedulekit::Clickable(g.In(UIType::ScheduleUIPanel, path));
  }
};

TEST_F(ScheduleBoard, SlotsLocksAndTheRefreshCounter) {
  auto g = Boot();
  game::ScheduleProfile* s = g->Schedules();
  s->schedulePool = {kOpening, game::ScheduleProfile::kEmptyPoolSlot, 90124000, 90160000};
  s->curScheduleId = 90124000;
  s->curScheduleSecId = 2401;
  s->RefTimes = 0;
  s->NextRefSchedulepoolTimes = game::ScheduleProfile::NextDailyRefreshAfter(g->Module()->Now());
  OpenBoard(*g);

  // An empty slot: "敬请期待", nothing to start, no lock and no progress left over.
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, Cell(2, "RefScheduleName")), "敬请期待");
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, Cell(2, "award")), "");
  EXPECT_FALSE(Clickable(*g, Cell(2, "StartBtn")));
  EXPECT_FALSE(Active(*g, Cell(2, "lockImg")));
  EXPECT_FALSE(Active(*g, Cell(2, "progress")));
  // A schedule in progress locks the other work slots, the refresh and the NPC tab; never the course.
  EXPECT_TRUE(Active(*g, Cell(1, "lockImg")));
  EXPECT_FALSE(Active(*g, Cell(3, "lockImg")));
  EXPECT_FALSE(Active(*g, Cell(4, "lockImg")));
  EXPECT_FALSE(Clickable(*g, "SafePanel/WorkSchedulePanel/refBtn"));
  EXPECT_FALSE(Clickable(*g, "SafePanel/npcBtn"));
  EXPECT_TRUE(Active(*g, "SafePanel/npcBtn/lockImg"));
  // A locked slot's start reaches the run, which refuses with its dialog.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, Cell(1, "StartBtn")));
  g->Step(20);
  EXPECT_EQ(g->Form(UIType::SchedulePlayUIPanel), nullptr);
  ASSERT_TRUE(g->ConfirmDialogs());
  EXPECT_NE(g->lastDialog.find("请先完成通告 网剧《青春练习曲》"), std::string::npos) << g->lastDialog;

  // Without a schedule in progress: three free refreshes, counted down, never below 0.
  s->curScheduleId = -1;
  s->curScheduleSecId = -1;
  game::MainGame::Event()->Fire(std::make_shared<game::UiRefreshDataEventArgs>(UIType::ScheduleUIPanel,
                                                                              std::vector<std::any>{}));
  g->Step(3);
  EXPECT_TRUE(Clickable(*g, "SafePanel/WorkSchedulePanel/refBtn"));
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（3/3)");
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refBtn"));
  g->Step(3);
  EXPECT_EQ(s->RefTimes, 1);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（2/3)");
  EXPECT_EQ(s->schedulePool.size(), 4u);
  s->RefTimes = 5;
  game::MainGame::Event()->Fire(std::make_shared<game::UiRefreshDataEventArgs>(UIType::ScheduleUIPanel,
                                                                              std::vector<std::any>{}));
  g->Step(3);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（0/3)");
  // Past the free refreshes a rewarded video pays for one.
  game::ScheduleModule::RewardVideoHook() = [](std::function<void(bool)> done) { done(true); };
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refBtn"));
  EXPECT_EQ(s->RefTimes, 6);
  game::ScheduleModule::RewardVideoHook() = nullptr;
}

// The board stays open while the clock moves past 19:00 UTC (the player
// kept it up over the evening, or the device slept): the pool is redrawn in
// place, the free refreshes come back on the board, and the draw that misses
// an S-class gig for the pity threshold's time brings one. A second evening
// refreshes again, and a restart keeps what the refresh saved.
TEST_F(ScheduleBoard, TheEveningRefreshRedrawsTheOpenBoardAndThePityRuleBringsAnSGig) {
  static sl::Random seeded(20261227);
  auto g = Boot();
  game::ScheduleProfile* s = g->Schedules();
  game::ScheduleModule* m = g->Module();
  m->SetRandom(&seeded);
  const int pity = m->TipsValue(game::ScheduleModule::kTipsPityThreshold);
  ASSERT_GT(pity, 0);
  auto isS = [&](int id) { return m->GetScheduleType(id) == static_cast<int>(IdType::Annunciate_WorkS); };
  s->schedulePool = {kOpening, 90135001, 90124000, 90160000};
  ASSERT_TRUE(std::none_of(s->schedulePool.begin(), s->schedulePool.end(), isS));
  s->curScheduleId = -1;
  s->curScheduleSecId = -1;
  s->RefTimes = 3;
  s->NotBrushOutNums = pity - 1;
  const int64_t firstEvening = game::ScheduleProfile::NextDailyRefreshAfter(m->Now());
  s->NextRefSchedulepoolTimes = firstEvening;
  OpenBoard(*g);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（0/3)");
  EXPECT_EQ(s->schedulePool[0], kOpening);

  // The evening comes with the board open.
  g->time->Advance(static_cast<double>(firstEvening - m->Now()) / 1000.0 + 5.0);
  g->Step(5);
  EXPECT_EQ(s->NextRefSchedulepoolTimes, firstEvening + 86400000LL);
  EXPECT_EQ(s->RefTimes, 0);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（3/3)")
      << "the board still shows the refreshes used before the evening";
  ASSERT_EQ(s->schedulePool.size(), 4u);
  EXPECT_TRUE(std::any_of(s->schedulePool.begin(), s->schedulePool.end(), isS))
      << "the pity rule brought no S-class gig";
  EXPECT_EQ(s->NotBrushOutNums, 0);
  for (int i = 0; i < 4; ++i) {
    const auto* row = m->GetScheduleConfigByScheduleId(s->schedulePool[static_cast<size_t>(i)]);
    const std::string want = row ? row->Name : "敬请期待";
    EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, Cell(i + 1, "RefScheduleName")), want) << "slot " << i + 1;
  }

  // A second evening with the board still open.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refBtn"));
  EXPECT_EQ(s->RefTimes, 1);
  const int64_t secondEvening = s->NextRefSchedulepoolTimes;
  g->time->Advance(static_cast<double>(secondEvening - m->Now()) / 1000.0 + 5.0);
  g->Step(5);
  EXPECT_EQ(s->RefTimes, 0) << "the second evening did not refresh the open board";
  EXPECT_EQ(s->NextRefSchedulepoolTimes, secondEvening + 86400000LL);
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/refbtntips"), "剩余免费刷新次数（3/3)");
  // Kept across a restart: the refresh was saved.
  const std::vector<int> pool = s->schedulePool;
  m->SetRandom(nullptr);
  g->Flush();
  g.reset();
  g = Boot();
  EXPECT_EQ(g->Schedules()->NextRefSchedulepoolTimes, secondEvening + 86400000LL);
  EXPECT_EQ(g->Schedules()->RefTimes, 0);
  EXPECT_EQ(g->Schedules()->schedulePool, pool);
}

// The story cell names the section the main story goes on with, and its
// start button opens that section in the story form; back on the board the
// cell names the next one.
TEST_F(ScheduleBoard, TheStoryCellContinuesTheMainStory) {
  auto g = Boot();
  g->Profile()->ChangeIntValue(IdType::PhysicalStrength, 90, true, false);
  auto* story = g->Record<game::AVGProfile>(game::UserDataType::AVGProfile);
  ASSERT_NE(story, nullptr);
  const int plot = story->curPlotID, sec = story->curSecID;
  OpenBoard(*g);
  const std::string name = g->TextIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/MainPlotCell/RefScheduleName");
  EXPECT_NE(name, "敬请期待");
  EXPECT_FALSE(name.empty());
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/MainPlotCell/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::AVGUI)) << "the story cell opened no story";
  auto* engine = game::MainGame::Module()->GetModule<game::AVGUIModule>();
  ASSERT_NE(engine, nullptr);
  const auto* current = engine->GetCurSecConfig();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Name, name) << "the story started another section than the cell names";
  EXPECT_EQ(story->curPlotID, plot);
  EXPECT_EQ(story->curSecID, sec);
}

TEST_F(ScheduleBoard, APoolThatCouldNeverBePlayedIsMendedWhenTheBoardOpens) {
  auto g = Boot();
  game::ScheduleProfile* s = g->Schedules();
  // In progress but missing from the pool: it goes back into slot 0.
  s->schedulePool = {kOpening, 90135001, 90124000, 90160000};
  s->curScheduleId = 90113001;
  s->curScheduleSecId = 1311;
  OpenBoard(*g);
  EXPECT_EQ(s->schedulePool[0], 90113001);
  EXPECT_FALSE(Active(*g, Cell(1, "lockImg")));
  EXPECT_TRUE(Clickable(*g, Cell(1, "StartBtn")));
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/Top/backBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ScheduleUIPanel));
  // An NPC schedule "in progress" (never cleared by any ending) is forgotten.
  s->curScheduleId = 90140000;
  s->schedulePool = {kOpening};
  OpenBoard(*g);
  EXPECT_EQ(s->curScheduleId, -1);
  EXPECT_EQ(s->schedulePool.size(), 4u);
  EXPECT_TRUE(Clickable(*g, "SafePanel/WorkSchedulePanel/refBtn"));
}

TEST_F(ScheduleBoard, AnEmergencyIsRolledAfterAGigCountsDownAndIsPlayed) {
  auto g = Boot();
  game::PlayerProfile* p = g->Profile();
  game::ScheduleProfile* s = g->Schedules();
  p->ChangeIntValue(IdType::PhysicalStrength, 60, true, false);
  s->schedulePool = {kOpening, 90135001, 90124000, 90160000};
  s->curScheduleId = -1;
  s->EmergencyId = -1;
  OpenBoard(*g);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, Cell(1, "StartBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  // The game needs nothing; the song needs singing 3.
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->EndButtonsUp());
  // A seed whose first roll lies within the emergency chance (Tips 3 = 10).
  int seed = 1;
  for (; seed < 10000; ++seed) {
    sl::Random probe(static_cast<uint64_t>(seed));
    if (probe.Range(0, 100) <= 10) break;
  }
  sl::Random rng(static_cast<uint64_t>(seed));
  g->Module()->SetRandom(&rng);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  g->Module()->SetRandom(nullptr);
  ASSERT_NE(s->EmergencyId, -1) << "the roll brought an emergency";
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel));
  g->Step(5);
  EXPECT_TRUE(Active(*g, "SafePanel/EmergencyPanel"));
  const std::string left = g->TextIn(UIType::ScheduleUIPanel, "SafePanel/EmergencyLastTime");
  EXPECT_FALSE(left.empty());
  g->Seconds(3.2);
  EXPECT_TRUE(Active(*g, "SafePanel/EmergencyPanel/window")) << "the window shows after the reveal";
  EXPECT_NE(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/EmergencyLastTime"), left) << "the countdown runs";

  // Played and won: no penalty, the emergency is cleared, "next" is not offered.
  s->EmergencyId = kRumour;
  s->EmergencyEndTime = g->Module()->Now() + 600000;
  const int fans = g->Attr(IdType::FANSNum);
  const int praise = g->Attr(IdType::PublicPraise);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/EmergencyPanel/window/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  EXPECT_NE(s->EmergencyStartTime, -1);
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->EndButtonsUp());
  EXPECT_FALSE(g->In(UIType::ScheduleEndUI, "panel/nextBtn")->ActiveInHierarchy()) << "a won emergency offers no replay";
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  EXPECT_EQ(s->EmergencyId, -1);
  EXPECT_EQ(s->EmergencyStartTime, -1);
  EXPECT_EQ(g->Attr(IdType::FANSNum), fans + 20);
  EXPECT_EQ(g->Attr(IdType::PublicPraise), praise + 8);
}

TEST_F(ScheduleBoard, AnEmergencyRunningOutIsChargedOnceAndNeverDuringItsOwnRun) {
  auto g = Boot();
  game::PlayerProfile* p = g->Profile();
  game::ScheduleProfile* s = g->Schedules();
  p->ChangeIntValue(IdType::PhysicalStrength, 60, true, false);
  p->ChangeIntValue(IdType::FANSNum, 1000, true, false);
  p->ChangeIntValue(IdType::PublicPraise, 100, true, false);
  s->EmergencyId = kRumour;
  s->EmergencyEndTime = g->Module()->Now() + 4000;
  OpenBoard(*g);
  g->Seconds(3.2);
  ASSERT_NE(s->EmergencyId, -1);
  // The penalties read in the table cell's order (fans, then praise), not in attribute-number order.
  auto* tools = game::MainGame::Tools();
  ASSERT_NE(tools, nullptr);
  const std::string penalties =
      tools->GetIdtypeStr(IdType::FANSNum) + "-30  " + tools->GetIdtypeStr(IdType::PublicPraise) + "-5  ";
  EXPECT_EQ(g->TextIn(UIType::ScheduleUIPanel, "SafePanel/EmergencyPanel/window/Punish"), "惩罚：" + penalties);
  // Its deadline passes while the player answers it: the board waits.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/EmergencyPanel/window/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  g->Seconds(2);
  ASSERT_GE(g->Module()->Now(), s->EmergencyEndTime);
  g->Step(10);
  EXPECT_EQ(s->EmergencyId, kRumour) << "no failure while the emergency's own run is open";
  EXPECT_EQ(g->Attr(IdType::FANSNum), 1000);
  // The player quits the run; then the deadline applies, once.
  ASSERT_TRUE(g->ClickIn(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/ReturnBtn"));
  ASSERT_TRUE(g->StepUntil([&] {
    for (sl::UIForm* f : g->UI().GetAllLoadedUIForms()) {
      sl::GameObject* quit = f->Logic() ? f->Logic()->Owner().Find("Modes/Mode2/Cancel") : nullptr;
      if (quit && quit->ActiveInHierarchy()) return g->driver->Click(quit);
    }
    return false;
  }, 300));
  ASSERT_TRUE(g->WaitGone(UIType::SchedulePlayUIPanel));
  EXPECT_EQ(s->EmergencyStartTime, -1) << "leaving the run resets its start time";
  ASSERT_TRUE(g->StepUntil([&] { return s->EmergencyId == -1; }, 300));
  g->Step(30);
  EXPECT_EQ(g->Attr(IdType::FANSNum), 970);
  EXPECT_EQ(g->Attr(IdType::PublicPraise), 95);
  std::string seen;
  while (g->ConfirmDialogs()) seen += g->lastDialog;
  EXPECT_NE(seen.find("由于突发事件没有及时应对导致 " + penalties), std::string::npos) << seen;
  g->Module()->EmergencyFail();
  EXPECT_EQ(g->Attr(IdType::FANSNum), 970) << "a cleared emergency charges nothing again";

  // Pending when the game stops: after the restart it runs out on the board and is charged once.
  s->EmergencyId = kRumour;
  s->EmergencyEndTime = g->Module()->Now() + 1500;
  s->EmergencyStartTime = -1;
  game::MainGame::GetSvrData()->Save(game::UserDataType::ScheduleProfile);
  g->Flush();
  g.reset();
  auto again = Boot();
  OpenBoard(*again);
  ASSERT_TRUE(again->StepUntil([&] { return again->Schedules()->EmergencyId == -1; }, 1200));
  again->Step(10);
  EXPECT_EQ(again->Attr(IdType::FANSNum), 940);
  again->Flush();
  again.reset();
  auto third = Boot();
  EXPECT_EQ(third->Schedules()->EmergencyId, -1);
  EXPECT_EQ(third->Attr(IdType::FANSNum), 940);
}

TEST_F(ScheduleBoard, ThreeStarsExchangeForASuitFragment) {
  auto g = Boot();
  game::PlayerProfile* p = g->Profile();
  p->ChangeIntValue(IdType::StarNum, 5, true, false);
  p->ChangeIntValue(IdType::StarExchangetimes, 0, true, false);
  auto* suits = game::MainGame::Module()->GetModule<game::SuitUIModule>();
  ASSERT_NE(suits, nullptr);
  game::UIExtension::OpenUIForm(g->UI(), UIType::StarExchangePanel);
  ASSERT_TRUE(g->WaitUp(UIType::StarExchangePanel));
  EXPECT_EQ(g->TextIn(UIType::StarExchangePanel, "panel/Award"), "星光少女碎片");
  ASSERT_TRUE(g->ClickIn(UIType::StarExchangePanel, "panel/ReceiveBtn"));
  EXPECT_EQ(g->Attr(IdType::StarNum), 2);
  EXPECT_EQ(g->Attr(IdType::StarExchangetimes), 1);
  ASSERT_TRUE(g->WaitGone(UIType::StarExchangePanel));
  // Below three stars a button pays nothing and closes.
  game::UIExtension::OpenUIForm(g->UI(), UIType::StarExchangePanel);
  ASSERT_TRUE(g->WaitUp(UIType::StarExchangePanel));
  ASSERT_TRUE(g->ClickIn(UIType::StarExchangePanel, "panel/ReceiveBtn"));
  EXPECT_EQ(g->Attr(IdType::StarNum), 2);
  EXPECT_EQ(g->Attr(IdType::StarExchangetimes), 1);
  ASSERT_TRUE(g->WaitGone(UIType::StarExchangePanel));
  // A video pays two, and a second answer of the same video pays nothing.
  p->ChangeIntValue(IdType::StarNum, 6, true, false);
  std::function<void(bool)> answer;
  game::ScheduleModule::RewardVideoHook() = [&answer](std::function<void(bool)> done) { answer = std::move(done); };
  game::UIExtension::OpenUIForm(g->UI(), UIType::StarExchangePanel);
  ASSERT_TRUE(g->WaitUp(UIType::StarExchangePanel));
  ASSERT_TRUE(g->ClickIn(UIType::StarExchangePanel, "panel/AdvBtn"));
  ASSERT_TRUE(answer);
  auto twice = answer;
  twice(true);
  twice(true);
  game::ScheduleModule::RewardVideoHook() = nullptr;
  EXPECT_EQ(g->Attr(IdType::StarNum), 3);
  EXPECT_EQ(g->Attr(IdType::StarExchangetimes), 3);
}

TEST_F(ScheduleBoard, AnNpcSchedulePlaysInItsOwnForm) {
  auto g = Boot();
  game::PlayerProfile* p = g->Profile();
  p->ChangeIntValue(IdType::PhysicalStrength, 60, true, false);
  g->Schedules()->curScheduleId = -1;
  OpenBoard(*g);
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/npcBtn"));
  g->Step(5);
  auto* board = g->FormAs<game::ScheduleUIPanel>(UIType::ScheduleUIPanel);
  ASSERT_FALSE(board->WorkSchedulePanelActive());
  ASSERT_FALSE(g->Module()->GetNpcScheduleList().empty()) << "an NPC is open at the player's level";
  sl::GameObject* content = g->In(UIType::ScheduleUIPanel, "SafePanel/NpcSchedulePanel/ScrollRect/Viewport/Content");
  ASSERT_NE(content, nullptr);
  sl::GameObject* cell = content->FindChildRecursive("Cell 0");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(game::schedulekit::GetText(cell->Find("npcName")), "苏晴");
  EXPECT_NE(game::schedulekit::GetText(cell->Find("npcFavor")).find("好感度:  "), std::string::npos);

  // The card lists the favour events, locked below their threshold.
  ASSERT_TRUE(g->driver->Click(cell->Find("npcFavor")));
  ASSERT_TRUE(g->WaitUp(UIType::NpcScheduleInfoPanel));
  EXPECT_EQ(g->TextIn(UIType::NpcScheduleInfoPanel, "Panel/NpcName"), "艺名：苏晴");
  sl::GameObject* event = g->In(UIType::NpcScheduleInfoPanel, "Panel/scrollRect/Viewport/Content")->FindChildRecursive("Cell 0");
  ASSERT_NE(event, nullptr);
  const int favour = g->Favor()->GetNPCFavorByNPCType(5);
  if (favour < 30) {
    EXPECT_EQ(game::schedulekit::GetText(event->Find("mask/maskname")), "(好感度事件0)90140001");
    EXPECT_EQ(game::schedulekit::GetText(event->Find("mask/maskfavorlimit")), "(好感度达到30后解锁)");
  }
  ASSERT_TRUE(g->ClickIn(UIType::NpcScheduleInfoPanel, "Panel/returnBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::NpcScheduleInfoPanel));

  // Its ordinary schedule plays in the NPC play form, which pauses the board.
  const int stamina = g->Attr(IdType::PhysicalStrength);
  ASSERT_TRUE(g->driver->Click(cell->Find("scheduleBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::NPCSchedulePlayUIPanel));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - 3);
  EXPECT_FALSE(g->Form(UIType::ScheduleUIPanel)->Visible());
  auto* play = g->FormAs<game::NPCSchedulePlayUIPanel>(UIType::NPCSchedulePlayUIPanel);
  ASSERT_TRUE(g->StepUntil([&] { return play->StartCardWaiting(); }, 120));
  ASSERT_TRUE(g->ClickIn(UIType::NPCSchedulePlayUIPanel, "ScheduleStartWgt"));
  EXPECT_TRUE(play->Typing());
  // Tapping through: the talk area completes a line, then moves on; options are spoken first.
  for (int i = 0; i < 400 && !g->Up(UIType::ScheduleEndUI); ++i) {
    if (g->ConfirmDialogs()) continue;
    sl::GameObject* option = g->In(UIType::NPCSchedulePlayUIPanel, "SchedulePlayPanel/choiceBtnWgt/ChoiceBtn1");
    if (option && option->ActiveInHierarchy() && game::schedulekit::Clickable(option)) {
      g->driver->Click(option);
    } else if (g->Form(UIType::NPCSchedulePlayUIPanel)) {
      g->driver->Click(g->In(UIType::NPCSchedulePlayUIPanel, "SchedulePlayPanel/clickPanel"));
    }
    g->Step(3);
  }
  ASSERT_TRUE(g->Up(UIType::ScheduleEndUI)) << "the NPC schedule reached its end form";
  EXPECT_EQ(g->Form(UIType::NPCSchedulePlayUIPanel), nullptr);
  EXPECT_GT(g->Favor()->GetNPCFavorByNPCType(5), favour) << "the NPC's favour grew";
  EXPECT_EQ(g->Schedules()->curScheduleId, -1) << "an NPC schedule is never in progress";
}

}  // namespace
