// Any bytes as a wheel report or a printed copy of wheels: the reader ends with a message or
// with tickets whose coverage table is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wheel/wheel_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte, when there is one, chooses the wheel of a printed copy (0: the last).
  int index = 0;
  if (size > 0) {
    index = data[0] % 4;
    ++data;
    --size;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::WheelReportReading r = qv::ReadWheelReport(text, index);
  if (!r.ok()) return 0;
  // The check is over the distinct numbers of the tickets, or over the heading's count when
  // those are no more than a ticket holds.
  const int numberCount = r.checkedCount;
  const int distinct = static_cast<int>(r.numbers.size());
  if (numberCount > qv::kWheelMaxNumbers || numberCount > r.numberCount || numberCount <= r.picks ||
      distinct > numberCount || (distinct != numberCount && numberCount != r.numberCount) ||
      r.tickets.empty() || r.wheelIndex < 1 || r.wheelIndex > r.wheelCount ||
      (index > 0 && r.wheelIndex != index))
    std::abort();
  const auto rows = qv::WheelCoverage(r.tickets, numberCount, r.picks);
  for (const qv::WheelCoverageRow& row : rows) {
    if (row.atLeast[0] != row.cases || row.guaranteed > row.drawn) std::abort();
    for (int k = 1; k <= row.drawn; ++k)
      if (row.atLeast[static_cast<size_t>(k)] > row.atLeast[static_cast<size_t>(k - 1)]) std::abort();
  }
  if (qv::WheelCheckReport(r, rows, "wheel.lot").empty()) std::abort();
  return 0;
}
