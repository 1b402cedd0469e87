#include "results/results_format.h"

#include <algorithm>
#include <optional>

#include "core/text_value.h"

namespace qv {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kDateLength = 8;

}  // namespace

bool ReadResultsLine(std::string_view line, ResultsLine& out) {
  out = ResultsLine{};
  const int length = static_cast<int>(line.size());
  // Positions below are counted from 1, as the format describes them: p is the last character
  // read so far. The date ends before the first blank at position 2 or later.
  const size_t blank = line.find(' ', 1);
  int p = blank == std::string_view::npos ? length : static_cast<int>(blank);
  out.date = std::string(line.substr(0, std::min<size_t>(static_cast<size_t>(p), kDateLength)));
  int k = 1;
  while (p < length - 1) {
    p += 2;  // the character at p - 1 is the separator
    std::string_view text;
    if (p == length || line[static_cast<size_t>(p)] == ' ') {
      text = line.substr(static_cast<size_t>(p - 1), 1);
    } else {
      text = line.substr(static_cast<size_t>(p - 1), 2);
      ++p;
    }
    // A number of one or two characters; its low 8 bits are kept.
    const std::optional<int> number = NumberFromText(text);
    if (k > kMaxPositions || !number) return false;
    const auto value = static_cast<uint8_t>(*number);
    out.largest = std::max(out.largest, value);
    out.numbers[static_cast<size_t>(k)] = value == 0 ? 99 : value;
    ++k;
  }
  out.count = k - 1;
  return true;
}

bool ResultsReader::OpenLine() {
  if (lineOpen_) return true;
  if (reading_.lineCount == kMaxDrawings) {
    // A 201st line: too large, whatever it holds and whatever follows.
    reading_.message = kReadTooLarge;
    ended_ = true;
    return false;
  }
  lineOpen_ = true;
  return true;
}

void ResultsReader::EndLine() {
  ResultsReading& r = reading_;
  const int drawing = ++r.lineCount;
  const bool readable = ReadResultsLine(kept_, line_);
  // The numbers of a bad line read before the fault still count for the largest number.
  r.largestNumber = std::max(r.largestNumber, line_.largest);
  lineOpen_ = false;
  kept_.clear();
  if (!readable || (drawing > 1 && line_.count != r.picksPerDrawing)) {
    r.message = kReadFormatError;
    --r.lineCount;
    ended_ = true;
    return;
  }
  if (drawing == 1) r.picksPerDrawing = static_cast<uint8_t>(line_.count);
  r.drawings.dates[static_cast<size_t>(drawing)] = line_.date;
  for (int k = 1; k <= line_.count; ++k)
    r.drawings.numbers[static_cast<size_t>(k)][static_cast<size_t>(drawing)] =
        line_.numbers[static_cast<size_t>(k)];
}

bool ResultsReader::Take(std::string_view bytes) {
  static constexpr std::string_view kEnds("\r\n\x1a", 3);
  size_t i = 0;
  while (i < bytes.size() && !ended_) {
    const char c = bytes[i];
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') {
        ++i;
        continue;
      }
    }
    if (c == kCtrlZ) {
      ended_ = true;
      break;
    }
    if (c == '\r' || c == '\n') {
      if (!OpenLine()) break;
      EndLine();
      afterCr_ = c == '\r';
      ++i;
      continue;
    }
    if (!OpenLine()) break;
    // The characters up to the line end: the first 255 are kept, the rest passed over.
    size_t end = bytes.find_first_of(kEnds, i);
    if (end == std::string_view::npos) end = bytes.size();
    const size_t room = kMaxLineLength - std::min(kept_.size(), kMaxLineLength);
    kept_.append(bytes.substr(i, std::min(room, end - i)));
    i = end;
  }
  return !ended_;
}

bool ResultsReader::TakeZeros(uint64_t count) {
  if (ended_ || count == 0) return !ended_;
  afterCr_ = false;
  if (!OpenLine()) return false;
  const size_t room = kMaxLineLength - std::min(kept_.size(), kMaxLineLength);
  kept_.append(static_cast<size_t>(std::min<uint64_t>(room, count)), '\0');
  return true;
}

