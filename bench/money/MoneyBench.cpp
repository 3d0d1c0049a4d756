// The two money operations of every second of play, each against plain double
// arithmetic on the same amounts, measured alternately in the same run. The
// counter "vs_double" is the money path's time over the double path's: what
// the two-float stored form, the normalisation and the exact carry cost on
// top of one addition or one checked subtraction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "game/tools/CoinPurse.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 4096;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct MemoryStore : game::ICoinStore {
  game::CoinAmount purse;
  game::CoinAmount income;
  game::CoinAmount GetPurse() const override { return purse; }
  void SetPurse(const game::CoinAmount& p) override { purse = p; }
  game::CoinAmount GetIncome() const override { return income; }
};

game::CoinUnitTable Units() {
  std::vector<game::CoinUnit> units;
  for (int k = 1; k <= 100; ++k) units.push_back(game::CoinUnit{k, "u" + std::to_string(k), 3 * k});
  return game::CoinUnitTable(std::move(units));
}

// Income added to the purse, one tick at a time, through the tools component.
void BM_AddIncome(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  MemoryStore store;
  game::ToolsComponent tools;
  tools.SetUnits(Units());
  tools.SetCoinStore(&store);
  const game::CoinAmount income(123.456f, 9);
  store.purse = game::CoinAmount(1, 15);
  double purse = 1e15;
  const double plainIncome = 123.456e9;
  double moneyTotal = 0;
  double plainTotal = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    for (int i = 0; i < kBatch; ++i) tools.ChangePlayerCoin(true, income);
    const double m = Since(t);
    t = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      purse += plainIncome;
      benchmark::DoNotOptimize(purse);
    }
    plainTotal += Since(t);
    moneyTotal += m;
    state.SetIterationTime(m);
  }
  benchmark::DoNotOptimize(store.purse);
  state.counters["vs_double"] = plainTotal > 0 ? moneyTotal / plainTotal : 0;
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_AddIncome)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Costs paid from the purse, each checked against it first; the purse is
// topped up between batches outside the timing.
void BM_PayCost(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  MemoryStore store;
  game::CoinPurse wallet(&store);
  sl::Random rng(7);
  std::vector<game::CoinAmount> costs;
  std::vector<double> plainCosts;
  for (int i = 0; i < kBatch; ++i) {
    const double v = rng.Range(1.0, 999.0) * 1e9;
    costs.push_back(game::CoinAmount::FromDouble(v));
    plainCosts.push_back(*costs.back().ToDouble());
  }
  double moneyTotal = 0;
  double plainTotal = 0;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.purse = game::CoinAmount(3, 15);
    double purse = 3e15;
    state.ResumeTiming();
    auto t = Clock::now();
    for (const auto& c : costs) refused += wallet.Pay(c) == game::CoinPurse::Result::Refused;
    const double m = Since(t);
    t = Clock::now();
    for (double c : plainCosts) {
      if (c <= purse) purse -= c;
      benchmark::DoNotOptimize(purse);
    }
    plainTotal += Since(t);
    moneyTotal += m;
    state.SetIterationTime(m);
  }
  benchmark::DoNotOptimize(refused);
  state.counters["vs_double"] = plainTotal > 0 ? moneyTotal / plainTotal : 0;
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PayCost)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
