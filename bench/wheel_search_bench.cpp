// The wheel search on every wheel of 10 to 18 numbers, 5 or 6 a ticket, guarantees 3 to 5, each
// from the greedy wheel, from seed 1, for a given time on a given count of threads: the tickets it
// reaches beside the greedy wheel's and the smallest known, and (the label) the way of moving that
// found the wheel. One iteration is one whole search. The arguments are the seconds and the
// threads; the search stops earlier only at the counting bound.
//
//   wheel_search_bench --benchmark_filter='Search/.*/10/0/'       10 s on every core, every wheel
//   wheel_search_bench --benchmark_filter='Search/v18_k6_t5/60/15/' one wheel, 60 s on 15 threads
//   wheel_search_bench --benchmark_filter='Way/v16_k5_t4/10/'      each way of moving alone, 10 s
//
// WheelWay runs one way of moving alone on one thread (the second argument its index among the
// ways the search takes for the wheel; the label names it).
//
// The six wheels the default run is held to (12/6/4, 10/6/5, 15/6/4, 18/6/4, 18/5/3, 18/6/5)
// are in the list like the others. Threads 0 means one a core.

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "wheel/wheel_search.h"

namespace {

void Search(benchmark::State& state, int v, int p, int g, int threads, const std::string& way) {
  std::vector<uint8_t> numbers;
  for (int n = 1; n <= v; ++n) numbers.push_back(static_cast<uint8_t>(n));
  const std::vector<uint32_t> greedy = qv::GreedyWheelTickets(numbers, p, g);
  qv::WheelSearchLimits limits;
  limits.seconds = static_cast<double>(state.range(0));
  limits.threads =
      threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  limits.way = way;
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
  state.SetLabel(found.way + (found.thread >= 0 ? " (thread " + std::to_string(found.thread) + ")" : ""));
}

void BM_WheelSearch(benchmark::State& state, int v, int p, int g) {
  Search(state, v, p, g, static_cast<int>(state.range(1)), "");
}

// One way of moving alone (its index among WheelSearchWays) on one thread.
void BM_WheelWay(benchmark::State& state, int v, int p, int g) {
  std::vector<uint8_t> numbers;
  for (int n = 1; n <= v; ++n) numbers.push_back(static_cast<uint8_t>(n));
  const auto ways = qv::WheelSearchWays(v, qv::GreedyWheelTickets(numbers, p, g).size());
  const auto at = static_cast<size_t>(state.range(1));
  if (at >= ways.size()) {
    state.SkipWithError("no such way");
    for (auto _ : state) {
    }
    return;
  }
  Search(state, v, p, g, 1, ways[at]);
}

const bool kRegistered = [] {
  for (int v = 10; v <= 18; ++v)
    for (int p = 5; p <= 6; ++p)
      for (int g = 3; g <= 5; ++g) {
        const std::string name =
            "WheelSearch/v" + std::to_string(v) + "_k" + std::to_string(p) + "_t" + std::to_string(g);
        benchmark::RegisterBenchmark(name.c_str(), BM_WheelSearch, v, p, g)
            ->ArgsProduct({{1, 10, 60}, {0, 1, 15}})
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
        const std::string way =
            "WheelWay/v" + std::to_string(v) + "_k" + std::to_string(p) + "_t" + std::to_string(g);
        benchmark::RegisterBenchmark(way.c_str(), BM_WheelWay, v, p, g)
            ->ArgsProduct({{1, 10, 60}, benchmark::CreateDenseRange(0, 11, 1)})
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
      }
  return true;
}();

}  // namespace
