/*
 * Steps sl::Runtime by hand and observes hooks, services and the clock. A step runs hooks phase by
 * phase, and the hooks record what happened in captured locals. The clock tests replace the system
 * time with a manual source or a fixed delta, so elapsed time is exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace {

// Both clocks share one source, so a single Advance moves monotonic and wall time together.
sl::RuntimeOptions Manual(std::shared_ptr<sl::ManualTimeSource> src) {
  sl::RuntimeOptions o;
  o.monotonic = src;
  o.wall = src;
  return o;
}

TEST(Runtime, PhasesRunInFixedOrderAndByOrderWithinAPhase) {
  sl::Runtime rt;
  std::vector<std::string> seen;
  rt.AddHook(sl::Phase::Tweens, [&] { seen.push_back("tweens"); }, "t");
  rt.AddHook(sl::Phase::Input, [&] { seen.push_back("input"); }, "i");
  // Order 5 puts this hook after the two with the default order, although it is registered first.
  // Those two keep their registration order.
  rt.AddHook(sl::Phase::Events, [&] { seen.push_back("events-late"); }, "e2", 5);
  rt.AddHook(sl::Phase::Events, [&] { seen.push_back("events-a"); }, "e1");
  rt.AddHook(sl::Phase::Events, [&] { seen.push_back("events-b"); }, "e3");
  rt.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "events-a", "events-b", "events-late", "tweens"}));
}

TEST(Runtime, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  // Log settings are static and outlive this test, so they are put back at the end.
  sl::Log::SetCaptureEnabled(true);
  sl::Log::SetConsoleEnabled(false);
  sl::Runtime rt;
  bool after = false;
  rt.AddHook(sl::Phase::UI, [] { throw std::runtime_error("boom"); }, "broken");
  rt.AddHook(sl::Phase::UI, [&] { after = true; }, "next");
  rt.Step();
  EXPECT_TRUE(after);
  EXPECT_TRUE(sl::Log::CapturedContains("broken: boom", sl::LogLevel::Error));
  sl::Log::SetCaptureEnabled(false);
  sl::Log::SetConsoleEnabled(true);
}

TEST(Runtime, RunNextNeverRunsInTheCurrentStep) {
  sl::Runtime rt;
  int runs = 0;
  rt.AddHook(sl::Phase::Input, [&] {
    // Events comes after Input within a step, so the callback could still run in step 1; it must
    // wait for step 2 and then run once.
    if (rt.clock().FrameCount() == 1) rt.RunNext(sl::Phase::Events, [&] { ++runs; });
  }, "sched");
  rt.Step();
  EXPECT_EQ(runs, 0);
  rt.Step();
  EXPECT_EQ(runs, 1);
  rt.Step();
  EXPECT_EQ(runs, 1);
}

TEST(Runtime, HookRemovedDuringItsPhaseIsSkipped) {
  sl::Runtime rt;
  int second = 0;
  int id2 = 0;
  // id2 is captured by reference because the victim's id is assigned only after this lambda
  // exists.
  rt.AddHook(sl::Phase::UI, [&] { rt.RemoveHook(id2); }, "remover");
  id2 = rt.AddHook(sl::Phase::UI, [&] { ++second; }, "victim");
  rt.Step();
  EXPECT_EQ(second, 0);
}

TEST(Runtime, ServicesAreFoundByTypeAndDestroyedInReverseOrder) {
  // Static because the destructors of local classes cannot use automatic variables. It survives a
  // repeated run, hence the clear below.
  static std::vector<int> destroyed;
  struct A { ~A() { destroyed.push_back(1); } };
  struct B { ~B() { destroyed.push_back(2); } };
  destroyed.clear();
  {
    sl::Runtime rt;
    rt.Emplace<A>();
    rt.Emplace<B>();
    EXPECT_NE(rt.Find<A>(), nullptr);
    EXPECT_EQ(rt.Find<int>(), nullptr);
    EXPECT_THROW(rt.Get<int>(), std::runtime_error);
  }
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST(Clock, ManualSourceDrivesRealAndScaledTime) {
  auto src = std::make_shared<sl::ManualTimeSource>(100.0, 1000);
  sl::Runtime rt(Manual(src));
  rt.Step();
  EXPECT_EQ(rt.clock().FrameCount(), 1);
  // The first step has no earlier frame to measure from, so the starting 100 seconds do not appear
  // as a delta.
  EXPECT_DOUBLE_EQ(rt.clock().DeltaTime(), 0.0);
  src->Advance(0.1);
  rt.clock().SetTimeScale(0.5);
  rt.Step();
  EXPECT_NEAR(rt.clock().UnscaledDeltaTime(), 0.1, 1e-9);
  EXPECT_NEAR(rt.clock().DeltaTime(), 0.05, 1e-9);
  EXPECT_NEAR(rt.clock().Time(), 0.05, 1e-9);
  // The wall clock counts milliseconds: 1000 plus 0.1 s gives 1100, unaffected by the time scale.
  EXPECT_EQ(rt.clock().UtcNowMs(), 1100);
  // Real time is read live, not frozen at the frame start.
  src->Advance(2.0);
  EXPECT_NEAR(rt.clock().RealtimeSinceStartup(), 2.1, 1e-9);
  EXPECT_NEAR(rt.clock().UnscaledTime(), 0.1, 1e-9);
}

TEST(Clock, FixedDeltaAndPausedScale) {
  sl::RuntimeOptions o;
  o.fixedDelta = 1.0 / 60.0;
  sl::Runtime rt(o);
  rt.clock().SetTimeScale(0.0);
  // At scale 0 the frames still pass with an unscaled delta of 1/60, but scaled time stays at 0.
  // The next 60 frames at scale 1 add up to one second.
  rt.StepFrames(60);
  EXPECT_DOUBLE_EQ(rt.clock().Time(), 0.0);
  EXPECT_NEAR(rt.clock().UnscaledDeltaTime(), 1.0 / 60.0, 1e-12);
  rt.clock().SetTimeScale(1.0);
  rt.StepFrames(60);
  EXPECT_NEAR(rt.clock().Time(), 1.0, 1e-9);
}

}  // namespace
