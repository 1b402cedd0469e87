#pragma once
// The import's passes over one source, shared by its two halves: reading the text, its lines,
// the date column and the drawings (results_import.cpp), and finding what each column after
// the date holds (import_columns.cpp). Used by them alone.

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "results/import_cells.h"
#include "results/import_dates.h"
#include "results/import_header_words.h"
#include "results/import_text.h"
#include "results/results_import.h"

namespace qv::imports {

struct SourceLine {
  int number = 0;  // 1-based
  std::string_view text;
};

struct Row {
  int line = 0;
  Date date;
  int order = 0;          // among the drawings of its line held in columns of their own: 0 first drawn
  size_t lastColumn = 0;  // the column the drawing's last number came from
  std::vector<int> numbers;
  std::vector<int> bonus;  // the second pool's numbers, when asked for and readable
};

// The import reads the source in passes, one for each thing it finds out, and keeps no more
// than where its lines are and the drawings it reads: a long source costs time, and memory for
// its drawings and its lines' places only.
class Importer {
 public:
  Importer(std::string_view source, const ImportOptions& options) : source_(source), options_(options) {}

  ImportResult Run();

 private:
  bool Fail(std::string message) {
    result_.error = std::move(message);
    return false;
  }

  // The refusals come in the order of the source's lines; the first are listed.
  void Refuse(int line, std::string reason) {
    ++refusedCount_;
    if (listed_.size() < kImportListedRefusals) listed_.push_back({line, std::move(reason)});
  }

  // Calls visit(line number, text, too long) for every line that is not blank, in order.
  template <class Visit>
  void ForEachLine(Visit visit) const {
    for (const SourceLine& line : lines_)
      visit(line.number, line.text, line.text.size() > kImportMaxLineLength);
  }

