// Any bytes as a results file: the reader ends with a message, never outside the store, and a
// file it accepts reads back as the same drawings once the program has written it again,
// whole or with a drawing appended.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "results/results_format.h"

namespace {

using qv::ResultsReading;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameDrawings(const ResultsReading& a, const ResultsReading& b, int count) {
  if (a.picksPerDrawing != b.picksPerDrawing) return false;
  for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
    if (a.drawings.dates[i] != b.drawings.dates[i]) return false;
    for (size_t k = 1; k <= a.picksPerDrawing; ++k)
      if (a.drawings.numbers[k][i] != b.drawings.numbers[k][i]) return false;
  }
  return true;
}

qv::DrawingStore StoreOf(const ResultsReading& r) {
  qv::DrawingStore s = r.drawings;
  s.drawingCount = static_cast<int16_t>(r.lineCount);
  s.picksPerDrawing = r.picksPerDrawing;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ResultsReading r = qv::ReadResultsText(text);
  Check(r.message == qv::kReadOk || r.message == qv::kReadFormatError || r.message == qv::kReadTooLarge);
  if (r.message != qv::kReadOk) return 0;
  Check(r.lineCount <= qv::kMaxDrawings && r.picksPerDrawing <= qv::kMaxPositions);
  for (size_t i = 1; i <= static_cast<size_t>(r.lineCount); ++i) {
    Check(r.drawings.dates[i].size() <= 8);
    for (size_t k = 1; k <= r.picksPerDrawing; ++k) Check(r.drawings.numbers[k][i] != 0);
  }

  qv::DrawingStore store = StoreOf(r);
  const ResultsReading saved = qv::ReadResultsText(qv::ResultsFileText(store));
  Check(saved.message == qv::kReadOk && saved.lineCount == r.lineCount);
  Check(r.lineCount == 0 || SameDrawings(saved, r, r.lineCount));

  // A Ctrl-Z before the last 128-byte block hides whatever is appended behind it, as appending
  // to such a text file always has; those files are left out of the appending check.
  const size_t lastBlock = size == 0 ? 0 : (size - 1) / 128 * 128;
  if (r.lineCount < qv::kMaxDrawings && text.substr(0, lastBlock).find('\x1a') == std::string_view::npos) {
    const int added = r.lineCount + 1;
    const size_t slot = static_cast<size_t>(added);
    store.dates[slot] = "NEW";
    for (size_t k = 1; k <= store.picksPerDrawing; ++k) store.numbers[k][slot] = static_cast<uint8_t>(k);
    const ResultsReading appended =
        qv::ReadResultsText(qv::AppendedText(text, qv::AppendedDrawingLine(store, added)));
    Check(appended.message == qv::kReadOk && appended.lineCount == added);
    Check(SameDrawings(appended, r, r.lineCount));
    Check(appended.drawings.dates[slot] == "NEW");
    for (size_t k = 1; k <= store.picksPerDrawing; ++k) Check(appended.drawings.numbers[k][slot] == k);
  }
  return 0;
}
