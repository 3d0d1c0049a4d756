// The game as a player meets it: the shipped content, the real local game
// server on loopback, the real libcurl transport and the real local store,
// booted headless. Each figure is printed next to a yardstick measured in
// the same run:
//   Memory          peak resident size on the main form / the process before the game
//   StartUp         wall time to ProcedureMainGame and to the main form; the
//                   prescribed fetch spacing (ten fetches 0.1 s apart) on its
//                   own line (spacing_ms) and the rest of the work (work_ms)
//                   against it and against a 40 ms goal
//   MainFormLogic   one frame's logic with the main form open / its drawing,
//                   and / the 16.7 ms of a 60 Hz frame
//   MainFormDraw    drawing that frame off-screen / its logic, and / 16.7 ms;
//                   painted_share: how much of the screen it painted again
//   Request         one request on a kept-alive connection / a bare loopback
//                   round trip of the same bytes; idle wake-ups per second
//   Exit            last frame to everything stopped / one 60 Hz frame
//   SaveTenRecords  the ten records of a played session through the store /
//                   one raw SQLite transaction of the same bytes and pragmas
//   FrameWhileSaving the frame that saves them, the disk kept busy, / that
//                   raw transaction under the same busy disk
// Every benchmark runs a short pass with --benchmark_min_time.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/boot/GameSetup.h"
#include "game/boot/LoadingUI.h"
#include "game/boot/ProcedureBase.h"
#include "game/boot/ProcedureMainGame.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/mainscreen/MainUI.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/CurlWebTransport.h"
#include "platform/net/WebRequestManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct TempDir {
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "sl_bench_game_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The libcurl transport, noting when each record fetch leaves.
class TimedTransport final : public sl::WebTransport {
 public:
  bool Start(const sl::WebTransportRequest& request, std::string& error) override {
    if (request.url.find("getData") != std::string::npos) fetchSent.push_back(Clock::now());
    if (trace) std::fprintf(stderr, "%8.2f ms  send %d %s\n", Ms(), request.id, request.url.c_str());
    return inner.Start(request, error);
  }
  void Poll(std::vector<sl::WebTransportReply>& finished) override {
    const std::size_t before = finished.size();
    inner.Poll(finished);
    if (trace) {
      for (std::size_t i = before; i < finished.size(); ++i) std::fprintf(stderr, "%8.2f ms  done %d\n", Ms(), finished[i].id);
    }
  }
  double Ms() const { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }
  // SL_BENCH_TRACE set: every request's send and answer on stderr.
  bool trace = std::getenv("SL_BENCH_TRACE") != nullptr;
  Clock::time_point start = Clock::now();
  void Cancel(int id) override { inner.Cancel(id); }
  void CloseIdleConnections() override { inner.CloseIdleConnections(); }

  sl::CurlWebTransport inner;
  std::vector<Clock::time_point> fetchSent;
};

// The game booted as app/main.cpp boots it, headless, frames back to back
// in real time.
class Game {
 public:
  Game(const fs::path& content, const fs::path& data, const std::string& serverUrl,
       sl::render::Renderer* renderer = nullptr) {
    start = Clock::now();
    runtime = std::make_unique<sl::Runtime>();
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
    auto transport = std::make_unique<TimedTransport>();
    timed = transport.get();
    runtime->Emplace<sl::WebRequestManager>(*runtime, std::move(transport));
    game::GameSetupOptions setup;
    setup.dataDirectory = data.string();
    game::GameSetup::Install(*runtime, setup);
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    if (!platform || !platform->SetServerUrl(platform->Platform, serverUrl)) throw std::runtime_error("no platform");
    game::PlatformUtil::ResetCache();
    platform->IsShowLoginUI = false;
    platform->IsUseSDK = false;
    if (!game::GameSetup::Start(*runtime, setup)) throw std::runtime_error("the game did not start");
  }
  ~Game() { Exit(nullptr); }

