// The wheel check on the program's 756-ticket wheel of 18 numbers, 6 picks, guarantee 5, for
// every count of drawn numbers 1..6: the reading of the report and the coverage, and the
// coverage alone.

#include <benchmark/benchmark.h>

#include <string>

#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"

namespace {

// The wheel report as the wheel run writes it for 18 numbers, 6 picks, guarantee 5.
std::string EighteenNumberReport() {
  qv::WheelInput in;
  in.numberCount = 18;
  in.picks = 6;
  in.guarantee = 5;
  for (int j = 1; j <= 18; ++j) in.numbers[static_cast<size_t>(j)] = static_cast<uint8_t>(j);
  qv::ReportText sink;
  sink.Line(qv::WheelHeading(18, 6, 5));
  sink.Line("");
  qv::BuildWheel(in, sink, [] { return false; });
  return sink.text();
}

void BM_CheckWheel(benchmark::State& state) {
  const std::string report = EighteenNumberReport();
  size_t tickets = 0;
  for (auto _ : state) {
    const qv::WheelReportReading reading = qv::ReadWheelReport(report);
    const auto rows = qv::WheelCoverage(reading.tickets, 18, reading.picks);
    const std::string text = qv::WheelCheckReport(reading, rows, "wheel.lot");
    benchmark::DoNotOptimize(text.data());
    tickets = reading.tickets.size();
  }
  state.counters["tickets"] = static_cast<double>(tickets);
}

void BM_WheelCoverage(benchmark::State& state) {
  const qv::WheelReportReading reading = qv::ReadWheelReport(EighteenNumberReport());
  for (auto _ : state) {
    const auto rows = qv::WheelCoverage(reading.tickets, 18, reading.picks);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["tickets"] = static_cast<double>(reading.tickets.size());
}

}  // namespace

BENCHMARK(BM_CheckWheel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelCoverage)->Unit(benchmark::kMillisecond);
