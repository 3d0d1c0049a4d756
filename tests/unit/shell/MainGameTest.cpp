// The access point: services and components resolved, cached, and looked up
// again once they are gone; the start-up check of what must be there.
#include <gtest/gtest.h>

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/RankListComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/framework/Settings.h"
#include "platform/scene/Scene.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::MainGame;

// MainGame is a static access point to whichever runtime is bound, and the test runtime binds
// itself when it is created. Framework services come from the runtime, game components from its
// component registry, and a found component may be remembered between calls. The tests change what
// is registered or bound and check that an accessor follows, returning null for what is not there.
// The last one covers the start-up check, which logs what is missing.
TEST(MainGameTest, FrameworkServicesComeFromTheBoundRuntime) {
  shelltest::GameRuntime game;
  EXPECT_EQ(MainGame::Event(), game.rt().Find<sl::EventPool>());
  EXPECT_EQ(MainGame::Procedure(), game.rt().Find<sl::ProcedureManager>());
  EXPECT_EQ(MainGame::Resource(), game.rt().Find<sl::ResourceManager>());
  EXPECT_EQ(MainGame::Setting(), game.rt().Find<sl::Settings>());
  EXPECT_EQ(MainGame::Scene(), nullptr);  // this runtime has no scene service
}

TEST(MainGameTest, ComponentIsLookedUpAgainOnceItIsGone) {
  shelltest::GameRuntime game;
  auto& registry = game.rt().Get<sl::ComponentRegistry>();
  // Asking before the component exists also shows that a null result is not remembered: the next
  // lookup must find the new one.
  EXPECT_EQ(MainGame::FriendSystem(), nullptr);
  auto& first = registry.Add<game::FriendSystemComponent>();
  EXPECT_EQ(MainGame::FriendSystem(), &first);
  // The repeated call must give the same component as the first lookup.
  EXPECT_EQ(MainGame::FriendSystem(), &first);

  ASSERT_TRUE(registry.Remove<game::FriendSystemComponent>());
  // Checked before a second one is added, since the new object could lie at the old address and
  // hide a stale pointer.
  EXPECT_EQ(MainGame::FriendSystem(), nullptr);

  auto& second = registry.Add<game::FriendSystemComponent>();
  EXPECT_EQ(MainGame::FriendSystem(), &second);
  // The other accessors are not disturbed.
  auto& tasks = registry.Add<game::TaskComponent>();
  EXPECT_EQ(MainGame::Task(), &tasks);
  EXPECT_EQ(MainGame::FriendSystem(), &second);
}

TEST(MainGameTest, RebindingNeverHandsOutAnotherRuntimesServices) {
  shelltest::LogCapture log;
  sl::EventPool* firstPool = nullptr;
  game::TaskComponent* firstTasks = nullptr;
  {
    shelltest::GameRuntime one;
    firstTasks = &one.rt().Get<sl::ComponentRegistry>().Add<game::TaskComponent>();
    // The accessors are called while the first runtime lives, so that anything they remember is
    // filled before it goes away.
    firstPool = MainGame::Event();
    EXPECT_EQ(MainGame::Task(), firstTasks);
  }
  // With the runtime gone and no other bound, both accessors must give null and not what they
  // handed out before.
  EXPECT_EQ(MainGame::Event(), nullptr);
  EXPECT_EQ(MainGame::Task(), nullptr);
  shelltest::GameRuntime two;
  EXPECT_NE(MainGame::Event(), nullptr);
  EXPECT_EQ(MainGame::Event(), two.rt().Find<sl::EventPool>());
  // The second runtime has no task component, so anything but null here would be left over from
  // the first.
  EXPECT_EQ(MainGame::Task(), nullptr);
  (void)firstPool;
}

TEST(MainGameTest, MissingComponentsAtStartAreFatalAndNamed) {
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  auto& registry = game.rt().Get<sl::ComponentRegistry>();
  registry.Add<game::TaskComponent>();
  // Services and components can be mixed in one list. The check does not stop at the first gap:
  // ModuleComponent is missing, and RankListComponent after it is still reported.
  bool ok = MainGame::RequireAtStart<sl::EventPool, game::TaskComponent, game::ModuleComponent,
                                     game::RankListComponent>();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.Has("the component ModuleComponent is missing", sl::LogLevel::Fatal));
  EXPECT_TRUE(log.Has("the component RankListComponent is missing", sl::LogLevel::Fatal));
  EXPECT_FALSE(log.Has("TaskComponent is missing"));
  EXPECT_FALSE(log.Has("EventPool is missing"));

  registry.Add<game::ModuleComponent>();
  registry.Add<game::RankListComponent>();
  // The extra parentheses keep the macro from splitting its argument at the commas of the template
  // list.
  EXPECT_TRUE((MainGame::RequireAtStart<sl::EventPool, game::TaskComponent, game::ModuleComponent,
                                        game::RankListComponent>()));
}

}  // namespace
