// The shipped picture set at work, off-screen at the game's 720 x 1280:
//
// BM_MainScreenWithPictures: one frame of the main form over the stage's
// background picture (widget tree to draw list to pixels), measured
// alternately with the same frame drawn flat (every picture taken away).
//   budget_share  frame time / the 16.7 ms of a 60 Hz frame (below 1: fits)
//   vs_flat       frame time with pictures / the same frame flat
//
// BM_FirstLoadOfPictureSet: every picture under the content root read and
// made a texture by a fresh picture cache (SVGs rasterised), against reading
// the same files' bytes raw.
//   vs_raw        load time / raw read time
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/WidgetTypes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const std::string kContent = std::string(SL_SOURCE_DIR) + "/content";

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void BM_MainScreenWithPictures(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  sl::RegisterWidgetTypes();
  sl::Runtime runtime;
  auto& screen = runtime.Emplace<sl::Screen>();
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  runtime.Emplace<sl::UIInput>(runtime, scene);
  sl::render::RendererOptions options;
  options.contentRoot = kContent;
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  if (!renderer) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  renderer->ApplyToScreen(screen);
  // The stage: its background picture on a canvas under the form.
  sl::GameObject* stage = scene.CreateObject("Stage");
  stage->Transform().SetAnchors({0, 0}, {0, 0});
  stage->Transform().SetPivot({0, 0});
  stage->Transform().SetSizeDelta({720, 1280});
  stage->AddComponent<sl::Canvas>()->SetSortingOrder(-10);
  sl::GameObject* bg = stage->CreateChild("MainGameBg");
  bg->Transform().StretchToParent();
  bg->AddComponent<sl::Image>()->SetSprite("Assets/GameResources/Textures/SceneTextures/1.png");
  // The main form as it ships (the game's own components are not known
  // here and are left out; every widget is drawn).
  std::string file = kContent + "/Assets/GameResources/UI/UIPanel/MainUI.json";
  std::string error;
  auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
  if (!desc) {
    state.SkipWithError(error.c_str());
    return;
  }
  scene.Instantiate(sl::LayoutLoader::BuildTemplate(scene, *desc));
  std::vector<std::pair<sl::Image*, std::string>> pictures;
  for (sl::GameObject* root : scene.RootObjects()) {
    for (sl::Image* image : root->GetComponentsInChildren<sl::Image>()) {
      if (image->HasSprite()) pictures.emplace_back(image, image->Sprite());
    }
  }
  auto setPictures = [&](bool on) {
    for (auto& [image, sprite] : pictures) image->SetSprite(on ? sprite : std::string());
  };
  // Warm the caches, as every frame after the first finds them.
  runtime.Step();
  renderer->RenderFrame(scene);

  double withTotal = 0, flatTotal = 0;
  long long frames = 0;
  for (auto _ : state) {
    runtime.Step();
    setPictures(false);
    auto t = Clock::now();
    renderer->RenderFrame(scene);
    double flat = Since(t);
    setPictures(true);
    t = Clock::now();
    renderer->RenderFrame(scene);
    double with = Since(t);
    withTotal += with;
    flatTotal += flat;
    ++frames;
    state.SetIterationTime(with);
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["budget_share"] = frames > 0 ? (withTotal / static_cast<double>(frames)) / (1.0 / 60.0) : 0;
  state.counters["vs_flat"] = flatTotal > 0 ? withTotal / flatTotal : 0;
  scene.Shutdown();
}
BENCHMARK(BM_MainScreenWithPictures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstLoadOfPictureSet(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  sl::render::RendererOptions options;
  options.contentRoot = kContent;
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  if (!renderer) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  std::vector<std::string> assets;
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(kContent + "/Assets")) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".svg" && ext != ".png")) continue;
    files.push_back(e.path().string());
    assets.push_back(fs::relative(e.path(), kContent).generic_string());
  }
  double loadTotal = 0, rawTotal = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    size_t bytes = 0;
    for (const auto& f : files) bytes += ReadFile(f).size();
    double raw = Since(t);
    benchmark::DoNotOptimize(bytes);
    t = Clock::now();
    {
      sl::render::SpriteCache cache(renderer->NativeRenderer(), kContent);
      for (const auto& a : assets) benchmark::DoNotOptimize(cache.Get(a).texture);
    }
    double load = Since(t);
    rawTotal += raw;
    loadTotal += load;
    state.SetIterationTime(load);
  }
  state.counters["pictures"] = static_cast<double>(files.size());
  state.counters["vs_raw"] = rawTotal > 0 ? loadTotal / rawTotal : 0;
}
BENCHMARK(BM_FirstLoadOfPictureSet)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