ResultsReading ResultsReader::Finish() {
  // The last line needs no line end; a Ctrl-Z ends it too.
  if (lineOpen_ && reading_.message == kReadOk) EndLine();
  ended_ = true;
  return reading_;
}

ResultsReading ReadResultsText(std::string_view text) {
  ResultsReader reader;
  reader.Take(text);
  return reader.Finish();
}

// A stored number as the file writes it. A byte of 128 or more can only come from a number
// typed with a minus sign ("-5" stores 251), so it is written in that form again and reads back
// as the same byte; three digits would no longer fit the file's two-character numbers.
std::string NumberText(uint8_t number) {
  return std::to_string(number >= 128 ? static_cast<int>(static_cast<int8_t>(number)) : number);
}

std::string DrawingLine(const DrawingStore& store, int drawing) {
  std::string line = store.dates[static_cast<size_t>(drawing)];
  for (int k = 1; k <= store.picksPerDrawing; ++k)
    line += ' ' + NumberText(store.numbers[static_cast<size_t>(k)][static_cast<size_t>(drawing)]);
  return line + "\r\n";
}

std::string ResultsFileText(const DrawingStore& store) {
  std::string text;
  for (int i = 1; i <= store.drawingCount; ++i) text += DrawingLine(store, i);
  return text;
}

std::string AppendedDrawingLine(const DrawingStore& store, int drawing) {
  std::string line = store.dates[static_cast<size_t>(drawing)] + ' ';
  for (int k = 1; k <= store.picksPerDrawing; ++k)
    line += NumberText(store.numbers[static_cast<size_t>(k)][static_cast<size_t>(drawing)]) + ' ';
  return line + "\r\n";
}

std::string_view UnreadTail(std::string_view text) {
  const size_t eof = text.find(kCtrlZ);
  return eof == std::string_view::npos ? std::string_view{} : text.substr(eof);
}

std::string RewrittenText(const DrawingStore& store, std::string_view existing) {
  return ResultsFileText(store) + std::string(UnreadTail(existing));
}

std::string AppendedText(std::string_view existing, std::string_view line) {
  std::string_view tail = UnreadTail(existing);
  std::string text(existing.substr(0, existing.size() - tail.size()));
  // A mere end-of-file mark is overwritten, as appending to a text file does.
  if (tail.find_first_not_of(kCtrlZ) == std::string_view::npos) tail = {};
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') text += "\r\n";
  return text + std::string(line) + std::string(tail);
}

bool RepeatsInDrawings(const DrawingStore& s) {
  for (int i = 1; i <= s.drawingCount - 1; ++i)
    for (int a = 1; a <= s.picksPerDrawing; ++a)
      for (int b = a + 1; b <= s.picksPerDrawing; ++b)
        if (s.numbers[static_cast<size_t>(a)][static_cast<size_t>(i)] ==
            s.numbers[static_cast<size_t>(b)][static_cast<size_t>(i)])
          return true;
  return false;
}

void PutReadingInStore(const ResultsReading& r, DrawingStore& s, AnalysisOptions& options) {
  s.largestNumber = r.largestNumber;
  s.drawingCount = static_cast<int16_t>(r.lineCount);
  s.picksPerDrawing = r.picksPerDrawing;
  for (size_t i = 1; i <= static_cast<size_t>(s.drawingCount); ++i) {
    s.dates[i] = r.drawings.dates[i];
    for (size_t k = 1; k <= s.picksPerDrawing; ++k) s.numbers[k][i] = r.drawings.numbers[k][i];
  }
  options.predictTarget = static_cast<int16_t>(s.drawingCount + 1);
  s.repeatsInDrawings = RepeatsInDrawings(s);
  s.dates[static_cast<size_t>(s.drawingCount + 1)] = "NextTime";

  options.amountOfNumbers = static_cast<uint8_t>(
      AmountOfNumbersInRange(options.amountOfNumbers, s.picksPerDrawing, s.largestNumber));
}

}  // namespace qv
