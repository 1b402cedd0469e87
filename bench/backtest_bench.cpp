// The back test: one trial (a fair history of the 200-drawing 6 of 49 sample made and
// analysed), the walk-forward alone, and the whole command on full649.txt with 1000 trials, the
// walk-forward, the numbers' tests, the Westfall-Young step-down, the chance count below 0.05
// and the verdict, on 1 thread and on more (the last argument: the threads; 0 every core). The
// whole command on every core is to stay under 2 s.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/backtest.h"
#include "analysis/fair_history.h"
#include "commands/analysis_setup.h"
#include "commands/companion_commands.h"
#include "core/report_sink.h"
#include "platform/processors.h"

namespace {

const std::string kSample = std::string(QV_SAMPLES_DIR) + "/full649.txt";

class Discarded : public qv::ReportSink {
 public:
  void Write(std::string_view, qv::ReportCopy) override {}
  void EndLine(qv::ReportCopy) override {}
};

void BM_BacktestTrial(benchmark::State& state) {
  const qv::AnalysisSetup setup = qv::LoadAnalysisSetup(".", kSample);
  const qv::GameModel game = qv::GameOf(setup.store);
  qv::DrawingStore fair = setup.store;
  qv::AnalysisOptions options = setup.options;
  options.amountOfNumbers = 6;
  options.minimumHits = 3;
  qv::AnalysisTables tables;
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  Discarded sink;
  uint64_t trial = 0;
  for (auto _ : state) {
    qv::TrialRandom random(qv::kBacktestDefaultSeed, trial++);
    qv::MakeFairHistory(game, setup.store.drawingCount, random, fair);
    qv::ComputeAnalysis(fair, options, tables, list, generator, sink, {});
    benchmark::DoNotOptimize(tables.ratingTable[1].score);
  }
}
BENCHMARK(BM_BacktestTrial)->Unit(benchmark::kMillisecond);

int Threads(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : qv::UsableProcessors();
}

// The file's analysis and the walk-forward's 195 analyses and predictions, without trials.
void BM_BacktestWalkForward(benchmark::State& state) {
  const qv::AnalysisSetup setup = qv::LoadAnalysisSetup(".", kSample);
  qv::BacktestSettings settings;
  settings.trials = 0;
  settings.threads = Threads(state);
  for (auto _ : state) {
    qv::BacktestResult result;
    qv::RunBacktest(setup.store, setup.options, settings, {}, result);
    benchmark::DoNotOptimize(result.walkForward.pick.hits);
  }
  state.counters["threads"] = settings.threads;
}
BENCHMARK(BM_BacktestWalkForward)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// quorvantixel backtest full649.txt --quiet --threads N, report written to a string.
void BM_BacktestCommand(benchmark::State& state) {
  const std::vector<std::string> args = {"backtest", kSample, "--quiet", "--threads",
                                         std::to_string(Threads(state))};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (qv::RunCompanionCommand(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().data());
  }
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_BacktestCommand)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
