// The wheel search on the six wheels it is measured on, each from the greedy wheel, on every core
// of the machine, for a given time: the tickets it reaches beside the greedy wheel's and the
// smallest known. One iteration is one whole search.
//
//   wheel_search_bench --benchmark_filter='/(1|10)/'     1 s and 10 s for each wheel
//   wheel_search_bench --benchmark_filter='/60/'         60 s for each (measured once, by hand)
//   wheel_search_bench                                   all three (about 7.5 minutes)
//
// The times are arguments in seconds; the search stops earlier only at the counting bound.

#include <benchmark/benchmark.h>

#include <thread>

#include "wheel/wheel_search.h"

namespace {

void BM_WheelSearch(benchmark::State& state, int v, int p, int g) {
  std::vector<uint8_t> numbers;
  for (int n = 1; n <= v; ++n) numbers.push_back(static_cast<uint8_t>(n));
  const std::vector<uint32_t> greedy = qv::GreedyWheelTickets(numbers, p, g);
  qv::WheelSearchLimits limits;
  limits.seconds = static_cast<double>(state.range(0));
  limits.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  limits.seed = 1;
  limits.stopAt = qv::WheelCountingBound(v, p, g);
  qv::WheelSearchResult found;
  for (auto _ : state) {
    found = qv::SearchWheel(v, p, g, greedy, limits);
    benchmark::DoNotOptimize(found.tickets.data());
  }
  const bool proved = qv::WheelReportKeepsPromise(qv::WheelReportText(numbers, p, g, found.tickets), v, p, g);
  state.counters["tickets"] = static_cast<double>(found.tickets.size());
  state.counters["greedy"] = static_cast<double>(greedy.size());
  state.counters["known"] = static_cast<double>(qv::SmallestKnownWheel(v, p, g));
  state.counters["proved"] = proved ? 1 : 0;
  state.counters["threads"] = limits.threads;
  state.counters["Msteps"] = static_cast<double>(found.steps) / 1e6;
}

void Times(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(BM_WheelSearch, v12_k6_t4, 12, 6, 4)->Apply(Times);
BENCHMARK_CAPTURE(BM_WheelSearch, v10_k6_t5, 10, 6, 5)->Apply(Times);
BENCHMARK_CAPTURE(BM_WheelSearch, v15_k6_t4, 15, 6, 4)->Apply(Times);
BENCHMARK_CAPTURE(BM_WheelSearch, v18_k6_t4, 18, 6, 4)->Apply(Times);
BENCHMARK_CAPTURE(BM_WheelSearch, v18_k5_t3, 18, 5, 3)->Apply(Times);
BENCHMARK_CAPTURE(BM_WheelSearch, v18_k6_t5, 18, 6, 5)->Apply(Times);
