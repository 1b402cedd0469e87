#pragma once
// Turning a published draw history into a results file. Lottery operators publish their past
// drawings as comma, semicolon or tab separated text (or columns separated by blanks), often
// newest first, with a header row, dates in one of several forms, the numbers in columns of
// their own or together in one column, and extra columns such as a bonus ball or the jackpot.
// The import finds the separator, the header, the date column and the number columns by
// itself, and gives the text of a results file the program reads: oldest drawing first, the
// most recent 200 drawings, dates as month/day/two-digit year.
//
// Screen-free and file-free: text in, the results-file text, a summary and the refused lines
// out.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The order of day and month in dates that end with the year (3/5/2026, 19.12.2026).
enum class DateOrder { Guess, MonthDayYear, DayMonthYear };

struct ImportOptions {
  int numbers = 0;      // the first this many numbers after the date; 0: every number column
  int firstColumn = 0;  // the number columns, 1-based; 0: found from the source
  int lastColumn = 0;
  DateOrder dateOrder = DateOrder::Guess;
  int zeroAs = -1;  // what every 0 is written as; -1: 10 in a digit game, else 0 stays
};

// Lines of a source longer than this are refused: no draw history has rows that long.
inline constexpr size_t kImportMaxLineLength = 10000;
// The refused lines listed by line number; the others are only counted.
inline constexpr size_t kImportListedRefusals = 20;

struct ImportRefusal {
  int line = 0;  // 1-based line of the source
  std::string reason;
};

struct ImportResult {
  // Set when the source cannot be imported as a whole; nothing is then to be written.
  std::string error;

  std::string description;  // how the source was read: separator, header, date and number columns
  std::string text;         // the results file, CR LF line ends
  int drawingCount = 0;     // drawings in text
  int picks = 0;            // numbers per drawing
  int largest = 0;
  std::string firstDate, lastDate;      // as written
  int leftOut = 0;                      // older drawings beyond the 200 kept
  bool digitGame = false;               // every number 0..9 and a 0 among them
  int zeroAs = 0;                       // what the zeros were written as (0: left as they are)
  int zeroCount = 0;                    // zeros written as zeroAs
  std::vector<ImportRefusal> refusals;  // the first kImportListedRefusals refused lines
  int refusedCount = 0;                 // every refused line

  bool ok() const { return error.empty(); }
};

// Reads a whole source. Blank lines are passed over; a line that cannot be a drawing of the
// source is refused and listed. The result has an error when the source is not text, holds no
// drawing, reads both ways as month/day and day/month without a date order given, mixes
// separators, has more than 10 numbers a drawing, or when every line is refused.
ImportResult ImportDrawings(std::string_view source, const ImportOptions& options);

// The one-line summary of a written import, naming the file it went to.
std::string ImportSummary(const ImportResult& result, std::string_view fileName);

// "MDY", "m/d/y", "mm/dd/yyyy" and the like; Guess for a text that names no order.
DateOrder ParseDateOrder(std::string_view text);

}  // namespace qv
