/*
 * Checks the order in which a procedure machine initialises, enters, updates, leaves and destroys
 * its procedures. The test procedures write their calls into one shared trace, and a hook copies
 * the frame number for them before they update, so a test can compare whole sequences with frames.
 * Tests add procedures, start one, move the manual runtime with Step and read the trace. Some
 * procedures change state from inside their own callbacks, and one throws from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

// Points at the trace of the running fixture. Note uses it without a null check, so SetUp must run
// before any procedure callback does.
std::vector<std::string>* g_trace = nullptr;
long long g_frame = 0;

// Base of the test procedures: it records its callbacks as name.event. An override that should
// still appear in the trace has to call the Traced version itself.
class Traced : public sl::ProcedureBase {
 public:
  explicit Traced(std::string name) : name_(std::move(name)) {}
  void OnInit() override { Note("init"); }
  void OnEnter() override { Note("enter"); }
  void OnUpdate(double, double) override { Note("update@" + std::to_string(g_frame)); }
  void OnLeave(bool isShutdown) override { Note(isShutdown ? "leave(shutdown)" : "leave"); }
  void OnDestroy() override { Note("destroy"); }

 protected:
  void Note(const std::string& what) { g_trace->push_back(name_ + "." + what); }
  std::string name_;
};

// Declared ahead because First and Hop name these types in ChangeState before their definitions.
struct Second;
struct Third;
// Moves on to Second from its second update.
struct First : Traced {
  First() : Traced("first") {}
  int updates = 0;
  void OnUpdate(double e, double r) override {
    Traced::OnUpdate(e, r);
    // The count is not reset on entry, so this holds once in the life of the object: a First that
    // is entered again would stay.
    if (++updates == 2) ChangeState<Second>();
  }
};
struct Second : Traced {
  Second() : Traced("second") {}
};
// Goes straight on to Third when entered.
struct Hop : Traced {
  Hop() : Traced("hop") {}
  void OnEnter() override {
    Traced::OnEnter();
    ChangeState<Third>();
  }
};
struct Third : Traced {
  Third() : Traced("third") {}
  void OnLeave(bool isShutdown) override {
    Traced::OnLeave(isShutdown);
    if (!isShutdown) ChangeState<Second>();  // refused: a change is under way
  }
};

class ProcedureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    // The early order value puts this ahead of the procedure updates; otherwise they would note
    // the number of the frame before.
    mr.rt().AddHook(
        sl::Phase::Input, [this] { g_frame = mr.rt().clock().FrameCount(); }, "frame", -1000);
  }
  // Declared before the runtime so that it is destroyed after it: callbacks made while the runtime
  // is torn down still have a trace to write to.
  std::vector<std::string> trace;
  fwtest::ManualRuntime mr{0.1};
  sl::ProcedureManager& procs = mr.rt().Emplace<sl::ProcedureManager>(mr.rt());
};

TEST_F(ProcedureManagerTest, ChangeLeavesThenEntersAndTheNewOneUpdatesFromTheNextStep) {
  procs.AddProcedure<First>();
  procs.AddProcedure<Second>();
  ASSERT_TRUE(procs.StartProcedure<First>());
  EXPECT_EQ(trace, (std::vector<std::string>{"first.init", "second.init", "first.enter"}));
  trace.clear();
  mr.Step();  // frame 1: first's first update
  mr.Step();  // frame 2: first changes to second inside its update
  EXPECT_EQ(trace, (std::vector<std::string>{"first.update@1", "first.update@2", "first.leave", "second.enter"}));
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Second>());
  // The change restarts the time at 0 within frame 2. Two more steps of 0.1 give the 0.2 checked
  // at the end.
  EXPECT_DOUBLE_EQ(procs.CurrentProcedureTime(), 0.0);
  trace.clear();
  mr.Step();
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"second.update@3", "second.update@4"}));
  EXPECT_NEAR(procs.CurrentProcedureTime(), 0.2, 1e-9);
}

TEST_F(ProcedureManagerTest, AChangeMadeByAnEventHandlerUpdatesTheNewProcedureOnlyNextStep) {
  auto& events = mr.rt().Emplace<sl::EventPool>(mr.rt());
  struct GoEventArgs : sl::GameEvent<GoEventArgs> {};
  procs.AddProcedure<Second>();
  procs.AddProcedure<Third>();
  procs.StartProcedure<Second>();
  // Only the address matters here, as the identity of the subscriber.
  int owner = 0;
  events.Subscribe(GoEventArgs::EventId(), &owner, [&](const sl::GameEventArgs&) { procs.ChangeState<Third>(); });
  mr.Step();
  trace.clear();
  // Fire does not run the handler at once: the trace has second.update@2 before second.leave, so
  // the handler ran inside the step, after the procedure update.
  events.Fire(std::make_shared<GoEventArgs>());
  mr.Step();  // frame 2: second updates in Procedure, then the handler changes
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"second.update@2", "second.leave", "third.enter", "third.update@3"}));
}

TEST_F(ProcedureManagerTest, AChangeInsideOnEnterEndsInTheInnermostProcedure) {
  fwtest::LogCapture log;
  procs.AddProcedure<Hop>();
  procs.AddProcedure<Second>();
  procs.AddProcedure<Third>();
  procs.StartProcedure<Hop>();
  // Hop changes to Third before its own OnEnter has returned, and the outer start must not put Hop
  // back as the current one afterwards.
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Third>());
  EXPECT_EQ(trace, (std::vector<std::string>{"hop.init", "second.init", "third.init", "hop.enter", "hop.leave",
                                             "third.enter"}));
  // A change asked for from OnLeave is refused; the first change completes.
  trace.clear();
  // Third leaves and asks for Second, which is refused; Hop is entered and moves on to Third
  // again. No line from Second may show up in the trace.
  procs.ChangeState<Hop>();
  EXPECT_TRUE(log.Has("is leaving", sl::LogLevel::Error));
  EXPECT_EQ(trace, (std::vector<std::string>{"third.leave", "hop.enter", "hop.leave", "third.enter"}));
}

TEST_F(ProcedureManagerTest, RefusedStartsAndChangesAreLogged) {
  fwtest::LogCapture log;
  procs.AddProcedure<Second>();
  EXPECT_FALSE(procs.ChangeState<Second>());  // nothing running yet
  EXPECT_FALSE(procs.StartProcedure<Third>());
  EXPECT_TRUE(log.Has("never added", sl::LogLevel::Error));
  EXPECT_TRUE(procs.StartProcedure<Second>());
  EXPECT_FALSE(procs.StartProcedure<Second>());
  EXPECT_TRUE(log.Has("already running", sl::LogLevel::Error));
  EXPECT_FALSE(procs.ChangeState<Third>());
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Second>());
  // Adding a type a second time returns the object already there, so the count stays at 1.
  EXPECT_EQ(&procs.AddProcedure<Second>(), procs.GetProcedure<Second>());
  EXPECT_EQ(procs.ProcedureCount(), 1u);
}

TEST_F(ProcedureManagerTest, ShutdownLeavesTheCurrentOneThenDestroysAllInOrder) {
  procs.AddProcedure<First>();
  procs.AddProcedure<Second>();
  procs.StartProcedure<Second>();
  mr.Step();
  trace.clear();
  procs.Shutdown();
  // First was never entered, so it gets no leave, and destruction follows the order of adding, not
  // which one was current.
  EXPECT_EQ(trace, (std::vector<std::string>{"second.leave(shutdown)", "first.destroy", "second.destroy"}));
  EXPECT_EQ(procs.CurrentProcedure(), nullptr);
  mr.Step();
  procs.Shutdown();
  // Neither a step nor a second Shutdown may add to the three entries above.
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(ProcedureManagerTest, AThrowingProcedureIsLoggedAndTheMachineCarriesOn) {
  fwtest::LogCapture log;
  // OnEnter throws, yet Shaky stays current and gets its update in frame 1. There it changes to
  // Second and then throws, and the finished change must hold, so Second updates in frame 2.
  struct Shaky : Traced {
    Shaky() : Traced("shaky") {}
    void OnEnter() override { throw std::runtime_error("enter broke"); }
    void OnUpdate(double, double) override {
      Note("update");
      ChangeState<Second>();
      throw std::runtime_error("update broke");
    }
  };
  procs.AddProcedure<Shaky>();
  procs.AddProcedure<Second>();
  procs.StartProcedure<Shaky>();
  mr.Step();
  mr.Step();
  EXPECT_TRUE(log.Has("enter broke", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("update broke", sl::LogLevel::Error));
  EXPECT_EQ(procs.CurrentProcedure(), procs.GetProcedure<Second>());
  EXPECT_EQ(trace.back(), "second.update@2");
}

}  // namespace
