// One frame of the game with the live room open and its chat running (a
// line a second, the list scrolling), headless, with the shipped content
// and the local game server, as a share of the 16.7 ms frame of 60 Hz.
//   budget_share  frame time / 16.7 ms (below 1: the frame fits)
// The session is the tests' main-screen session; it reports set-up
// failures through GoogleTest's assertions, which here only print.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHMessage.h"
#include "platform/core/Log.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using mainscreentest::Session;

void BM_LiveRoomFrame(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  mainscreentest::TempDir dir;
  mainscreentest::PrepareContent(dir.path / "content");
  gameserver::GameServerOptions o;
  o.databasePath = (dir.path / "gameserver.db").string();
  gameserver::GameServer server(o);
  const int port = server.Start("127.0.0.1", 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  const auto player = dir.path / "player";
  std::filesystem::create_directories(player);
  {
    // A player past the first story and the tutorial's first steps.
    Session first(dir.path / "content", player, url);
    if (!first.ReachMainGame()) {
      state.SkipWithError("the game did not start");
      return;
    }
    first.Step(5);
    first.Profile()->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    first.Profile()->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    auto* store = game::MainGame::GetSvrData();
    store->Upload();
    first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000);
  }
  Session s(dir.path / "content", player, url);
  if (!s.ReachMainGame() || !s.StepUntil([&] { return s.Main() && s.Main()->Visible(); }, 3000)) {
    state.SkipWithError("the main form did not come up");
    return;
  }
  game::UIExtension::OpenUIForm(s.UI(), game::UIType::MQHGiftUI);
  game::UIExtension::CloseUIForm(s.UI(), game::UIType::MQHGiftUI);
  game::UIExtension::OpenUIForm(s.UI(), game::UIType::MQHMainUI);
  auto room = [] {
    auto* ui = game::MainGame::UI();
    return dynamic_cast<game::MQHMainUI*>(game::UIExtension::GetUIForm(*ui, game::UIType::MQHMainUI));
  };
  if (!s.StepUntil([&] { return room() && room()->Alpha() >= 1.f; }, 600) || !room()->messageBoardUI()) {
    state.SkipWithError("the live room did not open");
    return;
  }
  // Past the chat's cap, so that every line reuses the cells.
  s.Seconds(60);
  double total = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    s.time->Advance(1.0 / 60.0);
    const auto start = Clock::now();
    s.runtime->Step();
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++frames;
  }
  if (!room()->messageBoardUI()->IsRunning()) state.SkipWithError("the chat stopped");
  state.counters["budget_share"] = frames ? total / frames / (1.0 / 60.0) : 0.0;
  state.counters["chat_lines"] = static_cast<double>(game::MQHMessage::messageList().size());
}
BENCHMARK(BM_LiveRoomFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
