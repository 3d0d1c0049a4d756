// The whole start-up of a fresh install against the real local game server,
// with the shipped content, then a second run on the same data directory.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/boot/DeviceComponent.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LoadingEvents.h"
#include "game/boot/LoginModule.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/uimanager/UIManager.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("sl_startup_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

struct RunResult {
  std::vector<std::string> visited;
  std::vector<float> progress;
  int accountId = 0;
  std::string deviceId;
  std::string playerName;
  bool reachedMainGame = false;
};

// One run of the game, headless, until ProcedureMainGame or the frame budget.
RunResult RunGame(const fs::path& data, const std::string& serverUrl,
                  const std::function<void(sl::Runtime&)>& atMainGame = {}, long maxFrames = 20000) {
  RunResult result;
  sl::RuntimeOptions options;
  options.fixedDelta = 1.0 / 60.0;
  sl::Runtime runtime(options);
  sl::FrameworkOptions framework;
  framework.settingsPath = (data / "settings.json").string();
  framework.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
  framework.resources.mode = sl::ResourceMode::Package;
  sl::InstallFramework(runtime, framework);
  runtime.Emplace<sl::Screen>(720, 1280);
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  runtime.Emplace<sl::UIInput>(runtime, scene);
  runtime.Emplace<sl::KeyValueStore>(runtime, (data / "playerdata.db").string());
  runtime.Emplace<sl::WebRequestManager>(runtime);

  game::GameSetupOptions setup;
  setup.dataDirectory = data.string();
  game::GameSetup::Install(runtime, setup);
  auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
  EXPECT_NE(platform, nullptr);
  if (!platform) return result;
  EXPECT_TRUE(platform->SetServerUrl(platform->Platform, serverUrl));
  game::PlatformUtil::ResetCache();
  // The silent login: no form, the device's identifier.
  platform->IsShowLoginUI = false;
  platform->IsUseSDK = false;
  EXPECT_TRUE(game::GameSetup::Start(runtime, setup));

  int owner = 0;
  game::MainGame::Event()->Subscribe(game::LoadingUIChangeProgressEventArgs::EventId(), &owner,
                                     [&](const sl::GameEventArgs& e) {
                                       result.progress.push_back(
                                           static_cast<const game::LoadingUIChangeProgressEventArgs&>(e).Progress);
                                     });
  auto current = [] {
    auto* procedures = game::MainGame::Procedure();
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p ? p->ShortName() : std::string("none");
  };
  for (long i = 0; i < maxFrames; ++i) {
    std::string now = current();
    if (result.visited.empty() || result.visited.back() != now) result.visited.push_back(now);
    if (now == "ProcedureMainGame") {
      result.reachedMainGame = true;
      break;
    }
    runtime.Step();
    // The server answers in real time; give its thread a moment.
    if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  runtime.StepFrames(3);
  if (result.reachedMainGame && atMainGame) atMainGame(runtime);
  if (auto* store = game::MainGame::GetSvrData()) {
    result.accountId = store->AccountId;
    if (auto* profile = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile)) {
      result.playerName = profile->GetStringValue(game::IdType::Name);
    }
  }
  if (auto* device = game::MainGame::Device()) result.deviceId = device->DeviceUniqueIdentifier();
  game::MainGame::Event()->UnsubscribeOwner(&owner);
  game::GameSetup::Shutdown(runtime);
  return result;
}

class StartupPlayThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    gameserver::GameServerOptions o;
    o.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::create_directories(dir.path / "client");
  }
  void TearDown() override {
    if (server) server->Stop();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  TempDir dir;
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

TEST_F(StartupPlayThrough, FreshInstallReachesTheMainGameAndARestartFindsItsRecords) {
  RunResult first = RunGame(dir.path / "client", Url());
  ASSERT_TRUE(first.reachedMainGame) << "stopped at " << (first.visited.empty() ? "none" : first.visited.back());
  EXPECT_EQ(first.visited, (std::vector<std::string>{"ProcedureStart", "ProcedureInit", "ProcedureInitResources",
                                                     "ProcedurePreload", "ProcedureLogin",
                                                     "ProcedureLoadPlayerdata", "ProcedureMainGame"}));
  std::string seen;
  for (float v : first.progress) seen += std::to_string(v) + " ";
  auto indexOf = [&](float target) {
    for (size_t i = 0; i < first.progress.size(); ++i) {
      if (std::abs(first.progress[i] - target) < 1e-4f) return static_cast<long>(i);
    }
    return -1L;
  };
  // The start-up's own marks, in order, and the bar reaching its end.
  std::vector<float> marks = {0.05f, 0.1f, 0.2f, 0.4f, 1.0f};
  long last = -1;
  for (float mark : marks) {
    long at = indexOf(mark);
    EXPECT_GT(at, last) << "progress mark " << mark << " missing or out of order in " << seen;
    last = at;
  }
  EXPECT_GT(first.accountId, 0);
  EXPECT_EQ(first.deviceId.size(), 32u);
  EXPECT_FALSE(first.playerName.empty()) << "a new player gets a name";

  // The back key, pressed again and again, keeps one exit dialog up.
  int dialogs = -1;
  [[maybe_unused]] bool ready = false;
  RunResult second = RunGame(dir.path / "client", Url(), [&](sl::Runtime& runtime) {
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    auto* ui = game::MainGame::UI();
    if (!platform || !ui) return;
    ready = platform->IsInitResourceSuccess;
    // The back key only counts once resources are up.
    platform->IsInitResourceSuccess = true;
    for (int i = 0; i < 4; ++i) {
      platform->Step(true);
      runtime.StepFrames(2);
    }
    runtime.StepFrames(30);
    auto attribute = game::UIExtension::GetUIDefineAttribute(game::UIType::DialogForm);
    if (attribute) dialogs = static_cast<int>(ui->GetUIForms(game::UIExtension::AssetPath(*attribute)).size());
  });
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(second.reachedMainGame) << "stopped at " << (second.visited.empty() ? "none" : second.visited.back());
  EXPECT_EQ(second.deviceId, first.deviceId) << "the install keeps its identifier";
  EXPECT_EQ(second.accountId, first.accountId) << "the same install logs in to the same account";
  EXPECT_EQ(second.playerName, first.playerName) << "the records of the first run are found";
}

}  // namespace
