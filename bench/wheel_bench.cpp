// The wheel engine on the largest wheels of eighteen numbers, without the window, with the
// literal pair count for comparison, and the echo of the tickets to the wheel window.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text_screen.h"
#include "wheel/wheel_engine.h"

namespace {

using qv::WheelCounting;
using qv::WheelInput;

WheelInput Eighteen(int picks, int guarantee) {
  WheelInput in;
  in.numberCount = 18;
  in.picks = picks;
  in.guarantee = guarantee;
  for (int j = 1; j <= 18; ++j) in.numbers[static_cast<size_t>(j)] = static_cast<uint8_t>(j);
  return in;
}

class CountingSink : public qv::ReportSink {
 public:
  void Write(std::string_view text, qv::ReportCopy) override { bytes += text.size(); }
  void EndLine(qv::ReportCopy) override {}
  size_t bytes = 0;
};

// The ticket lines of a run.
class CollectingSink : public qv::ReportSink {
 public:
  void Write(std::string_view text, qv::ReportCopy copy) override {
    if (copy != qv::ReportCopy::FileOnly) line += text;
  }
  void EndLine(qv::ReportCopy copy) override {
    if (copy != qv::ReportCopy::FileOnly) lines.push_back(std::exchange(line, {}));
  }
  std::vector<std::string> lines;
  std::string line;
};

// The wheel window as the run sets it up: (22,7)-(75,22), White on DarkGray.
void OpenWheelWindow(qv::TextScreen& screen) {
  screen.Window(22, 7, 75, 22);
  screen.TextBackground(8);
  screen.TextColor(15);
  screen.ClrScr();
}

void Wheel(benchmark::State& state, WheelCounting counting) {
  const WheelInput in = Eighteen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  qv::WheelOutcome outcome;
  for (auto _ : state) {
    CountingSink sink;
    outcome = qv::BuildWheel(
        in, sink, [] { return false; }, counting);
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.counters["tickets"] = outcome.ticketCount;
  state.counters["combinations"] = outcome.combinationCount;
}

void BM_WheelFast(benchmark::State& state) {
  Wheel(state, WheelCounting::Fast);
}
void BM_WheelLiteral(benchmark::State& state) {
  Wheel(state, WheelCounting::Literal);
}

// Only the echo: every ticket line of the wheel written to the window, as the run does it.
void BM_WheelEcho(benchmark::State& state) {
  const WheelInput in = Eighteen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  CollectingSink tickets;
  qv::BuildWheel(in, tickets, [] { return false; });
  qv::TextScreen screen;
  for (auto _ : state) {
    OpenWheelWindow(screen);
    for (const std::string& line : tickets.lines) {
      screen.Write(line);
      screen.WriteLn();
    }
    benchmark::DoNotOptimize(screen.cell(22, 21));
  }
  state.counters["tickets"] = static_cast<double>(tickets.lines.size());
}

// The run with its echo.
class EchoSink : public qv::ReportSink {
 public:
  explicit EchoSink(qv::TextScreen& s) : screen(s) {}
  void Write(std::string_view text, qv::ReportCopy copy) override {
    if (copy != qv::ReportCopy::FileOnly) screen.Write(text);
  }
  void EndLine(qv::ReportCopy copy) override {
    if (copy != qv::ReportCopy::FileOnly) screen.WriteLn();
  }
  qv::TextScreen& screen;
};

void BM_WheelFastWithEcho(benchmark::State& state) {
  const WheelInput in = Eighteen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  qv::TextScreen screen;
  for (auto _ : state) {
    OpenWheelWindow(screen);
    EchoSink sink(screen);
    qv::BuildWheel(in, sink, [] { return false; });
    benchmark::DoNotOptimize(screen.cell(22, 21));
  }
}

void EighteenNumberWheels(benchmark::internal::Benchmark* b) {
  b->Args({6, 5})->Args({7, 6})->Args({8, 7})->Args({9, 8})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_WheelFast)->Apply(EighteenNumberWheels);
BENCHMARK(BM_WheelLiteral)->Apply(EighteenNumberWheels);
BENCHMARK(BM_WheelEcho)->Apply(EighteenNumberWheels);
BENCHMARK(BM_WheelFastWithEcho)->Apply(EighteenNumberWheels);
