/*
 * Drives a component registry through manual steps and checks when components are initialised,
 * updated, removed and shut down. The traced components append their name and the call to one
 * shared list, so a test compares the whole order of calls with an expected list. That list
 * belongs to the fixture and is reached through a global pointer, which has to be set before any
 * traced component runs. Add itself runs nothing; the calls show up in the list only after a step,
 * a removal or a shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/ComponentRegistry.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

// Points at the running fixture's list; the components are built by type alone, so they have no
// argument through which to receive it.
std::vector<std::string>* g_trace = nullptr;

class Traced : public sl::FrameworkComponent {
 public:
  explicit Traced(std::string name) : name_(std::move(name)) {}
  void OnInit() override { g_trace->push_back(name_ + ".init"); }
  void Update(double elapsed, double realElapsed) override {
    g_trace->push_back(name_ + ".update");
    lastElapsed = elapsed;
    lastReal = realElapsed;
  }
  void Shutdown() override { g_trace->push_back(name_ + ".shutdown"); }
  // The value -1 means no update has run yet; 0 could not say so, because a stopped clock passes 0
  // as elapsed time.
  double lastElapsed = -1, lastReal = -1;

 private:
  std::string name_;
};
struct Alpha : Traced {
  Alpha() : Traced("alpha") {}
};
struct Beta : Traced {
  Beta() : Traced("beta") {}
};
struct Gamma : Traced {
  Gamma() : Traced("gamma") {}
};

class ComponentRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  // Declared before mr because members are destroyed in reverse order: a component shut down along
  // with the runtime can still write here.
  std::vector<std::string> trace;
  fwtest::ManualRuntime mr{0.1};
  sl::ComponentRegistry& reg = mr.rt().Emplace<sl::ComponentRegistry>(mr.rt());
};

TEST_F(ComponentRegistryTest, InitRunsOnceAtTheNextStepBeforeAnythingElseThenUpdatesInOrderOfAdding) {
  reg.Add<Beta>();
  reg.Add<Alpha>();
  EXPECT_TRUE(trace.empty());  // nothing runs inside Add
  bool alphaReadyInInput = false;
  // The probe runs in the Input phase of the same step, so it sees true only if initialisation
  // came before that phase.
  mr.rt().AddHook(
      sl::Phase::Input, [&] { alphaReadyInInput = reg.Get<Alpha>().IsInitialized(); }, "probe");
  mr.Step();
  EXPECT_TRUE(alphaReadyInInput);
  EXPECT_EQ(trace, (std::vector<std::string>{"beta.init", "alpha.init", "beta.update", "alpha.update"}));
  trace.clear();
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"beta.update", "alpha.update"}));
  EXPECT_NEAR(reg.Get<Alpha>().lastElapsed, 0.1, 1e-9);
  // With time scale 0 the game time stands still, yet updates go on and still receive the real
  // 0.1.
  mr.rt().clock().SetTimeScale(0.0);
  mr.Step();
  EXPECT_DOUBLE_EQ(reg.Get<Alpha>().lastElapsed, 0.0);
  EXPECT_NEAR(reg.Get<Alpha>().lastReal, 0.1, 1e-9);
}

TEST_F(ComponentRegistryTest, AComponentAddedDuringUpdatesStartsAtTheNextStep) {
  struct Spawner : sl::FrameworkComponent {
    sl::ComponentRegistry* reg = nullptr;
    void Update(double, double) override {
      if (!reg->Has<Gamma>()) reg->Add<Gamma>();
    }
  };
  // Add returns the component before its first update, which leaves time to set the pointer that
  // Update dereferences.
  reg.Add<Spawner>().reg = &reg;
  mr.Step();
  EXPECT_TRUE(reg.Has<Gamma>());
  // Gamma was added in the middle of the pass, so it got neither its init nor an update in that
  // step.
  EXPECT_TRUE(trace.empty());
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"gamma.init", "gamma.update"}));
}

TEST_F(ComponentRegistryTest, RemovedComponentIsShutDownAndItsTokenExpiresAtOnce) {
  reg.Add<Alpha>();
  reg.Add<Beta>();
  mr.Step();
  // A weak pointer does not keep the token alive, so it can show the moment at which the component
  // lets go of it.
  std::weak_ptr<void> token = reg.Get<Alpha>().LifeToken();
  EXPECT_FALSE(token.expired());
  trace.clear();
  EXPECT_TRUE(reg.Remove<Alpha>());
  EXPECT_TRUE(token.expired());
  EXPECT_EQ(reg.Find<Alpha>(), nullptr);
  EXPECT_FALSE(reg.Remove<Alpha>());
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"alpha.shutdown", "beta.update"}));
  EXPECT_EQ(reg.Count(), 1u);
}

TEST_F(ComponentRegistryTest, AComponentMayRemoveItselfOrOthersDuringUpdate) {
  struct Remover : sl::FrameworkComponent {
    sl::ComponentRegistry* reg = nullptr;
    void Update(double, double) override {
      reg->Remove<Beta>();
      reg->Remove<Remover>();  // itself: freed only after the pass
    }
  };
  reg.Add<Alpha>();
  reg.Add<Remover>().reg = &reg;
  reg.Add<Beta>();
  mr.Step();
  // Beta comes after Remover in the order of adding, so it is initialised but removed before its
  // turn to update.
  EXPECT_EQ(trace, (std::vector<std::string>{"alpha.init", "beta.init", "alpha.update", "beta.shutdown"}));
  EXPECT_EQ(reg.Count(), 1u);
  trace.clear();
  mr.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"alpha.update"}));
}

TEST_F(ComponentRegistryTest, DuplicateAddKeepsTheFirstAndFailuresDoNotStopOthers) {
  fwtest::LogCapture log;
  struct Broken : sl::FrameworkComponent {
    void OnInit() override { throw std::runtime_error("init broke"); }
    void Update(double, double) override { throw std::runtime_error("update broke"); }
  };
  Alpha& first = reg.Add<Alpha>();
  EXPECT_EQ(&reg.Add<Alpha>(), &first);
  EXPECT_TRUE(log.Has("already registered", sl::LogLevel::Warning));
  reg.Add<Broken>();
  reg.Add<Beta>();
  mr.Step();
  // Broken sits between the two and throws twice: the failed init does not keep it from being
  // updated, and neither error holds up Beta.
  EXPECT_EQ(trace, (std::vector<std::string>{"alpha.init", "beta.init", "alpha.update", "beta.update"}));
  EXPECT_TRUE(log.Has("init broke", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("update broke", sl::LogLevel::Error));
  EXPECT_THROW(reg.Get<Gamma>(), std::runtime_error);
}

TEST_F(ComponentRegistryTest, ShutdownAllRunsInReverseOrderOfAdding) {
  reg.Add<Alpha>();
  reg.Add<Beta>();
  reg.Add<Gamma>();
  mr.Step();
  trace.clear();
  reg.ShutdownAll();
  EXPECT_EQ(trace, (std::vector<std::string>{"gamma.shutdown", "beta.shutdown", "alpha.shutdown"}));
  EXPECT_EQ(reg.Count(), 0u);
  mr.Step();
  // The step after the shutdown adds nothing to the three entries, so no removed component is
  // called again.
  EXPECT_EQ(trace.size(), 3u);
}

}  // namespace
