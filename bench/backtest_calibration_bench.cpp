// How often the back test calls a fair file unusual: a seeded table of fair files (a six of 49
// lotto in rising order, and a three-digit game as drawn, 60 to 200 drawings each, 200 fair
// histories a run), each put through the whole back test. The counters are the shares of the
// files whose verdict is unusual, that have a Westfall-Young or a Holm survivor, and whose count
// of methods below 0.05 lies above the top of the 95 % range that chance gives; and the mean of
// that count beside the mean chance gives. A verdict that holds its promise stays at 5 % or
// below, the range's top is passed by about 2.5 % of fair files.
//
//   backtest_calibration_bench   (the argument: files a game; about 4 minutes a game on 8 threads)

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/backtest.h"
#include "analysis/fair_history.h"

namespace {

constexpr uint64_t kFileSeed = 4242;  // the files' own seed; each run has a seed of its own
constexpr int kTrials = 200;
constexpr int kThreads = 8;

struct Tally {
  int files = 0, unusual = 0, westfallYoung = 0, holm = 0, aboveChance = 0;
  double belowFive = 0, chanceBelowFive = 0;
};

void RunFair(const qv::GameModel& game, int file, Tally& tally) {
  const int drawings = 60 + (file * 37) % 141;  // 60..200, spread over the table
  qv::DrawingStore s;
  s.resultsFileName = "FAIR.TXT";
  for (int d = 1; d <= drawings; ++d) s.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
  qv::TrialRandom random(kFileSeed + static_cast<uint64_t>(game.range), static_cast<uint64_t>(file));
  qv::MakeFairHistory(game, drawings, random, s);
  qv::AnalysisOptions options;
  options.amountOfNumbers = static_cast<uint8_t>(qv::AmountOfNumbersInRange(0, game.picks, game.range));
  options.minimumHits = static_cast<uint8_t>(qv::MinimumHitsForPicks(options.minimumHits, game.picks));
  options.predictTarget = static_cast<int16_t>(drawings + 1);
  qv::BacktestSettings settings;
  settings.trials = kTrials;
  settings.seed = qv::kBacktestDefaultSeed + static_cast<uint64_t>(file);  // fair histories of its own
  settings.threads = kThreads;
  settings.range = game.range;
  qv::BacktestResult r;
  if (!qv::RunBacktest(s, options, settings, {}, r)) return;
  ++tally.files;
  tally.unusual += r.verdictUnusual;
  tally.westfallYoung += r.ratings.westfallYoungSurvivors > 0;
  tally.holm += r.ratings.holmSurvivors > 0;
  tally.aboveChance += r.ratings.belowFive > r.ratings.chanceBelowFiveHigh95;
  tally.belowFive += r.ratings.belowFive;
  tally.chanceBelowFive += r.ratings.chanceBelowFiveMean;
}

void Calibration(benchmark::State& state, const qv::GameModel& game) {
  const int files = static_cast<int>(state.range(0));
  Tally tally;
  for (auto _ : state) {
    tally = {};
    for (int file = 0; file < files; ++file) RunFair(game, file, tally);
  }
  const double n = tally.files > 0 ? tally.files : 1;
  state.counters["files"] = tally.files;
  state.counters["unusual_share"] = tally.unusual / n;
  state.counters["wy_survivor_share"] = tally.westfallYoung / n;
  state.counters["holm_survivor_share"] = tally.holm / n;
  state.counters["below05_above_chance95_share"] = tally.aboveChance / n;
  state.counters["below05_mean"] = tally.belowFive / n;
  state.counters["chance_below05_mean"] = tally.chanceBelowFive / n;
}

void BM_CalibrationLotto(benchmark::State& state) {
  Calibration(state, {.picks = 6, .range = 49, .sorted = true});
}
void BM_CalibrationDigits(benchmark::State& state) {
  Calibration(state, {.picks = 3, .range = 10, .repeats = true});
}
BENCHMARK(BM_CalibrationLotto)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CalibrationDigits)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
