// A whole gig against the frame budget (1/60 s), in the whole game booted
// headless against the local game server with the shipped content: the
// start (stamina, the play form), every line and choice of the milk-tea
// commercial (a C-class gig of one section) to its good ending, the payout
// with its saves (player, schedule, favour, feed records) and the end form.
// Each step is one player action and the frame it lands in. Counters:
// "worst_of_frame" the slowest step over one frame's time (above 1 a frame
// is dropped), "mean_of_frame" the mean step, "steps" the steps of a gig.
// The iteration time is the whole gig's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/support/BootedGame.h"
#include "game/boot/GameSetup.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/data/IdType.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/uimanager/UIManager.h"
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
using benchsupport::kFrame;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct TempDir : benchsupport::TempDir {
  TempDir() : benchsupport::TempDir("sl_bench_schedule_") {}
};

class Game : public benchsupport::BootedGame {
 public:
  using BootedGame::BootedGame;
  game::ScheduleModule* Schedules() const { return game::MainGame::Module()->GetModule<game::ScheduleModule>(); }
  game::ScheduleProfile* Pool() const {
    return game::MainGame::GetSvrData()->Get<game::ScheduleProfile>(game::UserDataType::ScheduleProfile);
  }
  game::PlayerProfile* Player() const {
    return game::MainGame::GetSvrData()->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
  }
  bool Up(game::UIType type) const {
    game::UGUIForm* f = game::UIExtension::GetUIForm(*game::MainGame::UI(), type);
    return f && f->Available() && f->Visible();
  }
  bool Open(game::UIType type) const { return game::UIExtension::GetUIForm(*game::MainGame::UI(), type) != nullptr; }
  void Close(game::UIType type) {
    for (int i = 0; i < 600 && game::UIExtension::GetUIForm(*game::MainGame::UI(), type); ++i) {
      if (i % 30 == 0) game::UIExtension::CloseUIForm(*game::MainGame::UI(), type);
      Step();
    }
  }

};

constexpr int kCommercial = 90135001;

void BM_WholeGig(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  Game g(dir);
  // The new player's prologue is not the subject: it goes, the tutorial is done.
  g.Close(game::UIType::AVGUI);
  g.Player()->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
  g.Player()->ChangeIntValue(game::IdType::CurrentGuideId, 12, true, false);
  g.Step(30);
  game::ScheduleModule* m = g.Schedules();
  double worst = 0, sum = 0;
  long steps = 0;
  for (auto _ : state) {
    game::ScheduleProfile* pool = g.Pool();
    pool->curScheduleId = -1;
    pool->curScheduleSecId = -1;
    pool->schedulePool = {90135000, kCommercial, 90124000, 90160000};
    g.Player()->ChangeIntValue(game::IdType::PhysicalStrength, 90, true, false);
    g.Step(2);
    double gig = 0;
    auto timed = [&](auto&& action) {
      const auto start = Clock::now();
      action();
      g.Step();
      const double t = Since(start);
      gig += t;
      worst = std::max(worst, t);
      sum += t;
      ++steps;
    };
    timed([&] {
      if (!m->StartSchdule(kCommercial, -1, true)) throw std::runtime_error("the gig did not start");
    });
    // Every line, the first option at the choice (the good ending), until the
    // end form is up: the payout and its saves run on the way.
    for (int i = 0; i < 2000 && !g.Open(game::UIType::ScheduleEndUI); ++i) {
      timed([&] {
        if (!m->SectionEnded() && g.Up(game::UIType::SchedulePlayUIPanel)) m->Next(0, false);
      });
    }
    if (!g.Open(game::UIType::ScheduleEndUI)) throw std::runtime_error("the gig did not reach its end form");
    state.SetIterationTime(gig);
    // Back to the board's state for the next gig, outside the timing.
    g.Close(game::UIType::ScheduleEndUI);
    g.Close(game::UIType::SchedulePlayUIPanel);
    g.Close(game::UIType::DialogForm);
    g.Step(10);
  }
  state.counters["worst_of_frame"] = worst / kFrame;
  state.counters["mean_of_frame"] = steps ? sum / static_cast<double>(steps) / kFrame : 0;
  state.counters["steps"] = state.iterations() ? static_cast<double>(steps) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_WholeGig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
