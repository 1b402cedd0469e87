// The whole analysis of 200 drawings of a six-number 1..49 game (target 201, the next drawing):
// without the screen (the report text only), and as the analysis menu runs it on the headless
// screen (hit window, progress line on row 24, report file). Beside them the literal run: every
// call's progress text built anew, the bet made by a separate deduplication, every hit counted
// pair by pair and every line built as its own string.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/analysis_window.h"
#include "bench_stores.h"
#include "commands/analysis_setup.h"
#include "methods/catalogue.h"
#include "methods/methods.h"
#include "platform/headless.h"
#include "platform/streamed_report.h"

namespace {

qv::AnalysisOptions Options(benchmark::State& state) {
  qv::AnalysisOptions o;
  o.predictTarget = 201;
  o.amountOfNumbers = static_cast<uint8_t>(state.range(0));
  o.showNumbersWhileAnalysing = state.range(1) != 0;
  o.soundOnHit = false;
  o.minimumHits = 3;
  return o;
}

void Counters(benchmark::State& state, const qv::AnalysisTables& tables, long lines) {
  state.counters["ratings"] = tables.ratingCount;
  state.counters["reportLines"] = static_cast<double>(lines);
}

// The whole analysis of the store without the screen, each run into a report `run` makes and
// finishes.
template <class Run>
void AnalysisWithoutScreen(benchmark::State& state, const qv::DrawingStore& store,
                           const qv::AnalysisOptions& o, Run&& run) {
  qv::AnalysisTables tables;
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  qv::AnalysisHooks hooks;
  hooks.keyWaiting = [] { return false; };
  long lines = 0;
  for (auto _ : state) {
    run([&](qv::ReportSink& report) {
      lines = qv::ComputeAnalysis(store, o, tables, list, generator, report, hooks).reportLines;
    });
  }
  Counters(state, tables, lines);
}
template <class Run>
void AnalysisWithoutScreen(benchmark::State& state, Run&& run) {
  AnalysisWithoutScreen(state, qv::bench::SixOfFortyNine(), Options(state), run);
}

// A folder of the benchmark's own, removed at the end.
struct BenchFolder {
  explicit BenchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// As the analyze command runs it: the report streamed to analysis.lot through its buffer.
auto Streamed(const qv::Files& files) {
  return [&files](auto&& analyse) {
    qv::StreamedReport report(files, "analysis.lot");
    analyse(report);
    report.Commit();
  };
}

void BM_AnalysisWithoutScreen(benchmark::State& state) {
  const BenchFolder folder("qv-analysis-bench-file");
  const qv::Files files(folder.path);
  AnalysisWithoutScreen(state, Streamed(files));
}

// As BM_AnalysisWithoutScreen, on the bundled sample full649.txt loaded as `quorvantixel analyze`
// loads it (its own 200 drawings of a six-number 1..49 game, the default settings).
void BM_AnalysisOfTheSample(benchmark::State& state) {
  const BenchFolder folder("qv-analysis-bench-sample");
  std::filesystem::copy_file(std::filesystem::path(QV_SAMPLES_DIR) / "full649.txt",
                             folder.path / "full649.txt");
  qv::OptionOverrides overrides;
  overrides.amountOfNumbers = static_cast<int>(state.range(0));
  overrides.showNumbersWhileAnalysing = state.range(1) != 0;
  const qv::AnalysisSetup setup = qv::LoadAnalysisSetup(folder.path, "full649.txt", overrides);
  if (!setup.ok()) {
    state.SkipWithError("the sample did not load");
    return;
  }
  const qv::Files files(folder.path);
  AnalysisWithoutScreen(state, setup.store, setup.options, Streamed(files));
}

// The same with the report kept in memory as one text.
void BM_AnalysisToText(benchmark::State& state) {
  AnalysisWithoutScreen(state, [](auto&& analyse) {
    qv::ReportText report;
    analyse(report);
    benchmark::DoNotOptimize(report.text().data());
  });
}

void BM_AnalysisOnHeadlessScreen(benchmark::State& state) {
  const BenchFolder folder("qv-analysis-bench");
  qv::HeadlessPlatform platform{qv::Files(folder.path)};
  qv::Program prog(platform);
  prog.store = qv::bench::SixOfFortyNine();
  prog.options = Options(state);
  for (auto _ : state) {
    qv::RunAnalysis(prog);
    benchmark::DoNotOptimize(platform.screen().cell(22, 22));
  }
  Counters(state, prog.tables, prog.analysis.analysisLineCount - 1);
}

// The literal run, for comparison: what the engine is measured against.
void BM_AnalysisLiteral(benchmark::State& state) {
  const qv::DrawingStore store = qv::bench::SixOfFortyNine();
  const qv::AnalysisOptions o = Options(state);
  qv::PredictionList list;
  qv::QuickPickGenerator generator;
  qv::TextScreen screen;
  const int K = o.amountOfNumbers, T = o.predictTarget;
  long lines = 0;
  for (auto _ : state) {
    std::string report;
    lines = 0;
    for (char family = 'A'; family <= 'J'; ++family) {
      for (int depth = 2; depth <= T - 2; ++depth) {
        bool first = true, last = false;
        for (int t = depth + 1; t <= T - 1; ++t) {
          screen.Window(1, 24, 80, 24);
          screen.ClrScr();
          screen.Write(qv::DescribeMethod(store, family, depth, t));
          screen.Window(22, 6, 76, 22);
          last = qv::RunMethod(store, K, list, generator, family, depth, t);
          qv::DeduplicatePrediction(list, K);
          const int hits = qv::CountHits(store, list, K, t);
          if (hits < o.minimumHits) continue;
          std::vector<std::string> block;
          if (first) {
            block.push_back("");
            block.push_back(" Method #" + std::string(1, family) + std::to_string(depth));
            first = false;
          }
          block.push_back("   Hit " + std::to_string(hits) + " on " + store.dates[t]);
          if (o.showNumbersWhileAnalysing) {
            std::string line = "    ";
            bool any = false;
            for (int i = 1; i <= 30; ++i) {
              if (list[i] <= 0) continue;
              if (any) line += ", ";
              if (line.size() >= 50) {
                block.push_back(line);
                line = "    ";
              }
              line += std::to_string(list[i]);
              any = true;
            }
            block.push_back(line);
          }
          for (const std::string& line : block) {
            screen.WriteLn(line);
            report += line + "\r\n";
            ++lines;
          }
        }
        if (last || depth == 99) break;
      }
    }
    benchmark::DoNotOptimize(report.data());
  }
  state.counters["reportLines"] = static_cast<double>(lines);
}

}  // namespace

// Arguments: the amount of numbers K, and whether the numbers are shown.
BENCHMARK(BM_AnalysisWithoutScreen)
    ->Args({6, 0})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisOfTheSample)->Args({6, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisToText)->Args({6, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisOnHeadlessScreen)->Args({6, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisLiteral)->Args({6, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);
