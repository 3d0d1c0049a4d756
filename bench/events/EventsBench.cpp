// Cost of posting and delivering events through the event pool, against
// calling the same handlers directly, measured in the same run.
//
// Each iteration delivers N events to M handlers both ways. The reported
// iteration time is the pool's; the counter "pool_vs_direct" is the pool's
// time divided by the direct calls' time (1.0 would mean no overhead).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"

namespace {

struct TickEventArgs : sl::GameEvent<TickEventArgs> {
  explicit TickEventArgs(int v) : Value(v) {}
  int Value;
};

void BM_FireAndDeliverVsDirectCalls(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  const int handlers = static_cast<int>(state.range(1));
  sl::Runtime runtime;
  sl::EventPool pool(runtime);

  long long sink = 0;
  std::vector<int> owners(static_cast<size_t>(handlers));
  std::vector<std::function<void(const sl::GameEventArgs&)>> direct;
  for (int h = 0; h < handlers; ++h) {
    auto fn = [&sink, h](const sl::GameEventArgs& e) { sink += static_cast<const TickEventArgs&>(e).Value + h; };
    direct.emplace_back(fn);
    pool.Subscribe(TickEventArgs::EventId(), &owners[static_cast<size_t>(h)], fn);
  }

  using Clock = std::chrono::steady_clock;
  double directSeconds = 0, poolSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < events; ++i) {
      // The direct path builds the same event object, so the comparison is of
      // queueing and dispatch alone.
      auto e = std::make_shared<TickEventArgs>(i);
      for (auto& fn : direct) fn(*e);
    }
    auto t1 = Clock::now();
    for (int i = 0; i < events; ++i) pool.Fire(std::make_shared<TickEventArgs>(i));
    pool.Deliver();
    auto t2 = Clock::now();
    double d = std::chrono::duration<double>(t1 - t0).count();
    double p = std::chrono::duration<double>(t2 - t1).count();
    directSeconds += d;
    poolSeconds += p;
    state.SetIterationTime(p);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["pool_vs_direct"] = directSeconds > 0 ? poolSeconds / directSeconds : 0.0;
  state.counters["deliveries"] =
      benchmark::Counter(static_cast<double>(events) * handlers, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_FireAndDeliverVsDirectCalls)
    ->ArgNames({"events", "handlers"})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({100, 100})
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
