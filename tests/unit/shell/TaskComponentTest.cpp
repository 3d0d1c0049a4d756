// The timer and frame task scheduler driven by a runtime on a manual clock.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::TaskComponent;

// Frames of a quarter second keep every sum exact.
constexpr double kFrame = 0.25;

// The members depend on their order of declaration: log starts capturing before the runtime is
// built and is destroyed after it, and tasks is bound to a component held by the registry inside
// game, so it has to come after game.
class TaskTest : public ::testing::Test {
 protected:
  shelltest::LogCapture log;
  shelltest::GameRuntime game{true, kFrame};
  TaskComponent& tasks = game.rt().Get<sl::ComponentRegistry>().Add<TaskComponent>();
};

// Times are in seconds, while frames counts updates of 0.25 s. runsTotal includes runsAtOnce, and
// a repeat of 0 or less means for ever.
struct TimerCase {
  const char* name;
  float seconds;
  int repeat;
  int frames;
  int runsAtOnce;  // inside the add call
  int runsTotal;
};

TEST_F(TaskTest, TimerTasksRunByRealTimeAndRepeatCount) {
  const TimerCase cases[] = {
      {"one-shot after 1 s", 1.0f, 1, 10, 0, 1},
      {"three runs every 0.5 s", 0.5f, 3, 20, 0, 3},
      {"for ever every 0.5 s over 2.5 s", 0.5f, 0, 10, 0, 5},
      {"negative repeat is for ever", 0.5f, -2, 10, 0, 5},
      {"not yet due", 5.0f, 1, 10, 0, 0},
      // A delay of 0 or less runs at once, and that run counts.
      {"zero delay one-shot runs once", 0.0f, 1, 10, 1, 1},
      {"negative delay one-shot runs once", -3.0f, 1, 10, 1, 1},
      {"zero delay three runs", 0.0f, 3, 10, 1, 3},
      {"zero delay for ever runs every update", 0.0f, 0, 4, 1, 5},
  };
  // Ten updates are 2.5 s, so a 0.5 s timer without an end runs at 0.5, 1.0, 1.5, 2.0 and 2.5:
  // five times. With a zero delay and no end, the run inside the add call and four updates also
  // make five.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    std::string id = tasks.AddTimeTask(c.seconds, [&] { ++runs; }, c.repeat);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(runs, c.runsAtOnce);
    game.Step(c.frames);
    EXPECT_EQ(runs, c.runsTotal);
    // The callback holds a reference to runs, which dies with this pass of the loop. An endless
    // task must therefore be deleted here, and the extra update is needed because a deletion waits
    // for it.
    tasks.Delete(id);
    game.Step();
    EXPECT_FALSE(tasks.HasTask(id));
  }
}

TEST_F(TaskTest, OneShotTimerRunsAtFirstUpdateAtLeastItsDelayLater) {
  std::vector<double> at;
  tasks.AddTimeTask(1.0f, [&] { at.push_back(game.rt().clock().RealtimeSinceStartup()); }, 1);
  game.Step(3);
  EXPECT_TRUE(at.empty());  // 0.75 s
  game.Step();
  ASSERT_EQ(at.size(), 1u);  // 1.0 s
  EXPECT_DOUBLE_EQ(at[0], 1.0);
  // Another 2 s would leave room for two more runs if the finished timer were scheduled again.
  game.Step(8);
  EXPECT_EQ(at.size(), 1u);
  EXPECT_EQ(tasks.TaskCount(), 0u);
}

