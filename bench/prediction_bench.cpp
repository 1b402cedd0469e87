// A prediction after an analysis of 200 drawings of a six-number 1..49 game, for the next
// drawing: the ten best-rated methods and ten chosen ones, one of every family. Without the
// screen (the report text only), and as "Predict!" computes it on the headless screen (the echo
// in the prediction window and the report file).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "analysis/analysis_run.h"
#include "analysis/prediction.h"
#include "analysis/prediction_window.h"
#include "bench_stores.h"
#include "platform/headless.h"

namespace {

constexpr qv::MethodNumber kChosen[] = {{'A', 12}, {'B', 5},  {'C', 20}, {'D', 7}, {'E', 9},
                                        {'F', 3},  {'G', 30}, {'H', 11}, {'I', 8}, {'J', 99}};

qv::AnalysisOptions Options(benchmark::State& state) {
  qv::AnalysisOptions o;
  o.predictTarget = 201;
  o.amountOfNumbers = static_cast<uint8_t>(state.range(0));
  o.soundOnHit = false;
  o.minimumHits = 3;
  o.bestMethodCount = 10;
  for (int slot = 1; slot <= qv::kChosenMethodSlots; ++slot) o.chosenMethods[slot] = kChosen[slot - 1];
  return o;
}

void Analyse(const qv::DrawingStore& store, const qv::AnalysisOptions& o, qv::AnalysisTables& tables,
             qv::PredictionList& list, qv::QuickPickGenerator& generator) {
  qv::AnalysisHooks hooks;
  hooks.keyWaiting = [] { return false; };
  qv::ReportText report;
  qv::ComputeAnalysis(store, o, tables, list, generator, report, hooks);
}

void BM_PredictionWithoutScreen(benchmark::State& state) {
  const qv::DrawingStore store = qv::bench::SixOfFortyNine();
  const qv::AnalysisOptions o = Options(state);
  qv::AnalysisTables tables;
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  Analyse(store, o, tables, list, generator);
  int32_t lines = 0;
  for (auto _ : state) {
    qv::ReportText report;
    lines = qv::WritePrediction(store, o, tables, list, generator, report);
    benchmark::DoNotOptimize(report.text().data());
  }
  state.counters["ratings"] = tables.ratingCount;
  state.counters["reportLines"] = lines;
}

void BM_PredictionOnHeadlessScreen(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-prediction-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  qv::HeadlessPlatform platform{qv::Files(dir)};
  qv::Program prog(platform);
  prog.store = qv::bench::SixOfFortyNine();
  prog.options = Options(state);
  Analyse(prog.store, prog.options, prog.tables, prog.prediction, prog.quickPick);
  prog.analysis.analysisValid = true;
  for (auto _ : state) {
    qv::RunPrediction(prog);
    benchmark::DoNotOptimize(platform.screen().cell(22, 22));
  }
  state.counters["reportLines"] = prog.analysis.predictionLineCount;
  std::filesystem::remove_all(dir);
}

}  // namespace

// Argument: the amount of numbers K each method predicts.
BENCHMARK(BM_PredictionWithoutScreen)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictionOnHeadlessScreen)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);
