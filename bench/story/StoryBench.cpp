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

#include "bench/support/BootedGame.h"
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
using benchsupport::kFrame;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct TempDir : benchsupport::TempDir {
  TempDir() : benchsupport::TempDir("sl_bench_story_") {}
};

class Game : public benchsupport::BootedGame {
 public:
  using BootedGame::BootedGame;
  game::AVGUIModule* Engine() const { return game::MainGame::Module()->GetModule<game::AVGUIModule>(); }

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
