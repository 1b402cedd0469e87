#pragma once
// The text of a results file: one drawing per line, the date, then each number after one
// space. The reader turns the bytes of a file into the drawings it holds; the writers give the
// lines the program puts into a file.

#include <cstdint>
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
// A results file up to this size is held whole while it is selected, so that a change keeps
// what the reader never reads (the bytes from a Ctrl-Z on, the ends of long lines). A larger
// one (a long tail after the Ctrl-Z) loads as any other but cannot be changed.
inline constexpr size_t kHeldResultsFileSize = size_t{16} << 20;

struct ResultsReading {
  int message = kReadOk;
  int lineCount = 0;            // lines read; on a format error, the lines before the bad one
  uint8_t picksPerDrawing = 0;  // numbers on every line
  uint8_t largestNumber = 0;    // the largest number read up to the end (or up to the error)
  // Drawings 1..lineCount (at most 201 are kept): dates cut to 8 characters and the numbers at
  // positions 1..picksPerDrawing, a 0 stored as 99. Only valid when message is kReadOk.
  DrawingStore drawings;
};

// The reading of one line: the date and the numbers; false on a format error.
struct ResultsLine {
  std::string date;                                  // the first 8 characters of the date
  std::array<uint8_t, kMaxPositions + 1> numbers{};  // positions 1..count, a 0 stored as 99
  int count = 0;
  uint8_t largest = 0;  // the largest stored number before any 0 became 99
};
bool ReadResultsLine(std::string_view line, ResultsLine& out);

// Reads a results file as it comes, piece by piece. A line ends with CR, CR LF or LF; a Ctrl-Z
// ends the file. The first line fixes the count of numbers; a line that differs, a number that
// is not a whole number, or more than 10 numbers on a line is a format error; a 201st line is
// too large. The reading ends at the Ctrl-Z, at the first format error, or where a 201st line
// begins: nothing after that is looked at, so a file of any size costs only what it holds up
// to there (and the rest of a long line is passed over, a run of zeros in one step).
class ResultsReader {
 public:
  // Takes the next bytes of the file; false once the reading has ended.
  bool Take(std::string_view bytes);
  // Takes a run of zero bytes (a hole of a sparse file); false once the reading has ended.
  bool TakeZeros(uint64_t count);
  // The reading, with the end of the file where the reader stands.
  ResultsReading Finish();

 private:
  // A character that is no line end begins a line when none is open; false for a 201st line.
  bool OpenLine();
  void EndLine();

  ResultsReading reading_;
  ResultsLine line_;
  std::string kept_;  // the first 255 characters of the open line
  bool lineOpen_ = false;
  bool afterCr_ = false;  // a line feed right after a carriage return belongs to its line end
  bool ended_ = false;
};

// Reads the whole content of a results file (see ResultsReader).
ResultsReading ReadResultsText(std::string_view text);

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
