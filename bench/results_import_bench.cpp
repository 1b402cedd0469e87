// The import of a long published history: 100 000 comma separated rows with a header, newest
// first, six numbers and a bonus column, of which the most recent 200 are kept; and the same
// length shaped as the Powerball history (white balls joined by '|', the red ball, the
// multiplier), read by its header with the red balls as a second file.

#include <benchmark/benchmark.h>

#include <string>

#include "results/results_import.h"

namespace {

std::string LongHistory(int rows) {
  std::string text = "Draw Date,N1,N2,N3,N4,N5,N6,Bonus,Jackpot\r\n";
  for (int i = rows - 1; i >= 0; --i) {
    const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
    text += std::to_string(month);
    text += '/';
    text += std::to_string(day);
    text += '/';
    text += std::to_string(year);
    for (int k = 0; k < 7; ++k) {
      text += ',';
      text += std::to_string(1 + (i * 7 + k * 13) % 49);
    }
    text += ",\"$1,000,000\"\r\n";
  }
  return text;
}

void BM_ImportLongHistory(benchmark::State& state) {
  const std::string source = LongHistory(static_cast<int>(state.range(0)));
  qv::ImportOptions options;
  options.numbers = 6;
  int written = 0;
  for (auto _ : state) {
    const qv::ImportResult r = qv::ImportDrawings(source, options);
    benchmark::DoNotOptimize(r.file.text.data());
    written = r.file.drawingCount;
  }
  state.counters["drawings"] = written;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

std::string PowerballHistory(int rows) {
  std::string text = "date,white_balls,red_ball,power_play\r\n";
  for (int i = 0; i < rows; ++i) {
    const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
    text += std::to_string(month) + '/' + std::to_string(day) + '/' + std::to_string(year) + ',';
    for (int k = 0; k < 5; ++k) {
      if (k > 0) text += '|';
      text += std::to_string(1 + (i * 5 + k * 13) % 69);
    }
    text += ',' + std::to_string(1 + i % 26) + (i % 3 == 0 ? ",N/A\r\n" : ",3X\r\n");
  }
  return text;
}

void BM_ImportPowerballHistory(benchmark::State& state) {
  const std::string source = PowerballHistory(static_cast<int>(state.range(0)));
  qv::ImportOptions options;
  options.bonus = true;
  int written = 0;
  for (auto _ : state) {
    const qv::ImportResult r = qv::ImportDrawings(source, options);
    benchmark::DoNotOptimize(r.bonus.text.data());
    written = r.file.drawingCount + r.bonus.drawingCount;
  }
  state.counters["drawings"] = written;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

}  // namespace

BENCHMARK(BM_ImportLongHistory)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPowerballHistory)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond);