  // What main() does after the last frame.
  void Exit(gameserver::GameServer* server) {
    if (!runtime) return;
    game::GameSetup::Shutdown(*runtime);
    if (auto* web = runtime->Find<sl::WebRequestManager>()) web->CloseConnections();
    if (server) server->Stop();
    runtime.reset();
  }

  // Asked every frame while waiting: a type check, not the name (which is
  // demangled on each call).
  bool InMainGame() const {
    auto* procedures = game::MainGame::Procedure();
    return procedures && dynamic_cast<game::ProcedureMainGame*>(procedures->CurrentProcedure()) != nullptr;
  }
  std::string Procedure() const {
    auto* procedures = game::MainGame::Procedure();
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p ? p->ShortName() : std::string("none");
  }
  game::MainUI* Main() const {
    return dynamic_cast<game::MainUI*>(game::UIExtension::GetUIForm(*game::MainGame::UI(), game::UIType::MainUI));
  }
  bool LoadingUp() const {
    for (sl::UIForm* f : game::MainGame::UI()->GetAllLoadedUIForms()) {
      if (f->LogicAs<game::LoadingUI>()) return true;
    }
    return false;
  }
  bool MainFormOpen() const {
    game::MainUI* m = Main();
    return m && m->Visible() && !LoadingUp();
  }
  // Open and faded in.
  bool MainFormUp() const { return MainFormOpen() && Main()->Alpha() >= 1.f; }
  bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto giveUp = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > giveUp) return false;
      const auto t = Clock::now();
      runtime->Step();
      // Traced: every frame longer than a millisecond, with where start-up is.
      if (timed->trace && Since(t) > 0.001) {
        std::fprintf(stderr, "%8.2f ms  frame of %.2f ms in %s\n", timed->Ms(), Since(t) * 1000, Procedure().c_str());
      }
    }
    return true;
  }
  void StepFor(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) runtime->Step();
  }
  double FetchSpacing() const {
    if (timed->fetchSent.size() < 2) return 0;
    return std::chrono::duration<double>(timed->fetchSent.back() - timed->fetchSent.front()).count();
  }

  Clock::time_point start;
  std::unique_ptr<sl::Runtime> runtime;
  sl::Scene* scene = nullptr;
  TimedTransport* timed = nullptr;
};

void PrepareContent(const fs::path& root) {
  fs::copy(fs::path(SL_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
  // Stage pictures the shipped content may not have yet: the loader only
  // needs the file to be there.
  for (const char* picture : {"SceneTextures/1", "RenQiLevelUp/Badge_1", "RenQiLevelUp/Badge_2"}) {
    fs::path file = root / "Assets/GameResources/Textures" / (std::string(picture) + ".png");
    if (fs::exists(file)) continue;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "png";
  }
}

// One server, one content copy and one returning player for the run: a
// player past the first story and the tutorial, as a data folder each boot
// copies.
struct World {
  // With `content`, that prepared content folder is used.
  explicit World(fs::path content = {}) : content_(std::move(content)) {
    sl::Log::SetConsoleEnabled(std::getenv("SL_BENCH_LOG") != nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("no_proxy", "127.0.0.1", 1);
    if (content_.empty()) {
      content_ = dir.path / "content";
      PrepareContent(content_);
    }
    gameserver::GameServerOptions o;
    o.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    if (server->Start("127.0.0.1", 0) <= 0) throw std::runtime_error("no server");
    fs::create_directories(Player());
    Game first(Content(), Player(), Url());
    if (!first.StepUntil([&] { return first.InMainGame(); })) throw std::runtime_error("no main game");
    first.StepFor(0.1);
    auto* store = game::MainGame::GetSvrData();
    auto* profile = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    profile->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    store->Upload();
    first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); });
    first.StepFor(0.1);
  }
  ~World() { server->Stop(); }
  fs::path Content() const { return content_; }
  fs::path Player() const { return dir.path / "player"; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()) + "/"; }
  // A copy of the returning player's folder.
  fs::path ReturningPlayer() {
    fs::path copy = dir.path / ("boot" + std::to_string(++boots));
    fs::copy(Player(), copy, fs::copy_options::recursive);
    return copy;
  }
  fs::path NewPlayer() {
    fs::path fresh = dir.path / ("new" + std::to_string(++boots));
    fs::create_directories(fresh);
    return fresh;
  }

  TempDir dir;
  fs::path content_;
  std::unique_ptr<gameserver::GameServer> server;
  int boots = 0;
};

