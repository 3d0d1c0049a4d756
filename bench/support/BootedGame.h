/*
 * Starts a local server, builds a runtime around a manual time source, installs the framework and
 * the game, and steps frames until the main-game procedure is current. Callers then drive further
 * frames through Step, which moves the clock before it runs the runtime. The order of the
 * constructor counts: the port must be known before the server URL is set, and the URL and the
 * platform switches are set before GameSetup::Start.
 */
#pragma once
// What the whole-game benchmarks share: the game booted headless against a local game server of its own on a hand-driven
// clock.
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/boot/GameSetup.h"
#include "game/boot/ProcedureBase.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/server/PlatformUtil.h"
#include "gameserver/GameServer.h"
#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"
#include "tests/support/TestFiles.h"

namespace benchsupport {

constexpr double kFrame = 1.0 / 60.0;

using TempDir = sltest::TempDir;

// The whole game of a new player, headless against its own local game
// server, booted into the main game (the prologue's story form is up).
class BootedGame {
 public:
  explicit BootedGame(const TempDir& dir) {
    gameserver::GameServerOptions o;
    o.databasePath = (dir.Dir() / "gameserver.db").string();
    server_ = std::make_unique<gameserver::GameServer>(o);
    // The URL below uses the port that Start returns, not the 0 passed in; a result of zero or
    // less ends construction with an exception.
    const int port = server_->Start("127.0.0.1", 0);
    if (port <= 0) throw std::runtime_error("no local game server");
    const auto data = dir.Dir() / "player";
    std::filesystem::create_directories(data);
    sl::RuntimeOptions options;
    options.fixedDelta = kFrame;
    // One object serves as both monotonic and wall clock, so the two advance together.
    time_ = std::make_shared<sl::ManualTimeSource>(0.0, 1767225600000LL);
    options.monotonic = time_;
    options.wall = time_;
    runtime_ = std::make_unique<sl::Runtime>(options);
    sl::FrameworkOptions framework;
    framework.settingsPath = (data / "settings.json").string();
    framework.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    sl::InstallFramework(*runtime_, framework);
    runtime_->Emplace<sl::Screen>(720, 1280);
    auto& scene = runtime_->Emplace<sl::Scene>(*runtime_);
    runtime_->Emplace<sl::UIInput>(*runtime_, scene);
    runtime_->Emplace<sl::KeyValueStore>(*runtime_, (data / "playerdata.db").string());
    runtime_->Emplace<sl::WebRequestManager>(*runtime_);
    game::GameSetupOptions setup;
    setup.dataDirectory = data.string();
    game::GameSetup::Install(*runtime_, setup);
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    platform->SetServerUrl(platform->Platform, "http://127.0.0.1:" + std::to_string(port) + "/");
    game::PlatformUtil::ResetCache();
    platform->IsShowLoginUI = false;
    platform->IsUseSDK = false;
    game::GameSetup::Start(*runtime_, setup);
    // At most 20000 frames, about 333 simulated seconds at 60 frames each; past that the
    // constructor throws instead of looping for ever.
    for (int i = 0; i < 20000 && !InMainGame(); ++i) Step();
    if (!InMainGame()) throw std::runtime_error("the game did not reach the main game");
    Step(120);
  }
  ~BootedGame() {
    game::GameSetup::Shutdown(*runtime_);
    server_->Stop();
  }
  bool InMainGame() const {
    auto* procedures = game::MainGame::Procedure();
    // A missing manager, or a current procedure of another class, gives null and so counts as not
    // there yet.
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p && p->ShortName() == "ProcedureMainGame";
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time_->Advance(kFrame);
      runtime_->Step();
      // Gives other threads real time, which the manual clock does not. Step(120) sleeps 8 times
      // (i = 0, 16 ... 112), while a loop of single Step() calls sleeps on every frame.
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  // Members are destroyed in reverse order, so the runtime goes while the clock and the server
  // object still exist.
  std::unique_ptr<gameserver::GameServer> server_;
  std::shared_ptr<sl::ManualTimeSource> time_;
  std::unique_ptr<sl::Runtime> runtime_;
};

}  // namespace benchsupport
