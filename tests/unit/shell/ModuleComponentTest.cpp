// The module registry: registration order, refused duplicates, the per-frame
// pass and lookups by class.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/boot/GameModules.h"
#include "game/boot/LoginModule.h"
#include "game/economy/CoinModule.h"
#include "game/services/AdModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGUIModule.h"
#include "platform/framework/ComponentRegistry.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::BaseModule;
using game::ModuleComponent;

// Small probe modules append to this shared trace when they are loaded, updated or released, and
// the tests compare it with the expected order of calls. The fixture supplies a bound runtime with
// an empty module registry; loadModule fills it, and stepping the game runs its per-frame pass.
// Because the trace is global, it is cleared before each test, and again within a test where the
// load entries would be in the way.
std::vector<std::string> g_trace;

// Looks itself up while loading, which works because a module is registered before its OnLoad
// runs.
struct ProbeA : BaseModule {
  void OnLoad() override {
    auto* m = game::MainGame::Module();
    g_trace.push_back(std::string("A.load self=") + (m->GetModule<ProbeA>() == this ? "yes" : "no"));
  }
  void Update() override { g_trace.push_back("A"); }
  void Release() override { g_trace.push_back("A.release"); }
};
// Throws in each Update, to test the modules after it. Its OnLoad is defined further down, since
// it refers to ProbeC.
struct ProbeB : BaseModule {
  void OnLoad() override;
  void Update() override { throw std::runtime_error("B broke"); }
  void Release() override { g_trace.push_back("B.release"); }
};
// Does not override Release, so releasing it leaves no trace entry.
struct ProbeC : BaseModule {
  void OnLoad() override { g_trace.push_back("C.load"); }
  void Update() override { g_trace.push_back("C"); }
};

void ProbeB::OnLoad() {
  auto* m = game::MainGame::Module();
  g_trace.push_back(std::string("B.load sees A=") + (m->GetModule<ProbeA>() ? "yes" : "no") +
                    " sees C=" + (m->GetModule<ProbeC>() ? "yes" : "no"));
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace.clear(); }
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  // Must stay below game, because members are initialised in order of declaration and this one
  // comes from the runtime's registry.
  ModuleComponent& modules = game.rt().Get<sl::ComponentRegistry>().Add<ModuleComponent>();

  // Lists class names in update order, so one comparison covers both which modules are registered
  // and their sequence.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto* m : modules.UpdateList()) names.push_back(ModuleComponent::ModuleName(*m));
    return names;
  }
};

TEST_F(ModuleTest, NothingIsFoundBeforeRegistration) {
  // A frame with no modules must pass without trouble.
  game.Step();
  EXPECT_EQ(modules.GetModule<game::LoginModule>(), nullptr);
  EXPECT_EQ(modules.GetModule<game::CoinModule>(), nullptr);
  EXPECT_EQ(modules.GetModule<game::AdModule>(), nullptr);
  EXPECT_EQ(modules.ModuleCount(), 0u);
}

TEST_F(ModuleTest, RegisterAllModulesKeepsTheFixedOrderOnce) {
  game::GameModules::RegisterAll(modules);
  const std::vector<std::string> expected{
      "LoginModule",     "AVGUIModule",        "DataAnalysisModule", "MainGameSceneModule", "ScheduleModule",
      "CoinModule",      "RenQiModule",        "LoopCellModule",     "MQHAnaDataModule",    "ChangeClothesModule",
      "SuitUIModule",    "BigEventsModule",    "PlayerModule",       "FriendCircleModule",  "GuideModule",
      "ExchangeCodeModule", "AdModule"};
  EXPECT_EQ(Names(), expected);
  auto* coins = modules.GetModule<game::CoinModule>();
  ASSERT_NE(coins, nullptr);
  // Index 5 is the sixth name above, CoinModule: lookup by class and the update list lead to the
  // same object.
  EXPECT_EQ(modules.UpdateList()[5], coins);
  EXPECT_NE(modules.GetModule<game::AVGUIModule>(), nullptr);

  // The second call must add nothing: the count stays at 17 and the coin module is still the first
  // object, so its state is not lost.
  game::GameModules::RegisterAll(modules);
  EXPECT_EQ(modules.ModuleCount(), 17u);
  EXPECT_EQ(modules.GetModule<game::CoinModule>(), coins);
  EXPECT_TRUE(log.Has("registered already", sl::LogLevel::Warning));
}