World& TheWorld() {
  static World world;
  return world;
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string name = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  }
  return 0;
}

void BM_MemoryOnMainForm(benchmark::State& state) {
  World& world = TheWorld();
  auto renderer = sl::render::Renderer::CreateOffscreen();
  double peakMb = 0, baseMb = 0;
  for (auto _ : state) {
    // The peak starts again from what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long base = StatusKb("VmRSS");
    {
      Game game(world.Content(), world.ReturningPlayer(), world.Url(), renderer.get());
      if (!game.StepUntil([&] { return game.MainFormUp(); })) state.SkipWithError("the main form did not come up");
      for (int i = 0; i < 60; ++i) {
        game.runtime->Step();
        renderer->RenderFrame(*game.scene);
      }
      peakMb = static_cast<double>(StatusKb("VmHWM")) / 1024.0;
    }
    baseMb = static_cast<double>(base) / 1024.0;
  }
  state.counters["peak_mb"] = peakMb;
  state.counters["before_mb"] = baseMb;
  state.counters["vs_before"] = baseMb > 0 ? peakMb / baseMb : 0;
}
BENCHMARK(BM_MemoryOnMainForm)->Unit(benchmark::kMillisecond)->Iterations(1);

void StartUp(benchmark::State& state, bool returning) {
  World& world = TheWorld();
  std::vector<double> toMainGame, toMainForm, toFadedIn, spacing, toFirstFetch;
  for (auto _ : state) {
    fs::path data = returning ? world.ReturningPlayer() : world.NewPlayer();
    Game game(world.Content(), data, world.Url());
    if (!game.StepUntil([&] { return game.InMainGame(); })) {
      state.SkipWithError(("start-up stopped at " + game.Procedure()).c_str());
      break;
    }
    toMainGame.push_back(Since(game.start));
    if (returning) {
      if (!game.StepUntil([&] { return game.MainFormOpen(); })) {
        state.SkipWithError("the main form did not open");
        break;
      }
    }
    toMainForm.push_back(Since(game.start));
    if (returning && !game.StepUntil([&] { return game.MainFormUp(); })) {
      state.SkipWithError("the main form did not fade in");
      break;
    }
    toFadedIn.push_back(Since(game.start));
    spacing.push_back(game.FetchSpacing());
    toFirstFetch.push_back(game.timed->fetchSent.empty()
                               ? 0
                               : std::chrono::duration<double>(game.timed->fetchSent.front() - game.start).count());
    state.SetIterationTime(toMainForm.back());
  }
  const double space = Median(spacing);
  const double work = Median(toMainForm) - space;
  state.counters["main_game_ms"] = Median(toMainGame) * 1000;
  state.counters["main_form_ms"] = returning ? Median(toMainForm) * 1000 : 0;
  state.counters["faded_in_ms"] = returning ? Median(toFadedIn) * 1000 : 0;
  state.counters["spacing_ms"] = space * 1000;
  state.counters["first_fetch_ms"] = Median(toFirstFetch) * 1000;
  state.counters["work_ms"] = work * 1000;
  state.counters["vs_spacing"] = space > 0 ? work / space : 0;
  state.counters["vs_40ms_goal"] = work / 0.040;
}
void BM_StartUpReturningPlayer(benchmark::State& state) { StartUp(state, true); }
void BM_StartUpNewPlayer(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_StartUpReturningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpNewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond);

