/*
 * Checks when suspended scene routines resume, and when they end and their frames are freed, by
 * stepping a hand-driven clock one frame at a time. The coroutines write frame numbers or ticks
 * through raw pointers to a journal and counters, so a routine must end before the variables it
 * writes to go away. The fixture runs one warm-up frame, puts a Probe on a host object and shuts
 * the scene down in TearDown while its counters still exist. Tests then start routines on the
 * Probe or on the scene, step frames, and compare what was written with the frame count read at
 * the start.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestSupport.h"

namespace scenetest {
namespace {

using sl::GameObject;

// Writes "<tag><n>@<frame>" for each part it runs.
sl::Routine Steps(Journal* journal, const sl::Clock* clock, std::string tag, int parts) {
  // With parts = 2 the body runs in three pieces: entry 0 inside the start call, entry 1 a frame
  // later, and the end entry a frame after that, on resuming from the last wait.
  for (int i = 0; i < parts; ++i) {
    journal->push_back(tag + std::to_string(i) + "@" + std::to_string(clock->FrameCount()));
    co_await sl::WaitNextFrame{};
  }
  journal->push_back(tag + "end@" + std::to_string(clock->FrameCount()));
}

enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds };

// Writes resumedAt only once the wait is over. Callers set it to 0 first and read 0 as "still
// waiting", which relies on the frame count having left 0 by then.
sl::Routine WaitOnce(Kind kind, double seconds, int64_t* resumedAt, const sl::Clock* clock) {
  switch (kind) {
    case Kind::NextFrame: co_await sl::WaitNextFrame{}; break;
    case Kind::EndOfFrame: co_await sl::WaitEndOfFrame{}; break;
    case Kind::Seconds: co_await sl::WaitSeconds{seconds}; break;
    case Kind::RealSeconds: co_await sl::WaitRealSeconds{seconds}; break;
  }
  *resumedAt = clock->FrameCount();
}

// Counts how many of its frames are alive, so a test sees the frame freed.
struct Alive {
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  ~Alive() { --*count; }
};

sl::Routine Forever(int* ticks, int* alive) {
  // A local of the coroutine lives in its frame, so although the loop never ends, the destructor
  // runs and lowers the count when the suspended frame is destroyed.
  Alive guard(alive);
  for (;;) {
    // Ticks before waiting, so the start call itself counts: a start followed by two frames gives
    // 3.
    ++*ticks;
    co_await sl::WaitNextFrame{};
  }
}

class SceneRoutines : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Frame(0.0);  // the first frame of a run has no delta; start from a normal one
    host = scene.CreateObject("host");
    // Made without a journal, so the Probe's own notes stay out of the fixture's journal and only
    // routines and hooks write there.
    behaviour = host->AddComponent<Probe>();
  }
  // Routines still running end here, while the counters they write to exist.
  void TearDown() override {
    scene.Shutdown();
    SceneTest::TearDown();
  }
  const sl::Clock* clock() { return &runtime.clock(); }

  GameObject* host = nullptr;
  Probe* behaviour = nullptr;
  // Members rather than test locals, because a routine left running at the end of a test still
  // holds pointers to them until Shutdown.
  int ticks = 0;
  int ticksB = 0;
  int alive = 0;
};

TEST_F(SceneRoutines, TheFirstPartRunsInsideTheStartCallAndOnePartPerFrameAfter) {
  const int64_t start = clock()->FrameCount();
  auto handle = behaviour->StartRoutine(Steps(&journal, clock(), "s", 2));
  EXPECT_EQ(journal, (Journal{"s0@" + std::to_string(start)}));
  EXPECT_TRUE(behaviour->IsRoutineRunning(handle));
  Frame();
  Frame();
  EXPECT_EQ(journal, (Journal{"s0@" + std::to_string(start), "s1@" + std::to_string(start + 1),
                              "send@" + std::to_string(start + 2)}));
  EXPECT_FALSE(behaviour->IsRoutineRunning(handle));
}

TEST_F(SceneRoutines, EachWaitKindResumesAfterTheseFramesWhateverTheTimeScale) {
  // Frames of 0.1 s real time; "never" means not within 20 frames.
  constexpr int kNever = -1;
  struct Case {
    const char* name;
    Kind kind;
    double seconds;
    double timeScale;
    int framesUntilResumed;
  };
  // At double speed a frame adds 0.2 s, so 0.5 s is reached in the third frame (0.2, 0.4, 0.6).
  // Ten steps of 0.1 added up as doubles come to slightly less than 1.0, so a strict comparison
  // with that sum would resume in frame 11; the expected 10 rules that out.
  const Case cases[] = {
      {"next frame", Kind::NextFrame, 0, 1.0, 1},
      {"next frame, paused", Kind::NextFrame, 0, 0.0, 1},
      {"end of frame", Kind::EndOfFrame, 0, 1.0, 1},
      {"end of frame, paused", Kind::EndOfFrame, 0, 0.0, 1},
      {"0.5 s", Kind::Seconds, 0.5, 1.0, 5},
      {"0.5 s at double speed", Kind::Seconds, 0.5, 2.0, 3},
      {"0.5 s, paused", Kind::Seconds, 0.5, 0.0, kNever},
      {"1 s of summed 0.1 s frames", Kind::Seconds, 1.0, 1.0, 10},
      {"0 s", Kind::Seconds, 0.0, 1.0, 1},
      {"0.5 s real", Kind::RealSeconds, 0.5, 1.0, 5},
      {"0.5 s real, paused", Kind::RealSeconds, 0.5, 0.0, 5},
      {"0.5 s real at double speed", Kind::RealSeconds, 0.5, 2.0, 5},
  };
  for (const Case& c : cases) {
    runtime.clock().SetTimeScale(c.timeScale);
    int64_t resumedAt = 0;
    const int64_t start = clock()->FrameCount();
    behaviour->StartRoutine(WaitOnce(c.kind, c.seconds, &resumedAt, clock()));
    EXPECT_EQ(resumedAt, 0) << c.name << ": a wait never ends inside the start call";
    for (int i = 0; i < 20 && resumedAt == 0; ++i) Frame(0.1);
    const int frames = resumedAt == 0 ? kNever : static_cast<int>(resumedAt - start);
    EXPECT_EQ(frames, c.framesUntilResumed) << c.name;
    // The paused 0.5 s case is still waiting here and points to this round's resumedAt. It has to
    // end before that variable goes out of scope and before the next case changes the time scale.
    behaviour->StopAllRoutines();
  }
}

TEST_F(SceneRoutines, EndOfFrameRoutinesRunAfterTheOthersAndNeverTwiceInAFrame) {
  behaviour->onUpdate = [&](Probe&) { journal.push_back("update@" + std::to_string(clock()->FrameCount())); };
  // Static functions copy their parameters into the coroutine frame. The captures of a lambda
  // coroutine would stay in the closure object, which can be gone by the time the routine resumes.
  struct Local {
    static sl::Routine EndFirst(Journal* j, const sl::Clock* c) {
      co_await sl::WaitEndOfFrame{};
      j->push_back("eof@" + std::to_string(c->FrameCount()));
    }
    static sl::Routine NormalThenEnd(Journal* j, const sl::Clock* c) {
      co_await sl::WaitNextFrame{};
      j->push_back("normal@" + std::to_string(c->FrameCount()));
      // Already ran this frame: the end-of-frame pass of this frame is skipped.
      co_await sl::WaitEndOfFrame{};
      j->push_back("normal-eof@" + std::to_string(c->FrameCount()));
    }
  };
  const int64_t f = clock()->FrameCount();
  behaviour->StartRoutine(Local::EndFirst(&journal, clock()));
  behaviour->StartRoutine(Local::NormalThenEnd(&journal, clock()));
  Frame();
  Frame();
  auto at = [&](const char* what, int64_t frame) { return std::string(what) + "@" + std::to_string(frame); };
  EXPECT_EQ(journal, (Journal{at("update", f + 1), at("normal", f + 1), at("eof", f + 1), at("update", f + 2),
                              at("normal-eof", f + 2)}));
}

TEST_F(SceneRoutines, ARoutineStartedDuringUpdateWaitsForTheNextFrameEvenAtEndOfFrame) {
  int64_t resumedAt = 0;
  int64_t startedAt = 0;
  behaviour->onUpdate = [&](Probe& self) {
    // Update runs every frame, but the hook must start just one routine, so a start frame already
    // noted ends it early.
    if (startedAt != 0) return;
    startedAt = clock()->FrameCount();
    // Starting here leaves this frame's end-of-frame pass still ahead, so the test can see that
    // this pass does not resume the new routine.
    self.StartRoutine(WaitOnce(Kind::EndOfFrame, 0, &resumedAt, clock()));
  };
  Frame();
  EXPECT_EQ(resumedAt, 0);
  Frame();
  EXPECT_EQ(resumedAt, startedAt + 1);
}

TEST_F(SceneRoutines, DeactivatingOrDestroyingTheObjectStopsItsRoutinesAndFreesThem) {
  auto handle = behaviour->StartRoutine(Forever(&ticks, &alive));
  Frames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(alive, 1);

  host->SetActive(false);
  EXPECT_FALSE(behaviour->IsRoutineRunning(handle));
  EXPECT_EQ(alive, 0) << "the routine's frame is freed at once";
  host->SetActive(true);
  Frames(2);
  EXPECT_EQ(ticks, 3) << "reactivation does not restart it";

  // Deactivating an ancestor counts as well.
  GameObject* parent = scene.CreateObject("parent");
  host->SetParent(parent);
  behaviour->StartRoutine(Forever(&ticks, &alive));
  parent->SetActive(false);
  EXPECT_EQ(alive, 0);
  parent->SetActive(true);

  behaviour->StartRoutine(Forever(&ticks, &alive));
  sl::Destroy(host);
  EXPECT_EQ(alive, 0) << "destroying stops it at once";
  // The two later starts ticked once each, so this is 5. No further tick may follow, which shows
  // that nothing resumes the destroyed frame.
  const int before = ticks;
  Frames(2);
  EXPECT_EQ(ticks, before);
}

TEST_F(SceneRoutines, DisablingTheBehaviourAloneKeepsItsRoutinesGoing) {
  behaviour->StartRoutine(Forever(&ticks, &alive));
  behaviour->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ticks, 3);
}

TEST_F(SceneRoutines, StopOneOrAllAndRefuseToStartOnInactiveObjects) {
  int& ticksA = ticks;
  auto a = behaviour->StartRoutine(Forever(&ticksA, &alive));
  auto b = behaviour->StartRoutine(Forever(&ticksB, &alive));
  auto* other = scene.CreateObject("other")->AddComponent<Probe>();
  other->StopRoutine(a);
  EXPECT_TRUE(behaviour->IsRoutineRunning(a)) << "a behaviour stops only its own routines";

  behaviour->StopRoutine(a);
  // Routine a was stopped after its start tick and stays at 1; b has its start tick plus this
  // frame, 2.
  Frame();
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(ticksB, 2);
  behaviour->StopAllRoutines();
  EXPECT_FALSE(behaviour->IsRoutineRunning(b));
  EXPECT_EQ(alive, 0);

  host->SetActive(false);
  int ticksC = 0;
  // The body is never entered, so neither the tick nor the guard's count moves, and the returned
  // handle tests as false. The name given here is the one the warning quotes.
  auto refused = behaviour->StartRoutine(Forever(&ticksC, &alive), "Fade");
  EXPECT_FALSE(refused);
  EXPECT_EQ(ticksC, 0);
  EXPECT_EQ(alive, 0) << "a refused routine is discarded";
  EXPECT_TRUE(sl::Log::CapturedContains("Routine 'Fade' not started: 'host' is inactive", sl::LogLevel::Warning));
}

sl::Routine StopsItself(Probe* owner, Journal* journal, int* alive) {
  Alive guard(alive);
  co_await sl::WaitNextFrame{};
  journal->push_back("before");
  owner->Owner().SetActive(false);  // stops this very routine
  journal->push_back("rest of the part");
  // The stop came while the body was executing, and a coroutine may be destroyed only while
  // suspended, so this wait is the first point where the frame can go.
  co_await sl::WaitNextFrame{};
  journal->push_back("never");
}

TEST_F(SceneRoutines, ARoutineThatStopsItselfFinishesItsPartAndGoesAtItsNextWait) {
  behaviour->StartRoutine(StopsItself(behaviour, &journal, &alive));
  Frames(3);
  EXPECT_EQ(journal, (Journal{"before", "rest of the part"}));
  EXPECT_EQ(alive, 0);
}

sl::Routine Throws(int* ticks) {
  ++*ticks;
  co_await sl::WaitNextFrame{};
  // Thrown after a wait, so the exception comes up while a frame is being stepped and not inside
  // the start call.
  throw std::runtime_error("table row missing");
}

TEST_F(SceneRoutines, AThrowingRoutineIsLoggedAndEndsWhileOthersGoOn) {
  int thrown = 0;
  auto bad = behaviour->StartRoutine(Throws(&thrown), "Loader");
  behaviour->StartRoutine(Forever(&ticks, &alive));
  Frames(2);
  EXPECT_FALSE(behaviour->IsRoutineRunning(bad));
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(sl::Log::CapturedContains("Exception in routine 'Loader' on 'host': table row missing",
                                        sl::LogLevel::Error));
}

sl::Routine Until(const bool* flag, int64_t* resumedAt, const sl::Clock* clock) {
  // The condition is a callable that reads the flag through a pointer, so a change made between
  // frames is seen at the next check. The flag must outlive the wait.
  co_await sl::WaitUntil{[flag] { return *flag; }};
  *resumedAt = clock->FrameCount();
}

TEST_F(SceneRoutines, WaitUntilResumesInTheFirstFrameItsConditionHolds) {
  bool ready = false;
  int64_t resumedAt = 0;
  behaviour->StartRoutine(Until(&ready, &resumedAt, clock()));
  Frames(3);
  EXPECT_EQ(resumedAt, 0);
  ready = true;
  Frame();
  EXPECT_EQ(resumedAt, clock()->FrameCount());
}

TEST_F(SceneRoutines, SceneRoutinesWithoutAnOwnerRunUntilStopped) {
  auto handle = scene.StartRoutine(Forever(&ticks, &alive));
  scene.UnloadScene();
  Frames(2);
  EXPECT_EQ(ticks, 3) << "not tied to any object";
  scene.StopRoutine(handle);
  EXPECT_EQ(alive, 0);
  // A default-made Routine holds no coroutine to run, so the start gives back a handle that tests
  // as false.
  EXPECT_FALSE(scene.StartRoutine(sl::Routine()));
}

}  // namespace
}  // namespace scenetest
