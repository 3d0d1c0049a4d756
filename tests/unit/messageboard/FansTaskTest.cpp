// The fans task: when it is offered, its countdown and timeout, progress and
// claim, and what survives a restart of the game on the real store.
#include "tests/unit/messageboard/BoardRig.h"

namespace boardtest {
namespace {

using game::IdType;

std::string TextOf(Rig& rig, const char* name) {
  sl::GameObject* go = rig.form->FindChildRecursive(name);
  auto* t = go ? go->GetComponent<sl::Text>() : nullptr;
  return t ? t->GetText() : std::string("<none>");
}

std::string DialogMessage(Rig& rig) {
  auto* d = rig.Dialog();
  if (!d) return {};
  auto* t = d->Owner().FindChildRecursive("Message")->GetComponent<sl::Text>();
  return t ? t->GetText() : std::string();
}

bool ClickDialog(Rig& rig, const std::string& path) {
  auto* d = rig.Dialog();
  return d && rig.Click(d->Owner().Find(path));
}

sl::GameObject* Widget(Rig& rig) { return rig.form->FindChildRecursive("FansTask"); }

// Waits for the board to offer a task; the seconds it took, or -1.
double WaitForOffer(Rig& rig, double limit) {
  // Rounds to the nearest whole number of frames. The id is read before each step, so a task
  // already on offer gives 0. Callers pass 130 for a wait of at most 120 s, which leaves room for
  // an offer near the limit.
  const int frames = static_cast<int>(limit / Rig::kFrame + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (rig.Profile().GetIntValue(IdType::FansTaskId) != 0) return i * Rig::kFrame;
    rig.Step();
  }
  return -1;
}

// Steps until the countdown has ticked `n` more times (or the task ended);
// every tick must count exactly one second. The ticks seen.
int RunTicks(Rig& rig, int n) {
  int seen = 0;
  int last = rig.Fans()->DeltaTime();
  // Allows 40 frames for each expected tick plus 40 spare, 1240 for n = 30, so a countdown that
  // has stopped still ends the loop, and the caller's comparison catches the count below n.
  for (int i = 0; i < 40 * n + 40 && seen < n; ++i) {
    rig.Step();
    const int now = rig.Fans()->DeltaTime();
    if (now == last) continue;
    // Counted before the running check, so the tick that ends the task is included. Its value is
    // left unchecked, because DeltaTime is compared only while the task runs.
    ++seen;
    if (!rig.Fans()->IsRunning()) break;
    EXPECT_EQ(now, last + 1);
    last = now;
  }
  return seen;
}

// The table gets a single row with id 1, so an offer is this same task each time and tests can
// expect 1 in FansTaskId. r1 and r2 bound the wait before an offer, 60 to 120 s by default.
RigOptions OneTask(int time, int conditionType, int condition, int reward, int r1 = 60, int r2 = 120) {
  RigOptions o;
  o.fansTaskText = FansRow(1, time, conditionType, condition, reward, r1, r2);
  return o;
}

TEST(FansTaskTexts, ConditionAndRemainingTime) {
  struct Case {
    // need is the progress so far and condition the amount wanted: {1003, 1, 30} must read "1/30".
    // Type 1004 is one the text function does not know.
    int type, need, condition;
    const char* text;
  };
  const Case cases[] = {
      {1003, 1, 30, "需要：人气 1/30"}, {1005, 5, 10, "需要：唱功 5/10"}, {1006, 0, 3, "需要：演技 0/3"},
      {1008, 6, 6, "需要：口才 6/6"},  {1004, 2, 9, "未知条件"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::FansTask::ConditionText(c.type, c.need, c.condition), c.text);
  EXPECT_EQ(game::FansTask::RemainText(90), "剩余 01:30");
  EXPECT_EQ(game::FansTask::RemainText(3700), "剩余 01:40") << "hours are not shown";
  EXPECT_EQ(game::FansTask::RemainText(0), "剩余 00:00");
  EXPECT_EQ(game::FansTask::RemainText(-5), "剩余 00:00");
}

TEST(FansTaskFlow, OfferedAfterItsWaitThenCountsDownAndTimesOutWithoutPaying) {
  Rig rig(OneTask(90, 1005, 3, 50));
  EXPECT_FALSE(Widget(rig)->ActiveSelf());
  const double waited = WaitForOffer(rig, 130);
  ASSERT_GE(waited, 0);
  // WaitForOffer measures in whole frames, so its result can differ slightly from the drawn wait;
  // two frames of slack are given at both ends of the 60 to 120 s range.
  EXPECT_GE(waited + 2 * Rig::kFrame, 60.0);
  EXPECT_LE(waited, 120.0 + 2 * Rig::kFrame);
  const float line = rig.board->FansTaskLine();
  EXPECT_EQ(line, static_cast<float>(static_cast<int>(line))) << "a whole number of seconds";
  EXPECT_TRUE(Widget(rig)->ActiveSelf());
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 01:30");

  // The ticks add up to the row's 90 seconds: 1 leaves 89 (01:29), 30 more leave 59 and cross the
  // minute, 58 more leave 1, and the last one ends the task.
  EXPECT_EQ(RunTicks(rig, 1), 1);
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 01:29");
  EXPECT_EQ(RunTicks(rig, 30), 30);
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 00:59");
  const int popularity = rig.Profile().GetIntValue(IdType::PopularityNum);
  EXPECT_EQ(RunTicks(rig, 58), 58);
  EXPECT_TRUE(Widget(rig)->ActiveSelf()) << "one second left";
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 00:01");
  EXPECT_EQ(RunTicks(rig, 1), 1);
  EXPECT_FALSE(rig.Fans()->IsRunning());
  EXPECT_FALSE(Widget(rig)->ActiveSelf());
  rig.Step(10);
  EXPECT_EQ(DialogMessage(rig), "粉丝任务超时未完成");
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 1) << "ended only when the dialog is answered";

  ASSERT_TRUE(ClickDialog(rig, "Modes/Mode1/Confirm"));
  rig.Step(10);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 0);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskTime), 0);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity) << "a timeout pays nothing";
  EXPECT_EQ(rig.tasks->HasTask(rig.Fans()->CountDownId()), false);

  // The next task comes after a new wait and starts from its full time.
  ASSERT_GE(WaitForOffer(rig, 130), 0);
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 01:30");
}

