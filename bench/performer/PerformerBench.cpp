// Dressing the performer: one wear rebuilds the combined skin from the worn
// part skins of the shipped skeleton data and puts the slots back to the
// setup pose. The counter "of_frame" is one wear's time over a frame at 60
// frames a second: the share of a frame a tap in the wardrobe costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/wardrobe/ChangeSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/skeleton/SkeletonData.h"

namespace {

using Clock = std::chrono::steady_clock;
using ItemType = game::ChangeSkin::ItemType;

void BM_DressThePerformer(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  auto data = sl::SkeletonData::Load(std::string(SL_SOURCE_DIR) +
                                     "/content/Assets/GameResources/Models/MainModel/Nvzhujue_SkeletonData.json");
  if (!data) {
    state.SkipWithError("the shipped skeleton data does not load");
    return;
  }
  sl::Runtime runtime;
  sl::Scene scene(runtime);
  sl::GameObject* object = scene.CreateObject("CharacterModel");
  auto* model = object->AddComponent<game::ChangeSkin>();
  model->SetSkeletonData(data);
  model->Suti = "Suti";
  model->Hair = "BaiT_toufa";
  model->Clothes = "BaiT_yifu";
  model->UpdateCombinedSkin(false);
  const std::vector<std::pair<std::string, ItemType>> wears = {
      {"toufa_juanfa", ItemType::Hair},        {"yifu_lifu", ItemType::Clothes},
      {"xianglian_shuijing", ItemType::Necklace}, {"ershi_xingxing", ItemType::Earring},
      {"taozhuang_xingguang", ItemType::Suit}, {"teshu_huatong", ItemType::Special},
      {"BaiT_toufa", ItemType::Hair},          {"BaiT_yifu", ItemType::Clothes}};
  size_t i = 0;
  double seconds = 0.0;
  int64_t done = 0;
  for (auto _ : state) {
    const auto& [skin, part] = wears[i++ % wears.size()];
    auto start = Clock::now();
    model->Equip(skin, part);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++done;
  }
  if (done > 0) state.counters["of_frame"] = (seconds / static_cast<double>(done)) / (1.0 / 60.0);
}
BENCHMARK(BM_DressThePerformer);

}  // namespace

BENCHMARK_MAIN();
