// Any bytes as a wheel report: the reader ends with a message or with tickets whose coverage
// table is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wheel/wheel_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::WheelReportReading r = qv::ReadWheelReport(text);
  if (!r.ok()) return 0;
  const int numberCount = static_cast<int>(r.numbers.size());
  if (numberCount > qv::kWheelMaxNumbers || r.tickets.empty()) std::abort();
  const auto rows = qv::WheelCoverage(r.tickets, numberCount, r.picks);
  for (const qv::WheelCoverageRow& row : rows) {
    if (row.atLeast[0] != row.cases || row.guaranteed > row.drawn) std::abort();
    for (int k = 1; k <= row.drawn; ++k)
      if (row.atLeast[static_cast<size_t>(k)] > row.atLeast[static_cast<size_t>(k - 1)]) std::abort();
  }
  if (qv::WheelCheckReport(r, rows, "wheel.lot").empty()) std::abort();
  return 0;
}