// One booted returning player on the main form, drawn off-screen, shared by
// the frame benchmarks.
struct MainForm {
  MainForm() : renderer(sl::render::Renderer::CreateOffscreen()) {
    World& world = TheWorld();
    game = std::make_unique<Game>(world.Content(), world.ReturningPlayer(), world.Url(), renderer.get());
    if (!game->StepUntil([&] { return game->MainFormUp(); })) throw std::runtime_error("no main form");
    // The glyph and picture caches warm, as every frame after the first finds them.
    game->StepFor(0.5);
    renderer->RenderFrame(*game->scene);
  }
  std::unique_ptr<sl::render::Renderer> renderer;
  std::unique_ptr<Game> game;
};

// Two booted games at once would share the game's globals: the main form
// goes before the exit benchmark boots games of its own.
std::unique_ptr<MainForm> g_mainForm;

MainForm& TheMainForm() {
  if (!g_mainForm) g_mainForm = std::make_unique<MainForm>();
  return *g_mainForm;
}

// Logic and drawing of the same frames, measured alternately. While the
// logic is timed only every 16th frame is drawn, as its yardstick: drawing
// all of them would make the run fifty times longer for the same figure.
void MainFormFrames(benchmark::State& state, bool draw) {
  MainForm& form = TheMainForm();
  double logicTotal = 0, drawTotal = 0, paintedTotal = 0;
  long long frames = 0, drawnFrames = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    form.game->runtime->Step();
    const double logic = Since(t);
    double drawn = 0;
    if (draw || frames % 16 == 0) {
      t = Clock::now();
      form.renderer->RenderFrame(*form.game->scene);
      drawn = Since(t);
      paintedTotal += form.renderer->LastPaintedShare();
      ++drawnFrames;
    }
    logicTotal += logic;
    drawTotal += drawn;
    ++frames;
    state.SetIterationTime(draw ? drawn : logic);
  }
  if (frames == 0 || drawnFrames == 0) return;
  const double logicMean = logicTotal / static_cast<double>(frames);
  const double drawMean = drawTotal / static_cast<double>(drawnFrames);
  const double mine = draw ? drawMean : logicMean;
  const double other = draw ? logicMean : drawMean;
  state.counters[draw ? "vs_logic" : "vs_draw"] = other > 0 ? mine / other : 0;
  state.counters["budget_share"] = mine / kFrame;
  // Frames paint again only what changed: the mean share of the screen.
  if (draw) state.counters["painted_share"] = paintedTotal / static_cast<double>(drawnFrames);
}
void BM_MainFormLogic(benchmark::State& state) { MainFormFrames(state, false); }
void BM_MainFormDraw(benchmark::State& state) { MainFormFrames(state, true); }
BENCHMARK(BM_MainFormLogic)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainFormDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// The ten records as a played session saved them.
struct Records {
  Records() {
    MainForm& form = TheMainForm();
    auto* store = game::MainGame::GetSvrData();
    form.game->StepFor(0.2);
    const sl::KeyValueStore& kv = form.game->runtime->Get<sl::KeyValueStore>();
    for (game::UserDataType t : game::AllUserDataTypes()) {
      keys.push_back(store->LocalKey(t));
      values.push_back(kv.GetString(keys.back()));
      bytes += values.back().size();
    }
  }
  std::vector<std::string> keys, values;
  std::size_t bytes = 0;
};

Records& TheRecords() {
  static Records records;
  return records;
}

