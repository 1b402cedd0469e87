// The catalogue swept the way the analysis runs it: every family from depth 2 until its last
// depth, every target depth + 1 .. 200, on 200 drawings of a six-number 1..49 game. Each sweep
// twice: every call on its own (RunMethod, the literal method), and target after target through
// a MethodSequence as the analysis runs it (the same lists, with what a call can reuse kept).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <numeric>
#include <random>
#include <vector>

#include "bench_stores.h"
#include "methods/method_sequence.h"
#include "methods/methods.h"

// Every allocation of the program is counted, so that the sweep can show it makes none.
static std::atomic<long> allocations{0};

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// One sweep; returns a checksum of the lists so that nothing is optimised away.
long Sweep(const qv::DrawingStore& store, int amount, const char* families, long& calls,
           qv::MethodSequence* sequence) {
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  long sum = 0;
  for (const char* f = families; *f; ++f) {
    for (int depth = qv::kFirstAnalysedDepth; depth <= qv::kLastAnalysedDepth; ++depth) {
      bool lastDepth = false;
      if (sequence) sequence->Start(amount, *f, depth);
      for (int target = depth + 1; target <= 200; ++target) {
        lastDepth = sequence ? sequence->Run(target, list, generator)
                             : qv::RunMethod(store, amount, list, generator, *f, depth, target);
        sum += list[1] + list[amount];
        ++calls;
      }
      if (lastDepth) break;
    }
  }
  return sum;
}

void SweepFamilies(benchmark::State& state, const char* families, bool sequenced = false) {
  const qv::DrawingStore store = qv::bench::SixOfFortyNine();
  const int amount = static_cast<int>(state.range(0));
  long calls = 0;
  long allocated = 0;
  qv::MethodSequence sequence(store);  // its tables are made once, before the sweeps
  for (auto _ : state) {
    const long before = allocations;
    benchmark::DoNotOptimize(Sweep(store, amount, families, calls, sequenced ? &sequence : nullptr));
    allocated += allocations - before;
  }
  state.counters["calls/sweep"] = static_cast<double>(calls) / state.iterations();
  state.counters["allocs/sweep"] = static_cast<double>(allocated) / state.iterations();
  state.counters["ns/call"] = benchmark::Counter(static_cast<double>(calls),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WholeCatalogue(benchmark::State& state) {
  SweepFamilies(state, "ABCDEFGHIJ");
}
BENCHMARK(WholeCatalogue)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);
void WholeCatalogueSequenced(benchmark::State& state) {
  SweepFamilies(state, "ABCDEFGHIJ", true);
}
BENCHMARK(WholeCatalogueSequenced)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

// Methods as the prediction and the wheel run them when the user types them in: every family at
// every depth 0..99 (A0, A1, A38 and beyond, I26 and beyond included) for the target slot, so
// that the allocation count covers every path of RunMethod.
void TypedInMethods(benchmark::State& state) {
  const qv::DrawingStore store = qv::bench::SixOfFortyNine();
  const int amount = static_cast<int>(state.range(0));
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  long calls = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = allocations;
    long sum = 0;
    for (const char* f = "ABCDEFGHIJ"; *f; ++f) {
      for (int depth = 0; depth <= 99; ++depth) {
        sum += qv::RunMethod(store, amount, list, generator, *f, depth, 201);
        sum += list[1] + list[amount];
        ++calls;
      }
    }
    benchmark::DoNotOptimize(sum);
    allocated += allocations - before;
  }
  state.counters["calls/sweep"] = static_cast<double>(calls) / state.iterations();
  state.counters["allocs/sweep"] = static_cast<double>(allocated) / state.iterations();
}
BENCHMARK(TypedInMethods)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

#define QV_FAMILY_BENCH(letter)                                              \
  void Family##letter(benchmark::State& state) {                             \
    SweepFamilies(state, #letter);                                           \
  }                                                                          \
  BENCHMARK(Family##letter)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond); \
  void Family##letter##Sequenced(benchmark::State& state) {                  \
    SweepFamilies(state, #letter, true);                                     \
  }                                                                          \
  BENCHMARK(Family##letter##Sequenced)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);
QV_FAMILY_BENCH(A)
QV_FAMILY_BENCH(B)
QV_FAMILY_BENCH(C)
QV_FAMILY_BENCH(D)
QV_FAMILY_BENCH(E)
QV_FAMILY_BENCH(F)
QV_FAMILY_BENCH(G)
QV_FAMILY_BENCH(H)
QV_FAMILY_BENCH(I)
QV_FAMILY_BENCH(J)

}  // namespace
