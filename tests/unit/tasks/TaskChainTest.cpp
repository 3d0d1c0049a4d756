// The guide task chain on the shipped Task and AwardConfig tables: progress
// counted from real events, measured progress, the red dot, the claim and
// its award, and the chain's end.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "TaskChainRig.h"
#include "game/reddot/RedDotEvents.h"
#include "game/tasks/TaskEvents.h"
#include "game/boot/TaskWiring.h"
#include "game/ui/UIEvents.h"

namespace {

using game::GameTaskFinishEventArgs;
using game::GameTaskType;
using game::IdType;
using game::TaskState;
using recordstest::EventLog;
using taskstest::ChainRig;

class TaskChainTest : public ::testing::Test {
 protected:
  void Step(GameTaskType kind, std::any condition = {}) {
    chain.Post<GameTaskFinishEventArgs>(kind, 0, std::move(condition));
  }
  const game::BaseGameTask& Cur() { return chain.Tasks().CurTask; }

  ChainRig chain;
  EventLog<game::RedDotOpenEventArgs> lit{chain.rig.Events()};
  EventLog<game::GameTaskRefEventArgs> refreshed{chain.rig.Events()};
};

TEST_F(TaskChainTest, ANewPlayerStartsAtTaskOneAndCountsOnlyItsOwnKind) {
  ASSERT_FALSE(chain.Tasks().HasCurTask());
  game::PrepareTaskRecord();
  chain.rig.Step();
  // Task 1: earrings to level 3, measured from the present level (0).
  EXPECT_EQ(Cur(), game::BaseGameTask(1, GameTaskType::EarringsLv, 3));
  EXPECT_NE(chain.StoredTasks().find("\"TaskId\":1"), std::string::npos) << "the new task is saved at once";
  EXPECT_EQ(refreshed.Count(), 1u);

  Step(GameTaskType::HairLv);
  Step(GameTaskType::SchedulePlot, static_cast<int>(IdType::Annunciate_WorkC));
  EXPECT_EQ(Cur().finshTime, 0);
  Step(GameTaskType::EarringsLv);
  Step(GameTaskType::EarringsLv);
  EXPECT_EQ(Cur().finshTime, 2);
  EXPECT_EQ(Cur().taskState, TaskState::None);
  EXPECT_EQ(lit.Count(), 0u);
  EXPECT_NE(chain.StoredTasks().find("\"finshTime\":2"), std::string::npos) << "each step is saved";

  Step(GameTaskType::EarringsLv);
  chain.rig.Step();
  EXPECT_EQ(Cur().finshTime, 3);
  EXPECT_EQ(Cur().taskState, TaskState::Finish);
  ASSERT_EQ(lit.Count(), 1u);
  EXPECT_EQ(lit.events[0].RedDotId, 2);
  // A complete task takes no more progress and lights nothing again.
  Step(GameTaskType::EarringsLv);
  EXPECT_EQ(Cur().finshTime, 3);
  EXPECT_EQ(lit.Count(), 1u);
}

TEST_F(TaskChainTest, TheClaimPaysOnceAndMakesTheNextTaskCurrent) {
  auto& player = chain.Player();
  player.ChangeFloatValue(IdType::SecondCoin1, 5.0f, true, false);
  player.ChangeFloatValue(IdType::SecondCoin2, 0.0f, true, false);
  const float coinsBefore = player.GetFloatValue(IdType::Coin1);
  const int fansBefore = player.GetIntValue(IdType::FANSNum);
  game::PrepareTaskRecord();
  for (int i = 0; i < 3; ++i) Step(GameTaskType::EarringsLv);
  ASSERT_EQ(Cur().taskState, TaskState::Finish);

  chain.Tasks().GetTaskAward();
  chain.rig.Step();
  // Award 1: 60 s of income (5 a second) and 20 fans; task 2 is current.
  EXPECT_FLOAT_EQ(player.GetFloatValue(IdType::Coin1), coinsBefore + 300.0f);
  EXPECT_EQ(player.GetIntValue(IdType::FANSNum), fansBefore + 20);
  EXPECT_EQ(Cur(), game::BaseGameTask(2, GameTaskType::SchedulePlot, 1));
  EXPECT_NE(chain.StoredTasks().find("\"TaskId\":2"), std::string::npos);

  // A second claim of a task in progress pays nothing.
  chain.Tasks().GetTaskAward();
  EXPECT_FLOAT_EQ(player.GetFloatValue(IdType::Coin1), coinsBefore + 300.0f);
  EXPECT_EQ(player.GetIntValue(IdType::FANSNum), fansBefore + 20);
  EXPECT_EQ(Cur().TaskId, 2);
}

TEST_F(TaskChainTest, ConditionsOfScheduleAndGiftTasks) {
  struct Case {
    int task;
    GameTaskType kind;
    std::vector<std::any> steps;
    int progress;
    TaskState state;
  };
  const int big = static_cast<int>(IdType::SpuerLiveGift);
  const int small = static_cast<int>(IdType::NormalLiveGift);
  const std::vector<Case> cases = {
      // Task 5: one small gift; the big one does not count.
      {5, GameTaskType::GetLiveRoomGift, {big, big}, 0, TaskState::None},
      {5, GameTaskType::GetLiveRoomGift, {big, small}, 1, TaskState::Finish},
      // Task 11: the big gift only; a boxed IdType counts as its number.
      {11, GameTaskType::GetLiveRoomGift, {small, IdType::SpuerLiveGift}, 1, TaskState::Finish},
      // Task 27: five gifts of any kind.
      {27, GameTaskType::GetLiveRoomGift, {big, small, small, std::any()}, 4, TaskState::None},
      // Task 9: two C-grade schedules.
      {9, GameTaskType::SchedulePlot,
       {static_cast<int>(IdType::Annunciate_WorkA), static_cast<int>(IdType::Annunciate_WorkC), std::any(),
        static_cast<int>(IdType::Annunciate_WorkC)},
       2, TaskState::Finish},
      // Task 2: any schedule.
      {2, GameTaskType::SchedulePlot, {static_cast<int>(IdType::Annunciate_NPC)}, 1, TaskState::Finish},
  };
  for (const auto& c : cases) {
    chain.Take(c.task);
    for (const auto& condition : c.steps) Step(c.kind, condition);
    EXPECT_EQ(Cur().finshTime, c.progress) << "task " << c.task;
    EXPECT_EQ(Cur().taskState, c.state) << "task " << c.task;
  }
}

TEST_F(TaskChainTest, MeasuredTasksStartFromThePresentState) {
  auto& player = chain.Player();
  player.ChangeIntValue(IdType::PopularityLv, 5, true, false);
  player.ChangeIntValue(IdType::LivesLv, 3, true, false);
  player.ChangeIntValue(IdType::HairLevel, 2, true, false);
  struct Case {
    int task;
    int progress;
    int target;
    TaskState state;
  };
  const std::vector<Case> cases = {
      {4, 2, 2, TaskState::Finish},  // popularity 2 taken at level 5: complete at once, shown 2/2
      {8, 3, 5, TaskState::None},    // live-room level 5 taken at level 3
      {6, 2, 5, TaskState::None},    // hair to level 5 taken at level 2
      {2, 0, 1, TaskState::None},    // a counted task starts from 0
  };
  for (const auto& c : cases) {
    const size_t litBefore = lit.Count();
    chain.Take(c.task);
    chain.rig.Step();
    EXPECT_EQ(Cur().finshTime, c.progress) << "task " << c.task;
    EXPECT_EQ(Cur().maxFinshTime, c.target) << "task " << c.task;
    EXPECT_EQ(Cur().taskState, c.state) << "task " << c.task;
    EXPECT_EQ(lit.Count() - litBefore, c.state == TaskState::Finish ? 1u : 0u) << "task " << c.task;
  }
  // Each level-up after the task was taken counts one.
  chain.Take(6);
  Step(GameTaskType::HairLv);
  Step(GameTaskType::HairLv);
  EXPECT_EQ(Cur().finshTime, 4);
}

TEST_F(TaskChainTest, AMainPlotTaskNeedsThePlotAndTheSection) {
  // Task 7: plot 2 reached and section 202 unlocked.
  auto& story = chain.Story();
  story.plotID = 2;
  chain.Take(7);
  EXPECT_EQ(Cur().taskState, TaskState::None);
  Step(GameTaskType::MainPlot);
  EXPECT_EQ(Cur().finshTime, 0) << "a section end before 202 is unlocked does not count";
  story.UnLockSec.push_back(202);
  Step(GameTaskType::MainPlot);
  EXPECT_EQ(Cur().taskState, TaskState::Finish);
  // Taken with both already true, it is complete at once.
  chain.Take(7);
  EXPECT_EQ(Cur().taskState, TaskState::Finish);
  EXPECT_EQ(Cur().finshTime, 1);
}

TEST_F(TaskChainTest, AwardsScaleByTheRowsMultiplierRoundedUp) {
  auto& player = chain.Player();
  // Task 12 (a course, multiplier 1.5): 2 acting, singing and eloquence each -> 3.
  const int acting = player.GetIntValue(IdType::ActingSkills);
  chain.Take(12);
  Step(GameTaskType::SchedulePlot, static_cast<int>(IdType::Annunciate_Course));
  chain.Tasks().GetTaskAward();
  EXPECT_EQ(player.GetIntValue(IdType::ActingSkills), acting + 3);
  EXPECT_EQ(Cur().TaskId, 13);

  // Task 9 (no multiplier): NPC type 5 gains 10 favour over its initial 10.
  chain.Take(9);
  Step(GameTaskType::SchedulePlot, static_cast<int>(IdType::Annunciate_WorkC));
  Step(GameTaskType::SchedulePlot, static_cast<int>(IdType::Annunciate_WorkC));
  chain.Tasks().GetTaskAward();
  const int* favour = chain.Favour().NPCfavorDic.Find(5);
  ASSERT_NE(favour, nullptr);
  EXPECT_EQ(*favour, 20);
  EXPECT_NE(chain.rig.kv->GetString(chain.rig.store->LocalKey(game::UserDataType::NPCFavorProfile)).find("5,20"),
            std::string::npos);
}

TEST_F(TaskChainTest, OddMultipliersRoundUpInTheAwardAndTheFavour) {
  // A small chain of its own: 7 likes and favour 5 for NPC type 3, times 1.5.
  auto& tables = chain.rig.runtime->Get<sl::DataTableManager>();
  ASSERT_NE(tables.CreateDataTableFromText<game::TaskPrototype>(
                "Task", "\t1\t甲\t甲\t0\t10\t1\t0\t0\t1\t1.5\t2\n\t2\t乙\t乙\t0\t10\t1\t0\t0\t1\t0\t0\n"),
            nullptr);
  ASSERT_NE(tables.CreateDataTableFromText<game::AwardConfigPrototype>("AwardConfig", "\t1\t1\t1002,7|2001,3|2002,5\n"),
            nullptr);
  chain.tasks->Init();
  std::vector<std::pair<int, int>> favours;
  game::GameTaskComponent::GetHooks().AddNPCFavorByNpcType = [&](int type, int favour) {
    favours.emplace_back(type, favour);
  };
  auto& player = chain.Player();
  const int likes = player.GetIntValue(IdType::LikesNum);
  for (int task : {1, 2}) {
    chain.Take(task);
    Step(GameTaskType::GetLiveRoomGift, static_cast<int>(IdType::NormalLiveGift));
    chain.Tasks().GetTaskAward();
  }
  EXPECT_EQ(player.GetIntValue(IdType::LikesNum), likes + 11 + 7);
  EXPECT_EQ(favours, (std::vector<std::pair<int, int>>{{3, 8}, {3, 5}}));
}

TEST_F(TaskChainTest, StaminaAwardsGoThroughTheStaminaManager) {
  // Task 2's award: 120 s of income and 5 stamina.
  EventLog<game::UiRefreshDataEventArgs> mainUi(chain.rig.Events());
  const int stamina = chain.Player().GetIntValue(IdType::PhysicalStrength);
  chain.Take(2);
  Step(GameTaskType::SchedulePlot, static_cast<int>(IdType::Annunciate_WorkS));
  chain.Tasks().GetTaskAward();
  chain.rig.Step();
  EXPECT_EQ(chain.Player().GetIntValue(IdType::PhysicalStrength), stamina + 5);
  bool staminaShown = false;
  for (const auto& e : mainUi.events) {
    if (e.uiType == game::UIType::MainUI && !e.args.empty() && std::any_cast<int>(e.args[0]) == 8) staminaShown = true;
  }
  EXPECT_TRUE(staminaShown) << "the main form is told to show the new stamina";
}

TEST_F(TaskChainTest, TheLastTaskStaysClaimedAndUnknownTasksAreNotTaken) {
  chain.Take(30);
  auto& player = chain.Player();
  player.ChangeIntValue(IdType::PopularityLv, 13, true, false);
  chain.Take(30);
  ASSERT_EQ(Cur().taskState, TaskState::Finish);
  chain.Tasks().GetTaskAward();
  EXPECT_EQ(Cur().TaskId, 30);
  EXPECT_EQ(Cur().taskState, TaskState::GetAward);
  chain.Tasks().CheckNewTask();
  EXPECT_EQ(Cur().TaskId, 30) << "the chain ends at 30";

  // A task the tables do not have leaves the chain where it is.
  chain.Tasks().AddTask(999);
  EXPECT_EQ(Cur().TaskId, 30);
  EXPECT_TRUE(sl::Log::CapturedContains("task 999 has no row"));
}

TEST_F(TaskChainTest, AtLoadAClaimedTaskMovesOnWithoutReplacingOneInProgress) {
  auto& record = chain.Tasks();
  record.CurTask = game::BaseGameTask(3, GameTaskType::NecklaceLv, 3);
  record.CurTask.taskState = TaskState::GetAward;
  game::PrepareTaskRecord();
  EXPECT_EQ(Cur().TaskId, 4);
  // A task in progress or unclaimed is never replaced.
  record.CurTask.taskState = TaskState::Finish;
  record.AddTask(9);
  EXPECT_EQ(Cur().TaskId, 4);
  game::PrepareTaskRecord();
  EXPECT_EQ(Cur().TaskId, 4);
}

}  // namespace