  // The same for the lines that can be drawings (not longer than the limit).
  template <class Visit>
  void ForEachUsableLine(Visit visit) const {
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (!tooLong) visit(number, line);
    });
  }

  bool PrepareText();

  // The lines that are not blank, found once for every pass.
  bool CountLines();

  // The separator found on the most lines (tab before semicolon before comma when as many);
  // blanks when none of them is on at least half of the lines.
  void ChooseSeparator();

  // The fields of a line split by the source's separator, in the reused buffer; at least the
  // first needed ones.
  const std::vector<std::string_view>& Fields(std::string_view line, size_t needed = kSearchedColumns) {
    SplitFields(line, separator_, fields_, needed);
    return fields_;
  }

  // The column that holds a date on the most lines. When other columns hold dates on nearly as
  // many lines (the deadline to claim a prize), the drawing's date is the one whose header
  // names the drawing, else the first whose header names no deadline; the others are left out.
  bool FindDateColumn();

  bool IsOtherDate(size_t c) const {
    return std::find(otherDateColumns_.begin(), otherDateColumns_.end(), c) != otherDateColumns_.end();
  }

  // The most common form of the dates in the date column, and the order of day and month in
  // it: given, or the one that more of its dates read in alone.
  bool ChooseDateStyle();

  // The first line is a header when it names its columns instead of holding a date; what it
  // names each column is kept.
  bool FindHeader();

  bool IsHeader(int number) const { return header_ && number == firstLine_; }

  // A header's name as a message shows it, without the quotes.
  static std::string Shown(std::string_view name) {
    const std::string quoted = Quoted(name);
    return quoted.substr(1, quoted.size() - 2);
  }

  std::string ColumnName(size_t c) const;

  HeaderKind KindOf(size_t c) const {
    return c < headerNames_.size() ? KindOfHeader(headerNames_[c]) : HeaderKind::Number;
  }

  // How the columns after the date read on the dated lines, and how many lines are dated. The
  // columns whose header names a number of the drawing or a second pool are counted at once,
  // as every column of a source without a header or read with --numbers N; the others (the
  // prizes and winners of every rank, a draw number) only if a rule asks about them, then all
  // of them in one more pass. Each pass splits a line only as far as the last column it counts.
  void CountColumns();
  void CountColumnsOf(const std::array<bool, kSearchedColumns>& which, bool countDated);

  // Column c counted: when it is not yet, every column not yet counted is. That pass splits the
  // lines into the shared fields' buffer, so the counts are not asked for inside another pass.
  void Counted(size_t c) {
    if (c < kSearchedColumns && !counted_[c]) {
      std::array<bool, kSearchedColumns> rest{};
      for (size_t k = 0; k < kSearchedColumns; ++k) rest[k] = !counted_[k];
      CountColumnsOf(rest, false);
    }
  }

  bool Mostly(const std::array<size_t, kSearchedColumns>& counts, size_t c) {
    Counted(c);
    return c < kSearchedColumns && counts[c] > 0 && counts[c] * 2 >= dated_;
  }

  // A column of amounts or counts (prizes, a jackpot, winners): more than half of its cells
  // that hold anything are such. It is never the drawing's numbers.
  bool IsAmount(size_t c) {
    Counted(c);
    return c < kSearchedColumns && amount_[c] > 0 && amount_[c] * 2 > filled_[c];
  }
  // Why a column of amounts is left out, with one of its cells.
  std::string AmountWhy(size_t c) const;

  // A column that holds several numbers on most lines, none of them an amount.
  bool Joined(size_t c) { return Mostly(numeric_, c) && Mostly(joined_, c) && !IsAmount(c); }

  // The number columns: given; with a count of numbers given, the first run of columns after
  // the date that hold nothing but numbers 0..99 on at least half of the dated lines; else the
  // same leaving out the columns whose header names no number of the drawing, and when one
  // column holds several numbers on those lines, that column alone.
  bool FindNumberColumns();

  // The run of two or more columns of one number each that a column of joined numbers may
  // repeat (the numbers of the drawing again, in rising order): when it does, the run is the
  // drawing and the joined column is left out.
  bool NumbersRepeated(size_t joined);

  // The columns of a second pool by their header that a column of joined numbers of a second
  // pool repeats (the stars again in rising order) are read once: the joined column is left out.
  void FindRepeatedPools();

  // Whether column j holds on every dated line the numbers of the columns cols (in any order);
  // when it does, it is noted as their repeat.
  bool NoteRepeat(size_t j, const std::vector<size_t>& cols);

  std::string_view HeaderName(size_t c) const {
    return c < headerNames_.size() ? std::string_view(headerNames_[c]) : std::string_view();
  }

  // Columns that each hold a whole drawing of the same game, their headers alike but for the
  // time of day or the draw ("Midday" and "Evening", "Pick 3 Day" and "Pick 3 Night", "Draw 1"
  // and "Draw 2"): each is a drawing of the line's date, held in the order drawn.
  void FindDrawingColumns();

  // A column of joined numbers whose numbers rise on every line but for the last one, and whose
  // last number stays within a much smaller range than the others reach (17 30 38 46 61 09: a
  // red ball of 1..26 after white balls of 1..69), holds a second pool as its last number.
  void FindPoolInLastNumber();

  // The columns after the date that hold numbers or that the header names as no number of
  // the drawing, and are not taken, each with why.
  void ListLeftOutColumns();

  // The second pool: the columns whose header names a bonus or a second pool, else the number
  // columns after a column of joined numbers.
  bool FindBonusColumns();

  // The date of a line's fields, or why it has none.
  std::optional<Date> ReadDate(const std::vector<std::string_view>& fields, std::string& reason) const;

  // The drawing in columns first..last of a line's fields, or why they hold none.
  std::optional<Row> ReadDrawing(const std::vector<std::string_view>& fields, size_t first, size_t last,
                                 std::string& reason);

  // The drawings of a line, or (false) why it holds none. Of columns that each hold a drawing,
  // an empty cell holds none (counted in empty); a cell that cannot be a drawing refuses the line.
  bool ReadLine(int number, std::string_view line, std::vector<Row>& rows, std::string& reason, int& empty);

  static bool ReadNumbers(const std::vector<std::string_view>& tokens, std::vector<int>& numbers,
                          std::string& reason);

  // The count of numbers a drawing has: the one asked for, or the most common one (the first
  // of the most common when several are as common); the same for the second pool.
  bool CountNumbers();

  // Whether a refused line reads as a drawing of the expected count with another separator.
  std::optional<char> OtherSeparator(std::string_view line) const;

  bool ReadRows();

  void Finish();

  // "Columns 2 (Midday) and 3 (Evening)"; without names, "columns 2 and 3".
  std::string ColumnList(const std::vector<size_t>& columns, bool named) const;

  std::string_view source_;
  const ImportOptions& options_;
  ImportResult result_;
  SourceText sourceText_;
  std::string_view text_;
  std::vector<SourceLine> lines_;  // the lines that are not blank
  size_t usableLines_ = 0;
  int firstLine_ = 0;
  std::vector<std::string_view> fields_, tokens_, bonusTokens_;  // buffers reused line after line
  size_t needed_ = kSearchedColumns;                             // the fields a drawing is read from
  char separator_ = kBlanks;
  size_t dateColumn_ = 0;
  std::vector<size_t> otherDateColumns_;  // columns of other dates, left out
  std::string_view dateChoice_;           // why the date column is the drawing's among them
  DateStyle style_;
  bool header_ = false;
  std::vector<std::string> headerNames_;
  size_t dated_ = 0;
  std::array<size_t, kSearchedColumns> numeric_{}, joined_{}, digits_{}, amount_{}, filled_{};
  std::array<bool, kSearchedColumns> counted_{};  // the columns whose counts above are made
  std::array<std::string, kSearchedColumns> amountExample_;
  size_t firstColumn_ = 0, lastColumn_ = 0;
  bool headerOverruled_ = false;        // the numbers are in a column whose header names something else
  std::vector<size_t> drawingColumns_;  // columns that each hold a drawing, in the order drawn
  int emptyDrawingCells_ = 0;
  std::map<size_t, std::string> repeats_;  // columns that hold the numbers of others again: which
  bool poolInLast_ = false;                // the last number of the joined numbers is a second pool
  bool bonusRead_ = false;                 // the second pool is read
  std::vector<size_t> bonusColumns_;
  size_t expected_ = 0, bonusExpected_ = 0;
  std::vector<Row> rows_;
  std::vector<ImportRefusal> listed_;
  int refusedCount_ = 0;
};

}  // namespace qv::imports
