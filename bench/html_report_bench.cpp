// The HTML report of a back test of 200 drawings of a six-number 1..49 game (1000 fair
// histories, the walk-forward from drawing 6): what writing it adds to the back test. The back
// test runs once, outside the timing; timed are the page alone and the page written to a file
// through the safe replace (which syncs the file and its folder). The page's size is the
// counter "bytes".

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "analysis/backtest.h"
#include "analysis/html_report.h"
#include "bench_stores.h"

namespace {

const qv::BacktestResult& Result() {
  static const qv::BacktestResult result = [] {
    const qv::DrawingStore store = qv::bench::SixOfFortyNine();
    qv::AnalysisOptions options;
    options.predictTarget = static_cast<int16_t>(store.drawingCount + 1);
    options.amountOfNumbers = 6;
    options.minimumHits = 3;
    options.bestMethodCount = 10;
    options.soundOnHit = false;
    qv::BacktestResult r;
    qv::RunBacktest(store, options, qv::BacktestSettings{}, {}, r);
    return r;
  }();
  return result;
}

const qv::ReportStamp kStamp{"2026-12-24 13:00 UTC", "2.5s"};

void BM_HtmlReportPage(benchmark::State& state) {
  const qv::BacktestResult& result = Result();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = qv::HtmlReport(result, kStamp);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HtmlReportPage)->Unit(benchmark::kMillisecond);

void BM_HtmlReportWritten(benchmark::State& state) {
  const qv::BacktestResult& result = Result();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-html-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    const std::string page = qv::HtmlReport(result, kStamp);
    if (qv::WriteHtmlReport(dir / "report.html", page) != qv::ReportWrite::Written)
      state.SkipWithError("the report could not be written");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HtmlReportWritten)->Unit(benchmark::kMillisecond);

}  // namespace
