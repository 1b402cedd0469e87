// Any bytes as a draw history: the import ends with a message or with a results file the
// program reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "results/results_format.h"
#include "results/results_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte, when there is one, chooses the options.
  qv::ImportOptions options;
  if (size > 0) {
    const uint8_t choice = data[0];
    if (choice & 1) options.numbers = 1 + (choice >> 4) % 10;
    if (choice & 2)
      options.dateOrder = (choice & 4) ? qv::DateOrder::DayMonthYear : qv::DateOrder::MonthDayYear;
    if (choice & 8) options.zeroAs = choice >> 4;
    ++data;
    --size;
  }
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const qv::ImportResult r = qv::ImportDrawings(source, options);
  if (!r.ok()) {
    if (!r.text.empty()) std::abort();
    return 0;
  }
  const qv::ResultsReading reading = qv::ReadResultsText(r.text);
  if (reading.message != qv::kReadOk || reading.lineCount != r.drawingCount ||
      r.drawingCount > qv::kMaxDrawings || reading.picksPerDrawing != r.picks)
    std::abort();
  return 0;
}
