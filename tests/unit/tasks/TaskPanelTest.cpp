// The task panel over the real chain: what it shows in each state, its
// button (go, claim, close), the refresh when progress arrives, and closing.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "TaskChainRig.h"
#include "game/reddot/RedDotEvents.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskPanelUI.h"
#include "game/boot/TaskWiring.h"
#include "game/ui/UIEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using game::GameTaskFinishEventArgs;
using game::GameTaskType;
using game::IdType;
using game::TaskPanelUI;
using game::TaskState;
using game::UIType;
using recordstest::EventLog;
using taskstest::ChainRig;

// Each test gets its own rig, so the task, the player's values and the open forms start afresh.
// The helpers look objects up by their path under the panel and give a telltale value when one is
// missing, so that a renamed object shows up as a failed comparison and not as a crash.
class TaskPanelTest : public ::testing::Test {
 protected:
  TaskPanelUI* OpenPanel() {
    TaskPanelUI* panel = chain.Open<TaskPanelUI>(UIType::TaskPanel);
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  std::string TextOf(TaskPanelUI& panel, const std::string& path) {
    sl::GameObject* go = panel.Owner().Find(path);
    auto* text = go ? go->GetComponent<sl::Text>() : nullptr;
    return text ? text->GetText() : "<missing " + path + ">";
  }
  // Parents count too: an active object under a hidden one is not shown. A missing path also reads
  // as not shown.
  bool Shown(TaskPanelUI& panel, const std::string& path) {
    sl::GameObject* go = panel.Owner().Find(path);
    return go && go->ActiveInHierarchy();
  }
  float SliderOf(TaskPanelUI& panel) {
    sl::GameObject* go = panel.Owner().Find("slider");
    auto* slider = go ? go->GetComponent<sl::Slider>() : nullptr;
    // A slider that is missing gives -1, which no progress share can equal.
    return slider ? slider->Value() : -1.0f;
  }
  void Step(GameTaskType kind, std::any condition = {}) {
    chain.Post<GameTaskFinishEventArgs>(kind, 0, std::move(condition));
  }
  // The MainUI refresh commands posted since the log began.
  std::vector<std::vector<std::any>> MainUiCommands(const EventLog<game::UiRefreshDataEventArgs>& log) {
    std::vector<std::vector<std::any>> out;
    // The log holds the refresh events of every form, so those meant for other forms are left out.
    // Only the arguments are kept, in the order they were posted.
    for (const auto& e : log.events) {
      if (e.uiType == UIType::MainUI) out.push_back(e.args);
    }
    return out;
  }

  ChainRig chain;
};

// Walks one open panel through task 1 and into task 2 without reopening it, so every change of
// text has to come from an event or from the click itself.
TEST_F(TaskPanelTest, ShowsTheTaskAndFollowsItsProgressUntilTheClaim) {
  game::PrepareTaskRecord();
  TaskPanelUI* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(*panel, "TaskDec"), "将耳饰升级到3级");
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "0/3");
  EXPECT_EQ(TextOf(*panel, "TaskBtn/Text"), TaskPanelUI::kGoLabel);
  EXPECT_NE(TextOf(*panel, "AwardDec").find("+20"), std::string::npos) << TextOf(*panel, "AwardDec");
  EXPECT_NE(TextOf(*panel, "AwardDec").find("<sprite=100>"), std::string::npos) << "the coin part is shown";

  Step(GameTaskType::EarringsLv);
  // The step inside Step handles the progress event. This further frame lets the refresh that
  // follows from it reach the panel.
  chain.rig.Step();
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "1/3");
  EXPECT_NEAR(SliderOf(*panel), 1.0f / 3.0f, 1e-6);
  Step(GameTaskType::EarringsLv);
  Step(GameTaskType::EarringsLv);
  chain.rig.Step();
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "3/3");
  EXPECT_EQ(TextOf(*panel, "TaskBtn/Text"), TaskPanelUI::kClaimLabel);

  // Started only now, so the count covers the claim alone and not anything sent while the task was
  // filling up.
  EventLog<game::RedDotCloseEventArgs> cleared(chain.rig.Events());
  const int fans = chain.Player().GetIntValue(IdType::FANSNum);
  ASSERT_TRUE(chain.Click(*panel, "TaskBtn"));
  chain.rig.Step(2);
  ASSERT_EQ(cleared.Count(), 1u);
  EXPECT_EQ(cleared.events[0].RedDotId, 2);
  EXPECT_EQ(chain.Player().GetIntValue(IdType::FANSNum), fans + 20);
  EXPECT_TRUE(chain.IsOpen(UIType::TaskPanel)) << "the panel stays open after a claim";
  // The claim made task 2 current, and its target is 1, so the bar goes from 3/3 to 0/1 and the
  // button from claim back to go.
  EXPECT_EQ(TextOf(*panel, "TaskDec"), "完成1次通告");
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "0/1");
  EXPECT_EQ(TextOf(*panel, "TaskBtn/Text"), TaskPanelUI::kGoLabel);
  EXPECT_TRUE(Shown(*panel, "TestEffect"));
  // The effect must still be on just after the claim and be gone by the time this much has passed
  // on the rig's clock.
  chain.rig.StepFor(1.6);
  EXPECT_FALSE(Shown(*panel, "TestEffect")) << "the claim effect hides itself";

  // A second click on the new task goes to the schedules and closes the panel.
  ASSERT_TRUE(chain.Click(*panel, "TaskBtn"));
  chain.rig.Step(2);
  EXPECT_FALSE(chain.IsOpen(UIType::TaskPanel));
  // Task 2 is still at 0/1, so this click took the go branch. The total stays at the 20 fans paid
  // for task 1.
  EXPECT_EQ(chain.Player().GetIntValue(IdType::FANSNum), fans + 20) << "nothing was paid twice";
}