TEST(FansTaskFlow, ProgressOpensTheScheduleBoardUntilReachedThenPaysExactlyOnce) {
  Rig rig(OneTask(600, 1005, 10, 50));
  game::ConnectMessageBoard();
  ASSERT_GE(WaitForOffer(rig, 130), 0);
  rig.Profile().AddIntValue(IdType::ActingSkills, 4, true, false);  // another condition does not count
  // Type 1005 counts singing. Were the 4 acting points counted as well, the saved progress would
  // be 9 instead of 5.
  rig.Profile().AddIntValue(IdType::SingingSkills, 5, true, false);
  rig.Step();
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskNeedCount), 5);

  ASSERT_TRUE(rig.ClickPath("fansTaskBtn"));
  rig.Step(3);
  sl::GameObject* panel = rig.form->FindChildRecursive("fansTaskOpen");
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(TextOf(rig, "fansTaskTitle"), "请求1");
  EXPECT_EQ(TextOf(rig, "fansTaskNeed"), "需要：唱功 5/10");
  EXPECT_EQ(TextOf(rig, "fansTaskAward"), "奖励：人气 50");
  rig.Step(3);
  EXPECT_FALSE(sl::Log::CapturedContains("Up_Btn加载失败", sl::LogLevel::Warning)) << "the sprite is shipped";

  const int popularity = rig.Profile().GetIntValue(IdType::PopularityNum);
  // Earlier messages are dropped so that only a load that follows the coming click can satisfy the
  // check for the schedule panel.
  sl::Log::ClearCaptured();
  // The same button serves both outcomes: at 5/10 it leads to the schedule board and pays nothing,
  // at 10/10 below it claims the reward.
  ASSERT_TRUE(rig.ClickPath("GoButton"));
  EXPECT_FALSE(panel->ActiveSelf());
  rig.Step(3);
  // The schedule board's layout is not shipped yet: its load is what shows the open.
  EXPECT_TRUE(sl::Log::CapturedContains("UIPanel/ScheduleUIPanel.json", sl::LogLevel::Info) ||
              game::UIExtension::HasUIForm(*rig.ui, game::UIType::ScheduleUIPanel))
      << "the schedule board is asked for";
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity);
  EXPECT_TRUE(Widget(rig)->ActiveSelf());

  // The board covers the main form; the player goes back to it.
  if (game::UIExtension::HasUIForm(*rig.ui, game::UIType::ScheduleUIPanel)) {
    game::UIExtension::CloseUIForm(*rig.ui, game::UIType::ScheduleUIPanel);
    rig.Step(3);
  }
  rig.Profile().AddIntValue(IdType::SingingSkills, 5, true, false);
  rig.Step();
  ASSERT_TRUE(rig.ClickPath("fansTaskBtn"));
  rig.Step(3);
  EXPECT_EQ(TextOf(rig, "fansTaskNeed"), "需要：唱功 10/10");
  ASSERT_TRUE(rig.ClickPath("GoButton"));
  rig.Step(10);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity + 50);
  EXPECT_EQ(DialogMessage(rig), "获取人气50");
  EXPECT_FALSE(Widget(rig)->ActiveSelf());
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 0);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskNeedCount), 0);

  // Taps and ticks that come late pay nothing more.
  rig.Fans()->refreshData();
  // Clicked without asserting the result, since the task is over and the click may hit nothing;
  // only the unchanged popularity matters.
  rig.Click(rig.form->FindChildRecursive("GoButton"));
  rig.Run(2);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity + 50);
  EXPECT_FALSE(rig.Fans()->IsRunning());
}

