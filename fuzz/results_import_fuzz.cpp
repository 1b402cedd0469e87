// Any bytes as a draw history: the import ends with a message or with results files (the
// drawings, and with --bonus the second pool) the program reads back as they were written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "results/results_format.h"
#include "results/results_import.h"

namespace {

bool ReadsBack(const qv::ImportedFile& file) {
  const qv::ResultsReading reading = qv::ReadResultsText(file.text);
  return reading.message == qv::kReadOk && reading.lineCount == file.drawingCount &&
         file.drawingCount <= qv::kMaxDrawings && reading.picksPerDrawing == file.picks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes, when there are, choose the options.
  qv::ImportOptions options;
  if (size >= 2) {
    const uint8_t choice = data[0], more = data[1];
    if (choice & 1) options.numbers = 1 + (choice >> 4) % 10;
    if (choice & 2)
      options.dateOrder = (choice & 4) ? qv::DateOrder::DayMonthYear : qv::DateOrder::MonthDayYear;
    if (choice & 8) options.zeroAs = choice >> 4;
    options.splitDigits = (more & 1) != 0;
    options.bonus = (more & 2) != 0;
    options.strict = (more & 4) != 0;
    if (more & 8) options.keep = 1 + (more >> 4) * 13;
    options.today = (more & 16) ? 20261224 : 0;
    data += 2;
    size -= 2;
  }
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const qv::ImportResult r = qv::ImportDrawings(source, options);
  if (!r.ok()) {
    if (!r.file.text.empty() || !r.bonus.text.empty()) std::abort();
    return 0;
  }
  if (!ReadsBack(r.file) || r.file.drawingCount > options.keep) std::abort();
  if (options.strict && r.refusedCount > 0) std::abort();
  if (!options.bonus && !r.bonus.text.empty()) std::abort();
  if (r.bonus.drawingCount > 0 &&
      (!ReadsBack(r.bonus) || r.bonus.drawingCount + r.bonusMissing != r.file.drawingCount))
    std::abort();
  return 0;
}