TEST_F(ModuleTest, DuringOnLoadAModuleSeesItselfAndEarlierModulesOnly) {
  modules.loadModule<ProbeA>();
  modules.loadModule<ProbeB>();
  modules.loadModule<ProbeC>();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A.load self=yes", "B.load sees A=yes sees C=no", "C.load"}));
}

TEST_F(ModuleTest, SecondModuleOfAClassIsRefusedWithoutItsOnLoad) {
  // The second call returns the module already registered, not null, so a caller can use the
  // result either way.
  ProbeC* first = modules.loadModule<ProbeC>();
  ProbeC* second = modules.loadModule<ProbeC>();
  EXPECT_EQ(first, second);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"C.load"}));
  EXPECT_EQ(modules.ModuleCount(), 1u);

  ProbeC outside;
  // Loading an object directly meets the same refusal, and its OnLoad does not run.
  EXPECT_FALSE(outside.Load());
  EXPECT_EQ(g_trace.size(), 1u);
  EXPECT_EQ(modules.GetModule<ProbeC>(), first);
}

TEST_F(ModuleTest, EveryFrameUpdatesInRegistrationOrderPastABrokenModule) {
  // The throwing module sits between the other two, so a C in the trace proves that the pass goes
  // on after the exception. Two frames give A, C, A, C, which also shows that the broken module
  // does not end later passes.
  modules.loadModule<ProbeA>();
  modules.loadModule<ProbeB>();
  modules.loadModule<ProbeC>();
  g_trace.clear();
  game.Step(2);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "C", "A", "C"}));
  EXPECT_TRUE(log.Has("B broke", sl::LogLevel::Error));
}

TEST_F(ModuleTest, ReleasingForgetsWithoutReleaseAndUnknownOnesChangeNothing) {
  ProbeA* a = modules.loadModule<ProbeA>();
  modules.loadModule<ProbeC>();
  ProbeB stranger;
  modules.ReleaseModule(&stranger);
  // The name belongs to a registered module but the object does not, so the name alone must not
  // remove ProbeA.
  modules.releaseModule("ProbeA", &stranger);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ProbeA", "ProbeC"}));

  g_trace.clear();
  modules.ReleaseModule(a);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ProbeC"}));
  EXPECT_EQ(modules.GetModule<ProbeA>(), nullptr);
  // Removing a module does not call its Release; a module that has to clean up needs that call
  // separately.
  EXPECT_TRUE(g_trace.empty());
  game.Step();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"C"}));
}

TEST_F(ModuleTest, ReleaseAllModulesReleasesInOrderAndKeepsThemRegistered) {
  modules.loadModule<ProbeA>();
  modules.loadModule<ProbeB>();
  g_trace.clear();
  modules.ReleaseAllModules();
  // Release runs in registration order, not in reverse.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A.release", "B.release"}));
  // Releasing all modules leaves them in the registry, unlike ReleaseModule, which takes one out.
  EXPECT_EQ(modules.ModuleCount(), 2u);
}

TEST_F(ModuleTest, ModuleLoadWithoutARegistryIsRefused) {
  // With nothing bound, a module cannot reach a registry, so Load returns false and logs an error
  // before OnLoad could run.
  game::MainGame::Bind(nullptr);
  ProbeC loose;
  EXPECT_FALSE(loose.Load());
  EXPECT_TRUE(g_trace.empty());
  EXPECT_TRUE(log.Has("no module registry", sl::LogLevel::Error));
}

}  // namespace