TEST(FansTaskRestart, AClaimedTaskIsNotPaidAgainAndARunningOneGoesOnWhereItStood) {
  // Each block below is one run of the game: leaving it destroys the rig, and the shared directory
  // carries the saved profile into the next. dir is declared first so that it outlives all of
  // them.
  TempDir dir;
  int popularity = 0;
  {
    RigOptions o = OneTask(600, 1006, 2, 80);
    o.dataDir = dir.Path();
    Rig rig(o);
    game::ConnectMessageBoard();
    ASSERT_GE(WaitForOffer(rig, 130), 0);
    rig.Profile().AddIntValue(IdType::ActingSkills, 2, true, false);
    rig.Step();
    ASSERT_TRUE(rig.ClickPath("fansTaskBtn"));
    rig.Step();
    ASSERT_TRUE(rig.ClickPath("GoButton"));
    rig.Step(5);
    // Read after the claim, so it already holds the 80 paid; the later runs compare with it to
    // show the payment was both saved and not repeated.
    popularity = rig.Profile().GetIntValue(IdType::PopularityNum);
  }
  {
    RigOptions o = OneTask(600, 1006, 2, 80);
    o.dataDir = dir.Path();
    o.startAsNewPlayer = false;
    Rig rig(o);
    EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity);
    EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 0);
    EXPECT_FALSE(Widget(rig)->ActiveSelf());
    // A new task, 30 s into its countdown when the game goes down.
    ASSERT_GE(WaitForOffer(rig, 130), 0);
    EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 10:00");
    EXPECT_EQ(RunTicks(rig, 30), 30);
    EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 09:30");
  }
  {
    RigOptions o = OneTask(600, 1006, 2, 80);
    o.dataDir = dir.Path();
    o.startAsNewPlayer = false;
    Rig rig(o);
    EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 1);
    // The profile stores the seconds elapsed, not those left: 30 saved of 600 leaves 570, shown as
    // 09:30.
    EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskTime), 30);
    EXPECT_TRUE(Widget(rig)->ActiveSelf());
    EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 09:30");
    EXPECT_EQ(rig.Profile().GetIntValue(IdType::PopularityNum), popularity);
  }
}

TEST(FansTaskRestart, ATimedOutTaskLeftUnansweredComesBackWithItsFullTime) {
  TempDir dir;
  {
    RigOptions o = OneTask(90, 1005, 3, 50);
    o.dataDir = dir.Path();
    Rig rig(o);
    ASSERT_GE(WaitForOffer(rig, 130), 0);
    EXPECT_EQ(RunTicks(rig, 90), 90);
    rig.Step(10);
    EXPECT_EQ(DialogMessage(rig), "粉丝任务超时未完成");
  }
  // The first run ended with the dialog still open, so the id was not cleared. The second run must
  // show 01:30 again and not time out at once from the 90 seconds already used.
  RigOptions o = OneTask(90, 1005, 3, 50);
  o.dataDir = dir.Path();
  o.startAsNewPlayer = false;
  Rig rig(o);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 1);
  EXPECT_TRUE(Widget(rig)->ActiveSelf());
  EXPECT_EQ(TextOf(rig, "fansTaskTime"), "剩余 01:30");
}

TEST(FansTaskRestart, ATaskTheTableNoLongerHasIsEndedAndANewOneIsOffered) {
  TempDir dir;
  {
    RigOptions o = OneTask(90, 1005, 3, 50);
    o.dataDir = dir.Path();
    // Without a board nothing reacts to id 9, which the one-row table lacks, so the two values
    // reach the store as written and the second run meets them at its start.
    o.instantiateBoard = false;
    Rig rig(o);
    rig.Profile().ChangeIntValue(IdType::FansTaskId, 9, true, false);
    rig.Profile().ChangeIntValue(IdType::FansTaskNeedCount, 2, true, false);
  }
  RigOptions o = OneTask(90, 1005, 3, 50);
  o.dataDir = dir.Path();
  o.startAsNewPlayer = false;
  Rig rig(o);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskId), 0);
  EXPECT_EQ(rig.Profile().GetIntValue(IdType::FansTaskNeedCount), 0);
  EXPECT_TRUE(sl::Log::CapturedContains("has no FansTask row", sl::LogLevel::Warning));
  EXPECT_GE(WaitForOffer(rig, 130), 0);
}

}  // namespace
}  // namespace boardtest