TEST_F(TaskTest, TimerIsRescheduledFromTheEndOfItsCallbackWithoutCatchingUp) {
  std::vector<double> at;
  tasks.AddTimeTask(1.0f,
                    [&] {
                      at.push_back(game.rt().clock().RealtimeSinceStartup());
                      game.time().Advance(0.5);  // a slow callback
                    },
                    0);
  game.Step(4);  // runs at 1.0, ends at 1.5: next at 2.5
  ASSERT_EQ(at.size(), 1u);
  game.Step(3);  // 1.75 .. 2.25
  EXPECT_EQ(at.size(), 1u);
  game.Step();  // 2.5
  EXPECT_EQ(at.size(), 2u);
  // A long stall gives one run, not one per missed interval.
  game.time().Advance(20.0);
  // The second run ended at 3.0, so the stall brings the clock to 23.0 and this update to 23.25.
  // Some twenty intervals have passed, yet one run is expected.
  game.Step();
  EXPECT_EQ(at.size(), 3u);
}

struct FrameCase {
  const char* name;
  int frame;
  int repeat;
  int updates;
  int runsAtOnce;
  int runsTotal;
};

TEST_F(TaskTest, FrameTasksRunByFrameAndRepeatCount) {
  const FrameCase cases[] = {
      {"every frame for ever", 1, 0, 6, 0, 5},
      {"every other frame twice", 2, 2, 10, 0, 2},
      {"three frames once", 3, 1, 2, 0, 0},
      {"zero frames once runs once", 0, 1, 5, 1, 1},
      {"negative frames twice", -1, 2, 5, 1, 2},
  };
  // The first update after the add still works at the frame of the call. Six updates thus give a
  // delay of 1 five runs, and two updates never reach a delay of 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    std::string id = tasks.AddFrameTask(c.frame, [&] { ++runs; }, c.repeat);
    EXPECT_EQ(runs, c.runsAtOnce);
    game.Step(c.updates);
    EXPECT_EQ(runs, c.runsTotal);
    tasks.Delete(id);
    game.Step();
  }
}

TEST_F(TaskTest, FrameTaskFirstRunsAtTheFrameAfterTheCall) {
  game.Step(3);
  const int64_t added = tasks.CurrentFrame();
  // The count moves on after the callbacks of an update, so four updates cover the frames from
  // added to added + 3, and the task runs in the last three.
  std::vector<int64_t> seen;
  std::string id = tasks.AddFrameTask(1, [&] { seen.push_back(tasks.CurrentFrame()); }, 0);
  game.Step(4);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], added + 1);
  EXPECT_EQ(seen[1], added + 2);
  EXPECT_EQ(seen[2], added + 3);
  tasks.Delete(id);
  game.Step(3);
  EXPECT_EQ(seen.size(), 3u);  // the deletion is taken before anything runs
}

TEST_F(TaskTest, DeletionsTakeEffectAtTheNextUpdate) {
  // Added and deleted between two updates: never runs.
  int early = 0;
  std::string earlyId = tasks.AddFrameTask(1, [&] { ++early; }, 0);
  tasks.Delete(earlyId);
  // The repeated deletion must not queue the id a second time, so one pending entry is expected.
  tasks.Delete(earlyId);
  EXPECT_EQ(tasks.PendingDeleteCount(), 1u);
  game.Step(3);
  EXPECT_EQ(early, 0);
  EXPECT_FALSE(tasks.HasTask(earlyId));

  // Deleted from its own callback: removed at the next update.
  int self = 0;
  std::string selfId;
  // The callback captures selfId by reference because the id exists only once the add call
  // returns. This works because a delay of 1 does not run inside that call; with 0 the callback
  // would delete an empty id.
  selfId = tasks.AddFrameTask(1, [&] {
    ++self;
    tasks.Delete(selfId);
  }, 0);
  game.Step(5);
  EXPECT_EQ(self, 1);
  EXPECT_FALSE(tasks.HasTask(selfId));

  // Unknown and empty ids change nothing.
  int other = 0;
  std::string otherId = tasks.AddFrameTask(1, [&] { ++other; }, 0);
  tasks.Delete("00000000-0000-4000-8000-000000000000");
  tasks.Delete("");
  game.Step(3);
  EXPECT_EQ(other, 2);
  EXPECT_TRUE(tasks.HasTask(otherId));
  EXPECT_EQ(tasks.PendingDeleteCount(), 0u);
}