// The go button does not do the task. It closes the panel and posts a command to the main form,
// whose first argument is a number choosing the action, with any details after it.
TEST_F(TaskPanelTest, TheGoButtonPointsAtWhereTheTaskIsDone) {
  struct Case {
    int task;
    std::vector<std::any> command;
  };
  // Both gift tasks share command 5 and differ in the gift and the first of the two floats. Task 6
  // needs only its number.
  const std::vector<Case> cases = {
      {6, {6}},                                          // hair level: the upgrade strip
      {5, {5, IdType::NormalLiveGift, 250.0f, 100.0f}},  // a small gift
      {11, {5, IdType::SpuerLiveGift, 100.0f, 100.0f}},  // the big gift
  };
  for (const auto& c : cases) {
    chain.Take(c.task);
    TaskPanelUI* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Created after the panel is open, so refreshes posted while opening do not count towards the
    // single command expected below.
    EventLog<game::UiRefreshDataEventArgs> log(chain.rig.Events());
    ASSERT_TRUE(chain.Click(*panel, "TaskBtn"));
    chain.rig.Step(2);
    EXPECT_FALSE(chain.IsOpen(UIType::TaskPanel)) << "task " << c.task;
    auto commands = MainUiCommands(log);
    ASSERT_EQ(commands.size(), 1u) << "task " << c.task;
    // The sizes must agree before the loop indexes both lists, so this one has to stop the test.
    ASSERT_EQ(commands[0].size(), c.command.size()) << "task " << c.task;
    EXPECT_EQ(std::any_cast<int>(commands[0][0]), std::any_cast<int>(c.command[0]));
    for (size_t i = 1; i < c.command.size(); ++i) {
      // Values in std::any cannot be compared directly, so the expected type picks the cast. The
      // cast throws on another type, so a gift sent as a plain int would fail too.
      if (c.command[i].type() == typeid(IdType)) {
        EXPECT_EQ(std::any_cast<IdType>(commands[0][i]), std::any_cast<IdType>(c.command[i])) << "task " << c.task;
      } else {
        EXPECT_EQ(std::any_cast<float>(commands[0][i]), std::any_cast<float>(c.command[i])) << "task " << c.task;
      }
    }
  }
}

TEST_F(TaskPanelTest, AtTheChainsEndItSaysSoAndItsButtonCloses) {
  // The level has to be raised before the task is taken: task 30 is measured at that moment, and
  // at 13 it is complete at once and can be claimed. No task follows it, so it stays current as
  // claimed.
  chain.Player().ChangeIntValue(IdType::PopularityLv, 13, true, false);
  chain.Take(30);
  chain.Tasks().GetTaskAward();
  TaskPanelUI* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(*panel, "TaskDec"), TaskPanelUI::kNoTaskText);
  EXPECT_EQ(TextOf(*panel, "TaskBtn/Text"), TaskPanelUI::kCloseLabel);
  // With no task left, the award, the bar and its number have nothing to show and are hidden.
  EXPECT_FALSE(Shown(*panel, "AwardDec"));
  EXPECT_FALSE(Shown(*panel, "slider"));
  EXPECT_FALSE(Shown(*panel, "sliderNum"));
  ASSERT_TRUE(chain.Click(*panel, "TaskBtn"));
  chain.rig.Step(2);
  EXPECT_FALSE(chain.IsOpen(UIType::TaskPanel));

  // Opened again on a new chain, the hidden parts come back.
  chain.Take(2);
  // Fetched again because the earlier pointer belongs to the form that was closed.
  panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(*panel, "AwardDec"));
  EXPECT_TRUE(Shown(*panel, "slider"));
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "0/1");
}

// Progress is counted by the task component, not by the panel, so it goes on with the panel
// closed. Task 1 goes from 0 to 1 of 3 in between.
TEST_F(TaskPanelTest, TheCloseButtonClosesAtOnceAndTheClosedPanelHearsNothing) {
  game::PrepareTaskRecord();
  TaskPanelUI* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // The path has to match the object's name in the form letter for letter, odd spelling included.
  ASSERT_TRUE(chain.Click(*panel, "ClsoeBtn"));
  chain.rig.Step();
  EXPECT_FALSE(chain.IsOpen(UIType::TaskPanel));
  // Progress while closed still counts, and the panel shows it when opened again.
  Step(GameTaskType::EarringsLv);
  panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(*panel, "sliderNum"), "1/3");
}

}  // namespace
