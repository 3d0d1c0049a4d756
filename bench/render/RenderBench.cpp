// One frame with the loading screen and a dialog open, at the game's
// 720 x 1280: the time to draw it off-screen (widget tree to draw list to
// pixels, the software path the headless screenshot uses; a window's
// accelerated path is faster) against the time of the same frame's logic
// (Runtime::Step with the scene and the UI input), measured alternately in
// the same run.
//   vs_logic      render time / logic time
//   budget_share  render time / the 16.7 ms of a 60 Hz frame (below 1: fits)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/WidgetTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void BM_LoadingScreenFrame(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  sl::RegisterWidgetTypes();
  sl::Runtime runtime;
  auto& screen = runtime.Emplace<sl::Screen>();
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  runtime.Emplace<sl::UIInput>(runtime, scene);
  auto renderer = sl::render::Renderer::CreateOffscreen();
  if (!renderer) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  renderer->ApplyToScreen(screen);
  std::string error;
  std::string file = std::string(SL_SOURCE_DIR) + "/tests/unit/render/layouts/LoadingWithDialog.json";
  auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
  if (!desc) {
    state.SkipWithError(error.c_str());
    return;
  }
  sl::GameObject* root = scene.Instantiate(sl::LayoutLoader::BuildTemplate(scene, *desc));
  auto* bar = root->Find("Loading/BarTrack/Bar")->GetComponent<sl::Image>();
  // Warm the glyph and picture caches, as every frame after the first finds them.
  runtime.Step();
  renderer->RenderFrame(scene);

  double logicTotal = 0, renderTotal = 0;
  long long frames = 0;
  for (auto _ : state) {
    // The bar moves every frame, as it does while loading.
    bar->SetFillAmount(static_cast<float>(frames % 100) / 100.0f);
    auto t = Clock::now();
    runtime.Step();
    double logic = Since(t);
    t = Clock::now();
    renderer->RenderFrame(scene);
    double render = Since(t);
    logicTotal += logic;
    renderTotal += render;
    ++frames;
    state.SetIterationTime(render);
  }
  state.counters["vs_logic"] = logicTotal > 0 ? renderTotal / logicTotal : 0;
  state.counters["budget_share"] = frames > 0 ? (renderTotal / static_cast<double>(frames)) / (1.0 / 60.0) : 0;
  scene.Shutdown();
}
BENCHMARK(BM_LoadingScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
