#pragma once
// The game as a returning player meets it: the shipped content (copied, with
// two plain covering forms and a few stage assets added), the real local
// game server, and a player who has been through the first story, booted
// headless until the main form has opened over the main scene.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/boot/BootServices.h"
#include "game/boot/GameSetup.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/LoadingUI.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/mainscreen/MainUI.h"
#include "game/mainscreen/MainUIEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/NetWait.h"
#include "tests/support/TestFiles.h"

namespace mainscreentest {

namespace fs = std::filesystem;

// A form with the base behaviour only: what covers the main form in tests.
class CoverForm : public sl::Cloneable<CoverForm, game::UGUIForm> {
 public:
  CoverForm() = default;
  CoverForm(const CoverForm& o) : Cloneable(o) {}
};

inline void RegisterTestTypes() {
  if (!sl::ComponentTypeRegistry::Has("CoverForm")) sl::ComponentTypeRegistry::Register<CoverForm>("CoverForm");
}

struct TempDir : sltest::TempDir {
  TempDir() : sltest::TempDir("sl_mainscreen_") {}
  fs::path path = Dir();
};

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The shipped content plus what the tests need on top of it.
inline void PrepareContent(const fs::path& root) {
  fs::copy(fs::path(SL_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
  const fs::path panels = root / "Assets/GameResources/UI/UIPanel";
  for (const char* form : {"ChangeClothesUI"}) {
    WriteFile(panels / (std::string(form) + ".json"),
              std::string(R"({"name": ")") + form +
                  R"(", "components": [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup"}, {"type": "CoverForm"}],
                  "children": [{"name": "Bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                "components": [{"type": "Image", "color": "#FFFFFFFF"}]}]})");
  }
  // Pictures of the stage the content does not ship (the loader only needs
  // the file to be there); a shipped picture is left to be drawn.
  for (const char* picture : {"SceneTextures/1", "RenQiLevelUp/Badge_1", "RenQiLevelUp/Badge_2"}) {
    const fs::path base = root / "Assets/GameResources/Textures" / picture;
    if (fs::exists(fs::path(base.string() + ".svg"))) continue;
    WriteFile(fs::path(base.string() + ".png"), "png");
  }
}

struct SessionOptions {
  bool showLoginUI = false;
  long maxFrames = 20000;
};

class Session {
 public:
  // With a renderer the game is drawn off-screen at 720 x 1280.
  Session(const fs::path& content, const fs::path& data, const std::string& serverUrl,
          sl::render::Renderer* renderer = nullptr) {
    RegisterTestTypes();
    sl::RuntimeOptions options;
    options.fixedDelta = 1.0 / 60.0;
    // Real time follows the frames, so timers fire by the frames stepped.
    int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    time = std::make_shared<sl::ManualTimeSource>(0.0, nowMs);
    options.monotonic = time;
    options.wall = time;
    runtime = std::make_unique<sl::Runtime>(options);
    sl::FrameworkOptions framework;
    framework.settingsPath = (data / "settings.json").string();
    framework.resources.contentRoot = content.string();
    framework.resources.mode = sl::ResourceMode::Package;
    sl::InstallFramework(*runtime, framework);
    auto& screen = runtime->Emplace<sl::Screen>(720, 1280);
    if (renderer) {
      renderer->ApplyToScreen(screen);
      runtime->Provide<sl::render::Renderer>(renderer);
    }
    scene = &runtime->Emplace<sl::Scene>(*runtime);
    runtime->Emplace<sl::UIInput>(*runtime, *scene);
    runtime->Emplace<sl::KeyValueStore>(*runtime, (data / "playerdata.db").string());
    runtime->Emplace<sl::WebRequestManager>(*runtime);
    game::GameSetupOptions setup;
    setup.dataDirectory = data.string();
    game::GameSetup::Install(*runtime, setup);
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    EXPECT_NE(platform, nullptr);
    if (!platform) return;
    EXPECT_TRUE(platform->SetServerUrl(platform->Platform, serverUrl));
    game::PlatformUtil::ResetCache();
    platform->IsShowLoginUI = false;
    platform->IsUseSDK = false;
    driver = std::make_unique<sl::UITestDriver>(*scene);
    driver->SetStepper([this] { Step(); });
    game::MainGame::Event()->Subscribe(game::LoadingUIChangeProgressEventArgs::EventId(), this,
                                       [this](const sl::GameEventArgs& e) {
                                         progress.push_back({static_cast<const game::LoadingUIChangeProgressEventArgs&>(e).Progress,
                                                             e.Sender(), frame});
                                       });
    game::MainGame::Event()->Subscribe(game::MainUIStateEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      states.push_back(static_cast<const game::MainUIStateEventArgs&>(e).State);
    });
    started = game::GameSetup::Start(*runtime, setup);
    EXPECT_TRUE(started);
  }
  ~Session() {
    if (auto* pool = game::MainGame::Event()) pool->UnsubscribeOwner(this);
    driver.reset();
    game::GameSetup::Shutdown(*runtime);
  }

  std::string Procedure() const {
    auto* procedures = game::MainGame::Procedure();
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p ? p->ShortName() : std::string("none");
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time->Advance(1.0 / 60.0);
      runtime->Step();
      ++frame;
      // The server answers in real time; give its thread a moment.
      if (frame % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void Seconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
  // Steps until `done` holds or the frame budget runs out.
  bool StepUntil(const std::function<bool()>& done, long budget = 20000) {
    for (long i = 0; i < budget; ++i) {
      if (done()) return true;
      netWait.ForTheWire(*runtime, done);  // a frame waits for the requests on the wire
      if (done()) return true;
      Step();
    }
    return done();
  }
  bool ReachMainGame() {
    return StepUntil([this] { return Procedure() == "ProcedureMainGame"; });
  }

  sl::UIManager& UI() const { return *game::MainGame::UI(); }
  game::MainUI* Main() const {
    return dynamic_cast<game::MainUI*>(game::UIExtension::GetUIForm(UI(), game::UIType::MainUI));
  }
  bool LoadingUp() const {
    for (sl::UIForm* f : UI().GetAllLoadedUIForms()) {
      if (f->LogicAs<game::LoadingUI>()) return true;
    }
    return false;
  }
  game::PlayerProfile* Profile() const {
    auto* store = game::MainGame::GetSvrData();
    return store ? store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile) : nullptr;
  }
  game::MainGameSceneModule* Stage() const {
    return game::MainGame::Module()->GetModule<game::MainGameSceneModule>();
  }
  // The text of a widget of the main form.
  std::string TextAt(const char* path) const {
    game::MainUI* main = Main();
    sl::GameObject* go = main ? main->Owner().Find(path) : nullptr;
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<missing " + std::string(path) + ">");
  }
  void Refresh(game::UIType type, std::vector<std::any> args) {
    game::MainGame::Event()->Fire(std::make_shared<game::UiRefreshDataEventArgs>(type, std::move(args)));
    Step(2);
  }

  struct Progress {
    float value;
    const void* sender;
    long frame;
  };
  std::shared_ptr<sl::ManualTimeSource> time;
  std::unique_ptr<sl::Runtime> runtime;
  sl::Scene* scene = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  std::vector<Progress> progress;
  std::vector<game::MainUIState> states;
  long frame = 0;
  bool started = false;
  sltest::NetWait netWait;
};

// What a suite of game tests shares: `suiteDir` with a prepared copy of the
// content, and a local game server on loopback keeping its database there.
// The console log follows SL_TEST_LOG while the suite runs.
inline ::testing::AssertionResult StartSuite(std::unique_ptr<TempDir>& suiteDir,
                                             std::unique_ptr<gameserver::GameServer>& server, int& port,
                                             gameserver::GameServerOptions o = {}) {
  sl::Log::SetConsoleEnabled(std::getenv("SL_TEST_LOG") != nullptr);
  suiteDir = std::make_unique<TempDir>();
  PrepareContent(suiteDir->path / "content");
  o.databasePath = (suiteDir->path / "gameserver.db").string();
  server = std::make_unique<gameserver::GameServer>(o);
  port = server->Start("127.0.0.1", 0);
  if (port <= 0) return ::testing::AssertionFailure() << "the local game server did not start";
  return ::testing::AssertionSuccess();
}

inline void StopSuite(std::unique_ptr<TempDir>& suiteDir, std::unique_ptr<gameserver::GameServer>& server) {
  if (server) server->Stop();
  server.reset();
  suiteDir.reset();
  sl::Log::SetConsoleEnabled(true);
}

// One server and one content copy for the suite; a player who has finished
// the first story, kept as a data folder that each test starts from.
class MainScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gameserver::GameServerOptions o;
    o.giftCodesPath = std::string(SL_SOURCE_DIR) + "/gameserver/codes.tsv";
    ASSERT_TRUE(StartSuite(suiteDir, server, port, o));
    fs::path player = suiteDir->path / "player";
    fs::create_directories(player);
    // The first run: a new player, who goes to the first story. Afterwards
    // the player counts as past it, saved here and on the server.
    Session first(suiteDir->path / "content", player, Url());
    ASSERT_TRUE(first.ReachMainGame()) << "stopped at " << first.Procedure();
    first.Step(5);
    auto* store = game::MainGame::GetSvrData();
    ASSERT_NE(store, nullptr);
    auto* profile = first.Profile();
    ASSERT_NE(profile, nullptr);
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    // Past the tutorial's schedule-board steps as well, so the main form is
    // the only form the main game opens.
    profile->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    store->Upload();
    ASSERT_TRUE(first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000));
    first.Step(5);
  }
  static void TearDownTestSuite() {
    StopSuite(suiteDir, server);
  }
  static fs::path SuiteContent() { return suiteDir->path / "content"; }
  static std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  void SetUp() override {
    fs::copy(suiteDir->path / "player", dir.path / "player", fs::copy_options::recursive);
  }
  // Boots the returning player until the main form is open and faded in.
  std::unique_ptr<Session> Boot(const fs::path& content = {}) {
    auto s = std::make_unique<Session>(content.empty() ? suiteDir->path / "content" : content, dir.path / "player", Url());
    EXPECT_TRUE(s->ReachMainGame()) << "stopped at " << s->Procedure();
    EXPECT_TRUE(s->StepUntil([&] {
      game::MainUI* m = s->Main();
      return m && m->Visible() && m->Alpha() >= 1.f && !s->LoadingUp();
    }, 3000)) << "the main form did not come up";
    return s;
  }

  TempDir dir;
  static inline std::unique_ptr<TempDir> suiteDir;
  static inline std::unique_ptr<gameserver::GameServer> server;
  static inline int port = 0;
};

}  // namespace mainscreentest