TEST_F(TaskTest, AFinishedTaskDoesNotMakeTheNextOneSkipAFrame) {
  std::vector<std::string> order;
  tasks.AddFrameTask(1, [&] { order.push_back("a"); }, 1);
  tasks.AddFrameTask(1, [&] { order.push_back("b"); }, 1);
  tasks.AddFrameTask(1, [&] { order.push_back("c"); }, 0);
  // Nothing is due in the first update. In the second, a and b both finish ahead of c, so removing
  // them while walking the list must not skip a neighbour; the third runs c alone.
  game.Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "c"}));
  EXPECT_EQ(tasks.TaskCount(), 1u);
}

TEST_F(TaskTest, TaskAddedFromACallbackWaitsForTheNextUpdate) {
  int inner = 0;
  tasks.AddFrameTask(1, [&] { tasks.AddTimeTask(0.5f, [&] { ++inner; }, 1); }, 1);
  game.Step(2);  // the outer runs in the second update and queues the inner
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(tasks.TaskCount(), 1u);
  game.Step();  // inner joins, 0.25 s after it was added
  EXPECT_EQ(inner, 0);
  // The inner task was added at 0.5 s and is due at 1.0 s, which is this fourth update.
  game.Step();
  EXPECT_EQ(inner, 1);
}

TEST_F(TaskTest, ZeroDelayTaskAddedFromACallbackRunsAtOnceAndNotAgain) {
  int inner = 0;
  tasks.AddFrameTask(1, [&] { tasks.AddTimeTask(0.0f, [&] { ++inner; }, 1); }, 1);
  game.Step(2);
  EXPECT_EQ(inner, 1);
  // The inner task has already run inside its add call, so these updates would show it if it had
  // been queued as well.
  game.Step(5);
  EXPECT_EQ(inner, 1);
}

TEST_F(TaskTest, EmptyCallbackAddsNothing) {
  EXPECT_EQ(tasks.AddTimeTask(1.0f, nullptr, 1), "");
  // With a delay of 0 the callback would be called inside the add call, so an empty one has to be
  // turned down before that.
  EXPECT_EQ(tasks.AddFrameTask(0, nullptr, 1), "");
  EXPECT_EQ(tasks.TaskCount(), 0u);
}

TEST_F(TaskTest, ThrowingCallbackIsLoggedCountedAndOthersRun) {
  int good = 0;
  tasks.AddFrameTask(1, [] { throw std::runtime_error("boom"); }, 2);
  tasks.AddFrameTask(1, [&] { ++good; }, 0);
  // Four updates give three runs to an endless frame task, and the task that throws ahead of it in
  // the same updates must not cost it one.
  game.Step(4);
  EXPECT_EQ(good, 3);
  EXPECT_EQ(tasks.TaskCount(), 1u);  // the throwing one reached its two runs
  EXPECT_TRUE(log.Has("boom", sl::LogLevel::Error));
}

TEST_F(TaskTest, IdsAreDistinctGuidTexts) {
  // Accepts 36 characters with dashes at positions 8, 13, 18 and 23 and lower-case hex digits
  // elsewhere; upper-case digits fail.
  auto isGuid = [](const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
      bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      char c = id[i];
      if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
  };
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    std::string id = tasks.AddFrameTask(5, [] {}, 1);
    EXPECT_TRUE(isGuid(id)) << id;
    ids.insert(id);
  }
  // The set merges equal ids, so a single repetition would leave fewer than 200.
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(TaskTest, ReachedThroughMainGame) {
  EXPECT_EQ(game::MainGame::Task(), &tasks);
}

TEST_F(TaskTest, FrameCountGrowsWithoutTasks) {
  game.Step(7);
  EXPECT_EQ(tasks.CurrentFrame(), 7);
}

}  // namespace
