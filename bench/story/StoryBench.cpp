// One step of the story engine against the frame budget (1/60 s), in the
// whole game booted headless against the local game server with the shipped
// content: "line" is Next at a line inside a point; "section_end" is a skip
// that runs through to the prologue's ending (which saves the story record)
// followed by AVGEnd (the payment, which saves the player, coin and story
// records). The counter "of_frame" is the step's time over one frame's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/boot/GameSetup.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGUIModule.h"
#include "gameserver/GameServer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_bench_story_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

// The game of a new player, booted until the prologue's story form is up.
class Game {
 public:
  explicit Game(const TempDir& dir) {
    gameserver::GameServerOptions o;
    o.databasePath = (dir.path_ / "gameserver.db").string();
    server_ = std::make_unique<gameserver::GameServer>(o);
    const int port = server_->Start("127.0.0.1", 0);
    if (port <= 0) throw std::runtime_error("no local game server");
    const auto data = dir.path_ / "player";
    std::filesystem::create_directories(data);
    sl::RuntimeOptions options;
    options.fixedDelta = kFrame;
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
    for (int i = 0; i < 20000 && !InMainGame(); ++i) Step();
    if (!InMainGame()) throw std::runtime_error("the game did not reach the main game");
    Step(120);
  }
  ~Game() {
    game::GameSetup::Shutdown(*runtime_);
    server_->Stop();
  }
  bool InMainGame() const {
    auto* procedures = game::MainGame::Procedure();
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p && p->ShortName() == "ProcedureMainGame";
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time_->Advance(kFrame);
      runtime_->Step();
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  game::AVGUIModule* Engine() const { return game::MainGame::Module()->GetModule<game::AVGUIModule>(); }

 private:
  std::unique_ptr<gameserver::GameServer> server_;
  std::shared_ptr<sl::ManualTimeSource> time_;
  std::unique_ptr<sl::Runtime> runtime_;
};

void BM_StoryStep(benchmark::State& state, bool sectionEnd) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  Game g(dir);
  game::AVGUIModule* engine = g.Engine();
  double total = 0;
  for (auto _ : state) {
    // A fresh run of the prologue's section, outside the timing.
    engine->GoToAppointAVG(1, 101, true);
    g.Step(2);
    double t = 0;
    if (!sectionEnd) {
      const auto start = Clock::now();
      engine->Next(1, false);
      t = Since(start);
    } else {
      engine->Skip();                 // on to the first choice
      engine->Next(10103, true);      // choose
      const auto start = Clock::now();
      engine->Skip();                 // through to the ending, which saves
      engine->AVGEnd();               // payment and saves
      t = Since(start);
    }
    g.Step(2);
    total += t;
    state.SetIterationTime(t);
  }
  state.counters["of_frame"] = state.iterations() ? total / static_cast<double>(state.iterations()) / kFrame : 0;
}
BENCHMARK_CAPTURE(BM_StoryStep, line, false)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_StoryStep, section_end, true)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
