// The red-dot component as the game installs it: a framework component that
// MainGame::RedDot hands out, filled from the player record by the main-game
// step's InitRedDots hook, and the tutorial module among the game's modules
// acting as the click hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/boot/GameModules.h"
#include "game/boot/BootServices.h"
#include "game/boot/BootWiring.h"
#include "game/boot/GameSetup.h"
#include "game/data/PlayerProfile.h"
#include "game/guide/GuideModule.h"
#include "game/reddot/RedDotEvents.h"
#include "game/reddot/RedDotManager.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/RecordsRig.h"

namespace {

// Follows the real start-up path instead of the test rig: framework, services and game are
// installed, the boot hooks are connected, a record is put in the store, and the hook fills the
// manager from it.
TEST(RedDotWiring, TheInstalledGameFillsTheRedDotsFromThePlayerRecordAtMainGameEntry) {
  sl::Log::SetConsoleEnabled(false);
  // Declared ahead of the runtime so that it is destroyed after it; the key-value store inside the
  // runtime keeps its file in this folder.
  recordstest::TempDir dir;
  sl::RuntimeOptions options;
  options.fixedDelta = 1.0 / 60.0;
  sl::Runtime runtime(options);
  sl::FrameworkOptions framework;
  framework.settingsPath = dir.File("settings.json");
  framework.loadSettings = false;
  framework.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
  sl::InstallFramework(runtime, framework);
  runtime.Emplace<sl::Screen>(720, 1280);
  runtime.Emplace<sl::Scene>(runtime);
  runtime.Emplace<sl::KeyValueStore>(runtime, dir.File("playerdata.db"));
  // The screen, scene and key-value store are put in place before the game is installed on top of
  // them.
  game::GameSetup::Install(runtime, {dir.Path()});
  runtime.Step();

  game::BootServices boot;
  game::BootWiring::Connect(boot);
  // This must hold before the test goes on, as the hook is called further down and an unconnected
  // one could not be.
  ASSERT_TRUE(boot.InitRedDots) << "the main-game step's red-dot hook is connected";
  auto* dots = game::MainGame::RedDot();
  ASSERT_NE(dots, nullptr);

  auto* store = game::MainGame::GetSvrData();
  store->AccountId = 7;
  auto profile = std::make_unique<game::PlayerProfile>();
  // The saved text carries nothing but a version, so both red-dot lists are set by hand below.
  ASSERT_TRUE(profile->FromSaveString("{\"Version\":3}"));
  store->add(std::move(profile));
  auto* p = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
  // Both lists must be in the record before InitRedDots runs, because that call is what copies
  // them into the manager: "2|10" becomes the lit ids 2 and 10, and "4" a show-once id.
  p->ChangeStringValue(game::IdType::RedDot, "2|10", false, false);
  p->ChangeStringValue(game::IdType::RedDotOnlyOne, "4", false, false);
  boot.InitRedDots();
  EXPECT_EQ(dots->RedAllOpenId(), (std::vector<int>{2, 10}));
  EXPECT_TRUE(dots->checkIsOpenedId(4));
  game::MainGame::Event()->Fire(std::make_shared<game::RedDotOpenEventArgs>(11));
  // The fired event is given a frame to be delivered before the manager is asked.
  runtime.Step();
  EXPECT_TRUE(dots->CheckRedDotOpen(11)) << "it hears the open event once initialised";

  auto* modules = game::MainGame::Module();
  game::GameModules::RegisterAll(*modules);
  EXPECT_NE(modules->GetModule<game::GuideModule>(), nullptr);
  // The game is shut down while the runtime and its services still exist; the runtime itself goes
  // at the end of the scope.
  game::GameSetup::Shutdown(runtime);
  sl::Log::SetConsoleEnabled(true);
}

}  // namespace