// The baseline: a plain connection with the store's pragmas and table.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB)");
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, 1, ?2)", -1, &upsert_, nullptr);
  }
  ~RawDb() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  double WriteAll(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    auto t = Clock::now();
    Exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      sqlite3_bind_text(upsert_, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_blob64(upsert_, 2, values[i].data(), values[i].size(), SQLITE_STATIC);
      sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
    }
    Exec("COMMIT");
    return Since(t);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

void BM_SaveTenRecords(benchmark::State& state) {
  Records& records = TheRecords();
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  sl::KeyValueStore store((dir.path / "store.db").string());
  RawDb raw((dir.path / "raw.db").string());
  std::vector<double> saves, raws;
  for (auto _ : state) {
    auto save = [&] {
      auto t = Clock::now();
      for (std::size_t i = 0; i < records.keys.size(); ++i) store.SetString(records.keys[i], records.values[i]);
      store.Flush();
      return Since(t);
    };
    // Alternate which goes first so neither always meets a warm or a cold disk.
    if (saves.size() % 2) {
      saves.push_back(save());
      raws.push_back(raw.WriteAll(records.keys, records.values));
    } else {
      raws.push_back(raw.WriteAll(records.keys, records.values));
      saves.push_back(save());
    }
    state.SetIterationTime(saves.back());
  }
  state.counters["record_bytes"] = static_cast<double>(records.bytes);
  state.counters["save_ms"] = Median(saves) * 1000;
  state.counters["vs_raw"] = Median(raws) > 0 ? Median(saves) / Median(raws) : 0;
}
BENCHMARK(BM_SaveTenRecords)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keeps the disk busy: large writes made durable one after another.
class BusyDisk {
 public:
  explicit BusyDisk(const fs::path& file) {
    thread_ = std::thread([this, file] {
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      std::string block(1 << 20, 'x');
      while (!stop_) {
        for (int i = 0; i < 8 && !stop_; ++i) (void)!::write(fd, block.data(), block.size());
        ::fdatasync(fd);
        ::lseek(fd, 0, SEEK_SET);
      }
      ::close(fd);
    });
  }
  ~BusyDisk() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The frame that saves the ten records, as the game's frame flush does it,
// with the disk kept busy, against the raw transaction of the same bytes.
void BM_FrameWhileSaving(benchmark::State& state) {
  Records& records = TheRecords();
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  BusyDisk busy(dir.path / "busy.bin");
  std::vector<double> frames, raws;
  {
    sl::Runtime runtime;
    auto& store = runtime.Emplace<sl::KeyValueStore>(runtime, (dir.path / "store.db").string());
    RawDb raw((dir.path / "raw.db").string());
    for (auto _ : state) {
      auto t = Clock::now();
      for (std::size_t i = 0; i < records.keys.size(); ++i) store.SetString(records.keys[i], records.values[i]);
      runtime.Step();
      frames.push_back(Since(t));
      state.SetIterationTime(frames.back());
      raws.push_back(raw.WriteAll(records.keys, records.values));
    }
  }
  state.counters["frame_median_ms"] = Median(frames) * 1000;
  state.counters["frame_worst_ms"] = Worst(frames) * 1000;
  state.counters["raw_commit_ms"] = Median(raws) * 1000;
  state.counters["worst_vs_raw"] = Median(raws) > 0 ? Worst(frames) / Median(raws) : 0;
  state.counters["worst_budget_share"] = Worst(frames) / kFrame;
}
// Every frame also waits for its raw yardstick commit: a fixed count.
BENCHMARK(BM_FrameWhileSaving)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(240);

// Sums the voluntary context switches of every thread of this process.
long long Wakeups() {
  long long total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(24));
    }
  }
  return total;
}

