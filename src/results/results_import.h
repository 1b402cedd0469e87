#pragma once
// Turning a published draw history into a results file. Lottery operators publish their past
// drawings as comma, semicolon or tab separated text (or columns separated by blanks), often
// newest first, with a header row, dates in one of several forms, the numbers in columns of
// their own or joined in one column ("18|30|40|48|52"), and extra columns such as a bonus
// ball, a multiplier or the jackpot. The import finds the separator, the header, the date
// column and the number columns by itself (the header's names leave out the columns that hold
// no number of the drawing), and gives the text of a results file the program reads: oldest
// drawing first, the most recent 200 drawings (or fewer), dates as month/day/two-digit year.
// A second pool drawn from another range (a red ball, lucky stars) can be given as a results
// file of its own.
//
// Screen-free and file-free: text in, the results-file texts, a summary and the refused lines
// out.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The order of day and month in dates that end with the year (3/5/2026, 19.12.2026).
enum class DateOrder { Guess, MonthDayYear, DayMonthYear };

struct ImportOptions {
  int numbers = 0;      // the first this many numbers after the date; 0: found from the source
  int firstColumn = 0;  // the number columns, 1-based; 0: found from the source
  int lastColumn = 0;
  DateOrder dateOrder = DateOrder::Guess;
  int zeroAs = -1;           // what every 0 is written as; -1: 10 in a digit game, else 0 stays
  bool splitDigits = false;  // a number of several digits is that many numbers of one digit
  bool bonus = false;        // also give the second pool as a file of its own
  int keep = 200;            // the most recent drawings kept, 1..200
  bool strict = false;       // any refused line refuses the whole source
  int today = 0;             // year * 10000 + month * 100 + day; 0: no date counts as future
};

// Lines of a source longer than this are refused: no draw history has rows that long.
inline constexpr size_t kImportMaxLineLength = 10000;
// The refused (and the repeated) lines listed by line number; the others are only counted.
inline constexpr size_t kImportListedRefusals = 20;

struct ImportRefusal {
  int line = 0;  // 1-based line of the source
  std::string reason;
};

// One results file the import gives.
struct ImportedFile {
  std::string text;      // the results file, CR LF line ends
  int drawingCount = 0;  // drawings in text
  int picks = 0;         // numbers per drawing
  int largest = 0;
  std::string firstDate, lastDate;  // as written
  bool digitGame = false;           // every number 0..9 and a 0 among them
  int zeroAs = 0;                   // what the zeros were written as (0: left as they are)
  int zeroCount = 0;                // zeros written as zeroAs
};

struct ImportResult {
  // Set when the source cannot be imported as a whole; nothing is then to be written.
  std::string error;

  std::string description;  // how the source was read: separator, header, date and number columns
  std::vector<std::string> leftOutColumns;  // "column 8 (Bonus Ball): its header names a bonus number"
  // What the import decided about the source's columns beyond what they are named, one
  // sentence each: "The last number of column 2 (Winning Numbers) is a second pool (1..26, ...)".
  std::vector<std::string> decisions;
  ImportedFile file;  // the drawings
  int leftOut = 0;    // older drawings beyond the ones kept
  int keep = 0;       // the most recent drawings kept at most

  ImportedFile bonus;            // the second pool, when asked for
  std::string bonusDescription;  // where the second pool was read: "column 3", "columns 7-8"
  int bonusMissing = 0;          // kept drawings the second pool's file leaves out (no such numbers)

  std::vector<ImportRefusal> refusals;  // the first kImportListedRefusals refused lines
  int refusedCount = 0;                 // every refused line
  std::vector<ImportRefusal> repeats;   // the first lines that repeat an earlier line's drawing
  int repeatedCount = 0;
  int sharedDates = 0;     // dates of the written file that hold more than one drawing
  int futureCount = 0;     // written drawings dated after today
  std::string futureLast;  // the latest of them, as written

  bool ok() const { return error.empty(); }
};

// Reads a whole source. Blank lines are passed over; a line that cannot be a drawing of the
// source is refused and listed; a line with the date and numbers of an earlier line is left
// out and listed. The result has an error when the source is not text, holds no drawing,
// reads both ways as month/day and day/month without a date order given, mixes separators,
// has more than 10 numbers a drawing, has no second pool when one is asked for, or when every
// line (with strict: any line) is refused.
ImportResult ImportDrawings(std::string_view source, const ImportOptions& options);

// The one-line summary of a written file, naming the file it went to.
std::string ImportSummary(const ImportedFile& file, std::string_view fileName);

// "MDY", "m/d/y", "mm/dd/yyyy" and the like; Guess for a text that names no order.
DateOrder ParseDateOrder(std::string_view text);

}  // namespace qv
