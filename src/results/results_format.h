#pragma once
// The text of a results file: one drawing per line, the date, then each number after one
// space. The reader turns the bytes of a file into the drawings it holds; the writers give the
// lines the program puts into a file.

#include <string>
#include <string_view>

#include "analysis/analysis_state.h"
#include "results/drawing_store.h"

namespace qv {

// Messages a reading can end with.
inline constexpr int kReadOk = 0;
inline constexpr int kReadFormatError = 1;  // "Error in reading file !"
inline constexpr int kReadTooLarge = 7;     // "File to large! Up to 200 drawings allowed in this version!"

// At most this many characters of a line are kept; the rest of the line is skipped.
inline constexpr size_t kMaxLineLength = 255;
// No results file is larger than 200 of the longest lines kept, with their line ends, and one
// 128-byte block: a larger one is too large without being read further.
inline constexpr size_t kMaxResultsFileSize = kMaxDrawings * (kMaxLineLength + 2) + 128;

struct ResultsReading {
  int message = kReadOk;
  int lineCount = 0;            // lines read; on a format error, the lines before the bad one
  uint8_t picksPerDrawing = 0;  // numbers on every line
  uint8_t largestNumber = 0;    // the largest number read up to the end (or up to the error)
  // Drawings 1..lineCount (at most 201 are kept): dates cut to 8 characters and the numbers at
  // positions 1..picksPerDrawing, a 0 stored as 99. Only valid when message is kReadOk.
  DrawingStore drawings;
};

// Reads the whole content of a results file. A line ends with CR, CR LF or LF; a Ctrl-Z ends
// the file. The first line fixes the count of numbers; a line that differs, a number that is
// not a whole number, or more than 10 numbers on a line is a format error; more than 200 lines
// (with no format error) is too large.
ResultsReading ReadResultsText(std::string_view text);

// The reading of one line: the date and the numbers; false on a format error.
struct ResultsLine {
  std::string date;                                  // the first 8 characters of the date
  std::array<uint8_t, kMaxPositions + 1> numbers{};  // positions 1..count, a 0 stored as 99
  int count = 0;
  uint8_t largest = 0;  // the largest stored number before any 0 became 99
};
bool ReadResultsLine(std::string_view line, ResultsLine& out);

// The line SaveResultsFile writes for drawing i: no trailing space.
std::string DrawingLine(const DrawingStore& store, int drawing);
// The whole file for drawings 1..drawingCount.
std::string ResultsFileText(const DrawingStore& store);
// The line a new drawing is appended with: every number followed by one space.
std::string AppendedDrawingLine(const DrawingStore& store, int drawing);
// What a file holds from its first Ctrl-Z on: the part the reader never reads.
std::string_view UnreadTail(std::string_view text);
// The whole file for drawings 1..drawingCount written over a file that held `existing`: the
// bytes from its Ctrl-Z on stay after the drawings as they were.
std::string RewrittenText(const DrawingStore& store, std::string_view existing);
// The content of a file after a line is added to it where the reader ends: before a Ctrl-Z,
// with what follows the Ctrl-Z kept after the new line (a Ctrl-Z that is only an end-of-file
// mark is overwritten, as appending to a text file does), and a last line without its line end
// gets one first so the new line stays a line of its own.
std::string AppendedText(std::string_view existing, std::string_view line);

// Whether some drawing before the last holds one number at two positions: a load's test of a
// game that repeats numbers (digit and card games).
bool RepeatsInDrawings(const DrawingStore& store);

// A successful reading put into the store as a load puts it (drawings, repeats, the target slot
// "NextTime"), the predicted drawing set to the next one and the amount of numbers brought into
// range; the screens' load and the companion commands both put a reading so.
void PutReadingInStore(const ResultsReading& reading, DrawingStore& store, AnalysisOptions& options);

}  // namespace qv