// A thread that answers each `requestBytes` with `replyBytes` on loopback:
// the bare cost of a request's round trip.
class LoopbackEcho {
 public:
  LoopbackEcho(std::size_t requestBytes, std::size_t replyBytes) : request_(requestBytes, 'q'), reply_(replyBytes, 'r') {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    thread_ = std::thread([this] {
      int fd = ::accept(listen_, nullptr, nullptr);
      NoDelay(fd);
      std::string buf(request_.size(), 0);
      while (ReadAll(fd, buf.data(), buf.size())) {
        if (::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL) <= 0) break;
      }
      ::close(fd);
    });
    client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    NoDelay(client_);
  }
  ~LoopbackEcho() {
    ::shutdown(client_, SHUT_RDWR);
    ::close(client_);
    thread_.join();
    ::close(listen_);
  }
  double RoundTrip() {
    std::string buf(reply_.size(), 0);
    auto t = Clock::now();
    ::send(client_, request_.data(), request_.size(), MSG_NOSIGNAL);
    ReadAll(client_, buf.data(), buf.size());
    return Since(t);
  }

 private:
  static void NoDelay(int fd) {
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  static bool ReadAll(int fd, char* p, std::size_t n) {
    while (n > 0) {
      ssize_t got = ::recv(fd, p, n, 0);
      if (got <= 0) return false;
      p += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }
  std::string request_, reply_;
  int listen_ = -1, client_ = -1;
  std::thread thread_;
};

void BM_RequestOnKeptConnection(benchmark::State& state) {
  World& world = TheWorld();
  sl::CurlWebTransport transport;
  sl::WebTransportRequest request;
  request.method = "GET";
  request.url = world.Url() + "login/serverTime/";
  request.timeoutSeconds = 10;
  std::vector<sl::WebTransportReply> finished;
  auto on = [&](sl::CurlWebTransport& via) {
    std::string error;
    ++request.id;
    finished.clear();
    auto t = Clock::now();
    if (!via.Start(request, error)) return -1.0;
    while (finished.empty()) via.Poll(finished);
    double s = Since(t);
    return finished[0].answered && finished[0].status == 200 ? s : -1.0;
  };
  auto once = [&] { return on(transport); };
  if (once() < 0) {
    state.SkipWithError("the server did not answer");
    return;
  }
  const std::size_t replyBytes = finished[0].body.size() + 160;  // with its headers
  LoopbackEcho echo(request.url.size() + 60, replyBytes);
  echo.RoundTrip();
  std::vector<double> requests, bare;
  for (auto _ : state) {
    double s = once();
    if (s < 0) {
      state.SkipWithError("a request failed");
      break;
    }
    requests.push_back(s);
    bare.push_back(echo.RoundTrip());
    state.SetIterationTime(s);
  }
  // A connection idle after its first request, as between the game's
  // requests (the server ends a connection after a few requests; this one
  // is sure to be kept).
  sl::CurlWebTransport idleClient;
  on(idleClient);
  const long long before = Wakeups();
  const auto t = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double idle = Since(t);
  const long long wakeups = Wakeups() - before;
  state.counters["request_ms"] = Median(requests) * 1000;
  state.counters["worst_ms"] = Worst(requests) * 1000;
  state.counters["vs_loopback"] = Median(bare) > 0 ? Median(requests) / Median(bare) : 0;
  state.counters["idle_wakeups_per_s"] = static_cast<double>(wakeups) / idle;
}
BENCHMARK(BM_RequestOnKeptConnection)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A returning player on a server of its own, on the main form with its
// connections kept alive, stopped as main() stops it.
void BM_ExitAfterLastFrame(benchmark::State& state) {
  const fs::path content = TheWorld().Content();
  g_mainForm.reset();
  std::vector<double> exits;
  for (auto _ : state) {
    World own(content);
    Game game(own.Content(), own.ReturningPlayer(), own.Url());
    if (!game.StepUntil([&] { return game.MainFormUp(); })) state.SkipWithError("the main form did not come up");
    game.StepFor(0.3);
    auto t = Clock::now();
    game.Exit(own.server.get());
    exits.push_back(Since(t));
    state.SetIterationTime(exits.back());
  }
  state.counters["exit_ms"] = Median(exits) * 1000;
  state.counters["vs_frame"] = Median(exits) / kFrame;
}
// Each exit needs a booted game of its own: a few, whatever the minimum time.
BENCHMARK(BM_ExitAfterLastFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
