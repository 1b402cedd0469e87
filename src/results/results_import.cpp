#include "results/results_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <tuple>

#include "core/text_lines.h"
#include "results/drawing_store.h"
#include "results/import_cells.h"
#include "results/import_dates.h"
#include "results/import_header_words.h"
#include "results/import_numbers.h"
#include "results/import_text.h"
#include "results/results_format.h"

namespace qv {

namespace imports {
namespace {

constexpr std::array<char, 4> kSeparators{'\t', ';', ',', kBlanks};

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

// How the dates of one form read: only month first, only day first, and the first that reads
// both ways.
struct FormEvidence {
  size_t count = 0;
  size_t monthFirstOnly = 0;
  size_t dayFirstOnly = 0;
  std::string example;
  int exampleLine = 0;
};

// The drawings of rows (numbers or bonus numbers chosen by pick) as one results file. A digit
// game's 0 is written as 10 (the results file's 0 stands for no number drawn), or as zeroAs.
template <class Pick>
ImportedFile FileOf(const std::vector<const Row*>& rows, int zeroAs, Pick pick) {
  ImportedFile file;
  bool allDigits = true, anyZero = false;
  for (const Row* row : rows)
    for (int n : pick(*row)) {
      allDigits = allDigits && n <= 9;
      anyZero = anyZero || n == 0;
    }
  file.digitGame = allDigits && anyZero;
  file.zeroAs = zeroAs >= 0 ? zeroAs : (file.digitGame ? 10 : 0);

  DrawingStore store;
  store.drawingCount = static_cast<int16_t>(rows.size());
  store.picksPerDrawing = static_cast<uint8_t>(pick(*rows.front()).size());
  for (size_t i = 0; i < rows.size(); ++i) {
    store.dates[i + 1] = WrittenDate(rows[i]->date);
    const std::vector<int>& numbers = pick(*rows[i]);
    for (size_t k = 0; k < numbers.size(); ++k) {
      int n = numbers[k];
      if (n == 0 && file.zeroAs != 0) {
        n = file.zeroAs;
        ++file.zeroCount;
      }
      file.largest = std::max(file.largest, n);
      store.numbers[k + 1][i + 1] = static_cast<uint8_t>(n);
    }
  }
  file.text = ResultsFileText(store);
  file.drawingCount = store.drawingCount;
  file.picks = store.picksPerDrawing;
  file.firstDate = store.dates[1];
  file.lastDate = store.dates[rows.size()];
  return file;
}

// The import reads the source in passes, one for each thing it finds out, and keeps no more
// than where its lines are and the drawings it reads: a long source costs time, and memory for
// its drawings and its lines' places only.
class Importer {
 public:
  Importer(std::string_view source, const ImportOptions& options) : source_(source), options_(options) {}

  ImportResult Run() {
    if (PrepareText() && CountLines()) {
      ChooseSeparator();
      if (FindDateColumn() && ChooseDateStyle() && FindHeader() && FindNumberColumns() &&
          FindBonusColumns() && CountNumbers() && ReadRows())
        Finish();
    }
    result_.refusedCount = refusedCount_;
    result_.refusals = std::move(listed_);
    return std::move(result_);
  }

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

  bool PrepareText() {
    ReadSourceText(source_, sourceText_);
    if (!sourceText_.error.empty()) return Fail(sourceText_.error);
    text_ = sourceText_.text;
    return true;
  }

  // The lines that are not blank, found once for every pass.
  bool CountLines() {
    size_t pos = 0;
    int number = 0;
    while (pos < text_.size()) {
      const std::string_view line = TakeLine(text_, pos);
      ++number;
      if (!IsBlankLine(line)) lines_.push_back({number, line});
    }
    ForEachLine([&](int number, std::string_view, bool tooLong) {
      if (tooLong) return;
      ++usableLines_;
      if (firstLine_ == 0) firstLine_ = number;
    });
    if (lines_.empty()) return Fail("is empty");
    if (usableLines_ == 0) return Fail("holds no line that can be a drawing");
    return true;
  }

  // The separator found on the most lines (tab before semicolon before comma when as many);
  // blanks when none of them is on at least half of the lines.
  void ChooseSeparator() {
    std::array<size_t, kSeparators.size()> found{};
    ForEachUsableLine([&](int, std::string_view line) {
      for (size_t s = 0; s < kSeparators.size(); ++s)
        if (kSeparators[s] != kBlanks && HasSeparator(line, kSeparators[s])) ++found[s];
    });
    const size_t best = static_cast<size_t>(std::max_element(found.begin(), found.end()) - found.begin());
    separator_ = found[best] * 2 >= usableLines_ && found[best] > 0 ? kSeparators[best] : kBlanks;
  }

  // The fields of a line split by the source's separator, in the reused buffer; at least the
  // first needed ones.
  const std::vector<std::string_view>& Fields(std::string_view line, size_t needed = kSearchedColumns) {
    SplitFields(line, separator_, fields_, needed);
    return fields_;
  }

  // The column that holds a date on the most lines. When other columns hold dates on nearly as
  // many lines (the deadline to claim a prize), the drawing's date is the one whose header
  // names the drawing, else the first whose header names no deadline; the others are left out.
  bool FindDateColumn() {
    std::array<size_t, kSearchedColumns> dated{};
    std::vector<std::string> firstCells;
    ForEachUsableLine([&](int number, std::string_view line) {
      const auto& fields = Fields(line);
      if (number == firstLine_) firstCells.assign(fields.begin(), fields.end());
      for (size_t c = 0; c < fields.size(); ++c)
        if (ReadableDate(fields[c])) ++dated[c];
    });
    const auto best = std::max_element(dated.begin(), dated.end());
    if (*best == 0) {
      if (usableLines_ == 1) return Fail("holds only a header row and no drawings");
      return Fail("holds no dates (such as 2026-12-19, 12/19/2026, 19.12.2026 or 19-Dec-2026)");
    }
    dateColumn_ = static_cast<size_t>(best - dated.begin());
    std::vector<size_t> dates;
    for (size_t c = 0; c < kSearchedColumns; ++c)
      if (dated[c] > 0 && dated[c] * 10 >= *best * 9) dates.push_back(c);
    if (dates.size() < 2) return true;
    auto header = [&](size_t c) { return c < firstCells.size() ? std::string_view(firstCells[c]) : ""; };
    auto deadline = [&](size_t c) { return KindOfHeader(header(c)) == HeaderKind::Deadline; };
    const auto named = std::find_if(dates.begin(), dates.end(),
                                    [&](size_t c) { return !deadline(c) && NamesDrawingDate(header(c)); });
    if (named != dates.end()) {
      dateColumn_ = *named;
      dateChoice_ = "whose header names the drawing";
    } else if (deadline(dateColumn_)) {
      const auto other = std::find_if(dates.begin(), dates.end(), [&](size_t c) { return !deadline(c); });
      if (other != dates.end()) dateColumn_ = *other;
      dateChoice_ = "whose header names no deadline";
    } else {
      dateChoice_ = "the first with the most dates";
    }
    for (size_t c : dates)
      if (c != dateColumn_) otherDateColumns_.push_back(c);
    return true;
  }

  bool IsOtherDate(size_t c) const {
    return std::find(otherDateColumns_.begin(), otherDateColumns_.end(), c) != otherDateColumns_.end();
  }

  // The most common form of the dates in the date column, and the order of day and month in
  // it: given, or the one that more of its dates read in alone.
  bool ChooseDateStyle() {
    std::map<std::pair<int, char>, FormEvidence> forms;
    ForEachUsableLine([&](int number, std::string_view line) {
      const auto& fields = Fields(line, dateColumn_ + 1);
      if (dateColumn_ >= fields.size()) return;
      const auto parts = ParseDate(fields[dateColumn_]);
      if (!parts) return;
      const bool monthFirst = DateIn(*parts, DateOrder::MonthDayYear).has_value();
      const bool dayFirst = DateIn(*parts, DateOrder::DayMonthYear).has_value();
      if (!monthFirst && !dayFirst) return;
      FormEvidence& e = forms[{static_cast<int>(parts->form), parts->separator}];
      ++e.count;
      if (monthFirst && !dayFirst) ++e.monthFirstOnly;
      if (dayFirst && !monthFirst) ++e.dayFirstOnly;
      if (monthFirst && dayFirst && e.example.empty()) {
        e.example = NumericDateWord(Trim(fields[dateColumn_]));
        e.exampleLine = number;
      }
    });
    const auto form = std::max_element(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
      return a.second.count < b.second.count;
    });
    style_.form = static_cast<DateForm>(form->first.first);
    style_.separator = form->first.second;
    if (style_.form != DateForm::YearLast) return true;
    if (options_.dateOrder != DateOrder::Guess) {
      style_.order = options_.dateOrder;
      return true;
    }
    const FormEvidence& e = form->second;
    const std::string sep(1, style_.separator);
    if (e.monthFirstOnly == e.dayFirstOnly && e.example.empty())
      return Fail("has as many dates that read only as month" + sep + "day as dates that read only as day" +
                  sep + "month; say which with --date-format MDY or --date-format DMY");
    if (e.monthFirstOnly == e.dayFirstOnly)
      return Fail("has dates that read both as month" + sep + "day and as day" + sep + "month (such as " +
                  e.example + " on line " + std::to_string(e.exampleLine) +
                  "); say which with --date-format MDY or --date-format DMY");
    style_.order = e.monthFirstOnly > e.dayFirstOnly ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
    return true;
  }

  // The first line is a header when it names its columns instead of holding a date; what it
  // names each column is kept.
  bool FindHeader() {
    bool first = true;
    ForEachUsableLine([&](int, std::string_view line) {
      if (!first) return;
      first = false;
      const auto& fields = Fields(line);
      const bool dated = dateColumn_ < fields.size() && style_.Read(fields[dateColumn_]);
      header_ = !dated && std::any_of(line.begin(), line.end(), IsLetter);
      if (header_) headerNames_.assign(fields.begin(), fields.end());
    });
    if (header_ && usableLines_ == 1) return Fail("holds only a header row and no drawings");
    for (size_t c : otherDateColumns_) {
      const HeaderKind kind = KindOf(c);
      result_.leftOutColumns.push_back(
          ColumnName(c) + ": it holds other dates" +
          (kind == HeaderKind::Number ? "" : " (its header names " + std::string(KindName(kind)) + ")") +
          "; the drawings' dates are those of " + ColumnName(dateColumn_) + ", " + std::string(dateChoice_));
    }
    return true;
  }

  bool IsHeader(int number) const { return header_ && number == firstLine_; }

  // A header's name as a message shows it, without the quotes.
  static std::string Shown(std::string_view name) {
    const std::string quoted = Quoted(name);
    return quoted.substr(1, quoted.size() - 2);
  }

  std::string ColumnName(size_t c) const {
    std::string name = "column " + std::to_string(c + 1);
    if (c < headerNames_.size() && !headerNames_[c].empty()) name += " (" + Shown(headerNames_[c]) + ")";
    return name;
  }

  HeaderKind KindOf(size_t c) const {
    return c < headerNames_.size() ? KindOfHeader(headerNames_[c]) : HeaderKind::Number;
  }

  // How the columns after the date read on the dated lines.
  void CountColumns() {
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      const auto& fields = Fields(line);
      if (dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
      ++dated_;
      for (size_t c = dateColumn_ + 1; c < fields.size(); ++c) {
        if (IsOtherDate(c)) continue;
        if (!Trim(fields[c]).empty()) ++filled_[c];
        if (AmountLike(fields[c], options_.splitDigits) && amount_[c]++ == 0)
          amountExample_[c] = Trim(fields[c]);
        const size_t n = NumbersIn(fields[c], options_.splitDigits);
        if (n > 0) ++numeric_[c];
        if (n > 1) ++joined_[c];
        if (DigitsNumber(fields[c])) ++digits_[c];
      }
    });
  }
  bool Mostly(const std::array<size_t, kSearchedColumns>& counts, size_t c) const {
    return c < kSearchedColumns && counts[c] > 0 && counts[c] * 2 >= dated_;
  }
  // A column of amounts or counts (prizes, a jackpot, winners): more than half of its cells
  // that hold anything are such. It is never the drawing's numbers.
  bool IsAmount(size_t c) const {
    return c < kSearchedColumns && amount_[c] > 0 && amount_[c] * 2 > filled_[c];
  }
  // A column that holds several numbers on most lines, none of them an amount.
  bool Joined(size_t c) const { return Mostly(numeric_, c) && Mostly(joined_, c) && !IsAmount(c); }

  // The number columns: given; with a count of numbers given, the first run of columns after
  // the date that hold nothing but numbers 0..99 on at least half of the dated lines; else the
  // same leaving out the columns whose header names no number of the drawing, and when one
  // column holds several numbers on those lines, that column alone.
  bool FindNumberColumns() {
    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    CountColumns();
    if (options_.firstColumn > 0) {
      if (options_.firstColumn <= dateColumn && dateColumn <= options_.lastColumn)
        return Fail("has its dates in column " + std::to_string(dateColumn) + ", which --columns " +
                    std::to_string(options_.firstColumn) + "-" + std::to_string(options_.lastColumn) +
                    " names as a number column");
      firstColumn_ = static_cast<size_t>(options_.firstColumn - 1);
      lastColumn_ = static_cast<size_t>(options_.lastColumn - 1);
      return true;
    }
    const bool byHeader = options_.numbers == 0;
    auto numbers = [&](size_t c) {
      return Mostly(numeric_, c) && !IsAmount(c) && (!byHeader || KindOf(c) == HeaderKind::Number);
    };
    size_t first = dateColumn_ + 1;
    if (byHeader) {
      size_t joined = first;
      while (joined < kSearchedColumns && !(numbers(joined) && Mostly(joined_, joined))) ++joined;
      if (joined < kSearchedColumns && !NumbersRepeated(joined)) first = joined;
    }
    // Columns such as the weekday or the time of the drawing may stand between the date and
    // the numbers.
    while (first < kSearchedColumns && !numbers(first)) ++first;
    size_t end = first;
    if (first < kSearchedColumns) {
      ++end;
      if (!(byHeader && Mostly(joined_, first)))
        while (end < kSearchedColumns && numbers(end) && !repeats_.contains(end)) ++end;
    }
    // Left with one number a drawing, or none, while a column the header names otherwise holds
    // several numbers on every line ("Powerball Winning Numbers"): that column is the drawing.
    if (byHeader && (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
      for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
        if (Joined(c) && !IsOtherDate(c)) {
          first = c;
          end = c + 1;
          headerOverruled_ = true;
          break;
        }
    }
    // A digit game published as one number a drawing (471) reads as digits only when asked.
    if (!options_.splitDigits &&
        (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
      for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
        if (Mostly(digits_, c) && KindOf(c) == HeaderKind::Number)
          return Fail("has its numbers as one number of several digits in " + ColumnName(c) +
                      "; for a digit game, read each digit as a number with --split-digits");
    }
    if (first == kSearchedColumns)
      return Fail("has no numbers after its dates in column " + std::to_string(dateColumn) +
                  "; name the number columns with --columns A-B");
    firstColumn_ = first;
    lastColumn_ = end - 1;
    if (byHeader) {
      if (first == lastColumn_ && Mostly(joined_, first)) {
        FindDrawingColumns();
        if (drawingColumns_.empty() && !options_.splitDigits) FindPoolInLastNumber();
      }
      FindRepeatedPools();
      ListLeftOutColumns();
    }
    return true;
  }

  // The run of two or more columns of one number each that a column of joined numbers may
  // repeat (the numbers of the drawing again, in rising order): when it does, the run is the
  // drawing and the joined column is left out.
  bool NumbersRepeated(size_t joined) {
    auto single = [&](size_t c) {
      return c != joined && Mostly(numeric_, c) && !Mostly(joined_, c) && !IsAmount(c) &&
             KindOf(c) == HeaderKind::Number;
    };
    size_t first = dateColumn_ + 1;
    while (first < kSearchedColumns && !single(first)) ++first;
    size_t end = first;
    while (end < kSearchedColumns && single(end)) ++end;
    if (end - first < 2) return false;
    std::vector<size_t> run;
    for (size_t c = first; c < end; ++c) run.push_back(c);
    return NoteRepeat(joined, run);
  }

  // The columns of a second pool by their header that a column of joined numbers of a second
  // pool repeats (the stars again in rising order) are read once: the joined column is left out.
  void FindRepeatedPools() {
    std::vector<size_t> single, joined;
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if ((c >= firstColumn_ && c <= lastColumn_) || !IsPoolKind(KindOf(c)) || !Mostly(numeric_, c)) continue;
      (Mostly(joined_, c) ? joined : single).push_back(c);
    }
    if (single.empty()) return;
    for (size_t c : joined) NoteRepeat(c, single);
  }

  // Whether column j holds on every dated line the numbers of the columns cols (in any order);
  // when it does, it is noted as their repeat.
  bool NoteRepeat(size_t j, const std::vector<size_t>& cols) {
    size_t compared = 0;
    bool same = true, rising = true;
    std::vector<std::string_view> a, b;
    std::vector<int> x, y;
    std::string ignored;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (!same || IsHeader(number)) return;
      const auto& fields = Fields(line, std::max(j, cols.back()) + 1);
      if (j >= fields.size() || dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
      a.clear();
      b.clear();
      x.clear();
      y.clear();
      AddTokens(fields[j], a, options_.splitDigits);
      if (a.empty()) return;
      for (size_t c : cols)
        if (c < fields.size()) AddTokens(fields[c], b, options_.splitDigits);
      if (!ReadNumbers(a, x, ignored) || !ReadNumbers(b, y, ignored)) {
        same = false;
        return;
      }
      rising = rising && std::adjacent_find(x.begin(), x.end(), std::greater_equal<>()) == x.end();
      std::sort(x.begin(), x.end());
      std::sort(y.begin(), y.end());
      same = x == y;
      ++compared;
    });
    if (!same || compared == 0) return false;
    repeats_[j] = ColumnsText(static_cast<int>(cols.front()) + 1, static_cast<int>(cols.back()) + 1) +
                  (rising ? " again, in rising order" : " again");
    return true;
  }

  std::string_view HeaderName(size_t c) const {
    return c < headerNames_.size() ? std::string_view(headerNames_[c]) : std::string_view();
  }

  // Columns that each hold a whole drawing of the same game, their headers alike but for the
  // time of day or the draw ("Midday" and "Evening", "Pick 3 Day" and "Pick 3 Night", "Draw 1"
  // and "Draw 2"): each is a drawing of the line's date, held in the order drawn.
  void FindDrawingColumns() {
    const auto day = DrawingOfHeader(HeaderName(firstColumn_));
    if (!header_ || !day) return;
    const HeaderKind kind = KindOf(firstColumn_);
    std::vector<std::pair<int, size_t>> found{{day->order, firstColumn_}};
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if (c == firstColumn_ || IsOtherDate(c) || !Joined(c) || KindOf(c) != kind) continue;
      const auto other = DrawingOfHeader(HeaderName(c));
      if (!other || other->rest != day->rest) continue;
      if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == other->order; }))
        found.emplace_back(other->order, c);
    }
    if (found.size() < 2) return;
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : found) drawingColumns_.push_back(f.second);
  }

  // A column of joined numbers whose numbers rise on every line but for the last one, and whose
  // last number stays within a much smaller range than the others reach (17 30 38 46 61 09: a
  // red ball of 1..26 after white balls of 1..69), holds a second pool as its last number.
  void FindPoolInLastNumber() {
    struct Shape {
      size_t lines = 0;
      bool rising = true;
      size_t breaks = 0;  // lines whose last number is not above the one before
      int lowLast = 99, highLast = 0, highOthers = 0;
    };
    std::map<size_t, Shape> shapes;
    std::vector<std::string_view> tokens;
    std::vector<int> values;
    std::string ignored;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      const auto& fields = Fields(line, firstColumn_ + 1);
      if (firstColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
      tokens.clear();
      values.clear();
      AddTokens(fields[firstColumn_], tokens);
      if (tokens.size() < 3 || !ReadNumbers(tokens, values, ignored)) return;
      Shape& shape = shapes[values.size()];
      ++shape.lines;
      const size_t last = values.size() - 1;
      for (size_t k = 1; k < last; ++k) shape.rising = shape.rising && values[k] > values[k - 1];
      if (values[last] <= values[last - 1]) ++shape.breaks;
      shape.lowLast = std::min(shape.lowLast, values[last]);
      shape.highLast = std::max(shape.highLast, values[last]);
      shape.highOthers = std::max(shape.highOthers, *std::max_element(values.begin(), values.end() - 1));
    });
    const auto common = std::max_element(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) {
      return a.second.lines < b.second.lines;
    });
    if (common == shapes.end()) return;
    const Shape& shape = common->second;
    if (shape.lines * 2 < dated_ || !shape.rising || shape.breaks == 0 ||
        shape.highLast * 2 > shape.highOthers)
      return;
    poolInLast_ = true;
    const std::string range = std::to_string(shape.lowLast) + ".." + std::to_string(shape.highLast);
    result_.decisions.push_back(
        "The last number of " + ColumnName(firstColumn_) + " is a second pool (" + range +
        ", the others rising to " + std::to_string(shape.highOthers) +
        "): " + (options_.bonus ? "it goes to the second pool's file" : "left out; --bonus NAME2 writes it"));
  }

  // The columns after the date that hold numbers or that the header names as no number of
  // the drawing, and are not taken, each with why.
  void ListLeftOutColumns() {
    std::vector<std::pair<size_t, std::string>> left;
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if ((c >= firstColumn_ && c <= lastColumn_) || IsOtherDate(c) ||
          std::find(drawingColumns_.begin(), drawingColumns_.end(), c) != drawingColumns_.end())
        continue;
      const HeaderKind kind = KindOf(c);
      std::string why;
      if (const auto repeat = repeats_.find(c); repeat != repeats_.end()) {
        why = "it holds the numbers of " + repeat->second;
      } else if (kind != HeaderKind::Number) {
        why = "its header names " + std::string(KindName(kind));
        if (IsPoolKind(kind) && !options_.bonus)
          why += " (--bonus NAME2 writes it as a results file of its own)";
      } else if (IsAmount(c)) {
        why = "it holds amounts or counts (such as " + Quoted(amountExample_[c]) +
              "), not numbers of a drawing";
      } else if (Mostly(numeric_, c)) {
        why = firstColumn_ == lastColumn_ && Mostly(joined_, firstColumn_)
                  ? "the numbers of the drawing are together in column " + std::to_string(firstColumn_ + 1)
                  : "it is not next to the number " +
                        ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
      } else {
        continue;
      }
      left.emplace_back(c, std::move(why));
    }
    // Three or more columns side by side whose headers name the same (the prizes and winners of
    // every rank) make one line.
    constexpr std::string_view kNamed = "its header names ";
    constexpr size_t kGrouped = 3;
    for (size_t i = 0; i < left.size();) {
      size_t j = i + 1;
      while (j < left.size() && left[j].first == left[j - 1].first + 1 && left[j].second == left[i].second)
        ++j;
      const auto& [c, why] = left[i];
      if (j - i >= kGrouped && why.starts_with(kNamed) && why.find("--bonus") == std::string::npos) {
        const size_t last = left[j - 1].first;
        result_.leftOutColumns.push_back(ColumnsText(static_cast<int>(c) + 1, static_cast<int>(last) + 1) +
                                         " (" + Shown(HeaderName(c)) + " to " + Shown(HeaderName(last)) +
                                         "): their headers name " + why.substr(kNamed.size()));
        i = j;
      } else {
        result_.leftOutColumns.push_back(ColumnName(c) + ": " + why);
        ++i;
      }
    }
  }

  // The second pool: the columns whose header names a bonus or a second pool, else the number
  // columns after a column of joined numbers.
  bool FindBonusColumns() {
    if (!options_.bonus) return true;
    bonusRead_ = true;
    if (poolInLast_) {
      result_.bonusDescription = "the last number of " + ColumnName(firstColumn_);
      return true;
    }
    // Columns named so that hold no number on any line are taken only when there is no other,
    // so that the message names them.
    std::vector<size_t> named;
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if ((c >= firstColumn_ && c <= lastColumn_) || !IsPoolKind(KindOf(c)) || repeats_.contains(c)) continue;
      named.push_back(c);
      if (numeric_[c] > 0) bonusColumns_.push_back(c);
    }
    if (bonusColumns_.empty()) bonusColumns_ = named;
    if (bonusColumns_.empty() && firstColumn_ == lastColumn_ && Mostly(joined_, firstColumn_))
      for (size_t c = firstColumn_ + 1;
           c < kSearchedColumns && Mostly(numeric_, c) && KindOf(c) == HeaderKind::Number; ++c)
        bonusColumns_.push_back(c);
    if (bonusColumns_.empty())
      return Fail("has no second pool (no column of a bonus ball, a red ball or lucky stars) for --bonus");
    for (size_t c : bonusColumns_) {
      if (!result_.bonusDescription.empty()) result_.bonusDescription += ", ";
      result_.bonusDescription += ColumnName(c);
    }
    return true;
  }

  // The date of a line's fields, or why it has none.
  std::optional<Date> ReadDate(const std::vector<std::string_view>& fields, std::string& reason) const {
    if (dateColumn_ >= fields.size() || Trim(fields[dateColumn_]).empty()) {
      reason = "no date";
      return std::nullopt;
    }
    const auto date = style_.Read(fields[dateColumn_]);
    if (!date) reason = "unreadable date " + Quoted(Trim(fields[dateColumn_]));
    return date;
  }

  // The drawing in columns first..last of a line's fields, or why they hold none.
  std::optional<Row> ReadDrawing(const std::vector<std::string_view>& fields, size_t first, size_t last,
                                 std::string& reason) {
    Row row;
    std::vector<std::string_view>& tokens = tokens_;
    tokens.clear();
    const size_t wanted = static_cast<size_t>(options_.numbers);
    row.lastColumn = first;
    for (size_t c = first; c <= last && c < fields.size(); ++c) {
      const size_t before = tokens.size();
      AddTokens(fields[c], tokens, options_.splitDigits);
      if (tokens.size() > before && (wanted == 0 || before < wanted)) row.lastColumn = c;
    }
    std::string_view pool;
    if (poolInLast_ && tokens.size() > 1) {
      pool = tokens.back();
      tokens.pop_back();
    }
    if (wanted > 0) {
      if (tokens.size() < wanted) {
        reason = NumbersText(tokens.size()) + ", " + std::to_string(wanted) + " wanted";
        return std::nullopt;
      }
      tokens.resize(wanted);
    }
    if (tokens.empty()) {
      reason = "no numbers";
      return std::nullopt;
    }
    if (!ReadNumbers(tokens, row.numbers, reason)) return std::nullopt;
    if (bonusRead_) {
      std::vector<std::string_view>& bonus = bonusTokens_;
      bonus.clear();
      if (!pool.empty()) bonus.push_back(pool);
      for (size_t c : bonusColumns_)
        if (c < fields.size()) AddTokens(fields[c], bonus);
      std::string ignored;
      if (!ReadNumbers(bonus, row.bonus, ignored)) row.bonus.clear();
    }
    return row;
  }

  // The drawings of a line, or (false) why it holds none. Of columns that each hold a drawing,
  // an empty cell holds none (counted in empty); a cell that cannot be a drawing refuses the line.
  bool ReadLine(int number, std::string_view line, std::vector<Row>& rows, std::string& reason, int& empty) {
    rows.clear();
    const auto& fields = Fields(line, needed_);
    const auto date = ReadDate(fields, reason);
    if (!date) return false;
    if (drawingColumns_.empty()) {
      auto row = ReadDrawing(fields, firstColumn_, lastColumn_, reason);
      if (!row) return false;
      rows.push_back(std::move(*row));
    } else {
      for (size_t k = 0; k < drawingColumns_.size(); ++k) {
        const size_t c = drawingColumns_[k];
        if (c >= fields.size() || Trim(fields[c]).empty()) {
          ++empty;
          continue;
        }
        auto row = ReadDrawing(fields, c, c, reason);
        if (!row) {
          reason.insert(0, ColumnName(c) + ": ");
          rows.clear();
          return false;
        }
        row->order = static_cast<int>(k);
        rows.push_back(std::move(*row));
      }
      if (rows.empty()) {
        reason = "no numbers";
        return false;
      }
    }
    for (Row& row : rows) {
      row.line = number;
      row.date = *date;
    }
    return true;
  }

  static bool ReadNumbers(const std::vector<std::string_view>& tokens, std::vector<int>& numbers,
                          std::string& reason) {
    for (std::string_view token : tokens) {
      const auto value = SmallNumber(token);
      if (!value) {
        reason = NegativeNumber(token) ? "negative number " + Quoted(token)
                 : IsDigits(token)     ? "number " + Quoted(token) + " outside 0..99"
                                       : Quoted(token) + " is not a number";
        return false;
      }
      numbers.push_back(*value);
    }
    return true;
  }

  // The count of numbers a drawing has: the one asked for, or the most common one (the first
  // of the most common when several are as common); the same for the second pool.
  bool CountNumbers() {
    // The columns a drawing is read from: the lines are split no further.
    needed_ = std::max(dateColumn_, lastColumn_) + 1;
    for (const std::vector<size_t>* columns : {&bonusColumns_, &drawingColumns_})
      for (size_t c : *columns) needed_ = std::max(needed_, c + 1);
    expected_ = static_cast<size_t>(options_.numbers);
    std::map<size_t, size_t> counts, bonusCounts;
    std::vector<size_t> order, bonusOrder;
    std::string reason;
    std::vector<Row> rows;
    int empty = 0;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number) || !ReadLine(number, line, rows, reason, empty)) return;
      for (const Row& row : rows) {
        if (counts[row.numbers.size()]++ == 0) order.push_back(row.numbers.size());
        if (!row.bonus.empty() && bonusCounts[row.bonus.size()]++ == 0)
          bonusOrder.push_back(row.bonus.size());
      }
    });
    auto mostCommon = [](std::map<size_t, size_t>& counts, const std::vector<size_t>& order,
                         size_t& expected) {
      for (size_t count : order)
        if (expected == 0 || counts[count] > counts[expected]) expected = count;
    };
    if (expected_ == 0) mostCommon(counts, order, expected_);
    mostCommon(bonusCounts, bonusOrder, bonusExpected_);
    return true;
  }

  // Whether a refused line reads as a drawing of the expected count with another separator.
  std::optional<char> OtherSeparator(std::string_view line) const {
    std::vector<std::string_view> fields;
    for (char s : kSeparators) {
      if (s == separator_) continue;
      SplitFields(line, s, fields);
      if (fields.size() < 2) continue;
      size_t c = 0;
      while (c < fields.size() && !ReadableDate(fields[c])) ++c;
      std::vector<std::string_view> tokens;
      for (++c; c < fields.size() && NumbersIn(fields[c], options_.splitDigits) > 0; ++c)
        AddTokens(fields[c], tokens, options_.splitDigits);
      if (!tokens.empty() && tokens.size() >= std::max<size_t>(expected_, 1)) return s;
    }
    return std::nullopt;
  }

  bool ReadRows() {
    std::optional<std::pair<int, char>> mixed;
    std::string reason;
    std::vector<Row> rows;
    // The drawings read so far (by date, place among the drawings of a line and numbers), each
    // with the line it was first read on.
    std::map<std::tuple<int, int, std::vector<int>>, int> seen;
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (mixed || IsHeader(number)) return;
      if (tooLong) {
        Refuse(number, "longer than " + std::to_string(kImportMaxLineLength) + " characters");
        return;
      }
      if (!ReadLine(number, line, rows, reason, emptyDrawingCells_)) {
        if (const auto other = OtherSeparator(line)) {
          mixed = {number, *other};
          return;
        }
        Refuse(number, reason);
        return;
      }
      for (Row& row : rows) {
        if (row.numbers.size() != expected_) {
          const std::string where = drawingColumns_.empty() ? "" : ColumnName(row.lastColumn) + ": ";
          Refuse(number, where + NumbersText(row.numbers.size()) + ", the other drawings have " +
                             std::to_string(expected_));
          continue;
        }
        const auto [at, fresh] = seen.try_emplace({row.date.Key(), row.order, row.numbers}, number);
        if (!fresh) {
          ++result_.repeatedCount;
          if (result_.repeats.size() < kImportListedRefusals)
            result_.repeats.push_back({number, "repeats line " + std::to_string(at->second)});
          continue;
        }
        if (row.bonus.size() != bonusExpected_) row.bonus.clear();
        rows_.push_back(std::move(row));
      }
    });
    // A source refused as a whole has no refused lines to list, unless none was left.
    if (mixed || expected_ > kMaxPositions) {
      listed_.clear();
      refusedCount_ = 0;
    }
    if (mixed)
      return Fail("mixes separators: line " + std::to_string(mixed->first) + " is " +
                  SeparatorName(mixed->second) + " separated, the other lines " + SeparatorName(separator_) +
                  " separated");
    if (expected_ > kMaxPositions)
      return Fail("has drawings of " + std::to_string(expected_) + " numbers, more than the " +
                  std::to_string(kMaxPositions) +
                  " a results file holds; choose them with --numbers N or --columns A-B");
    if (rows_.empty()) return Fail("holds no usable drawing");
    if (options_.strict && refusedCount_ > 0)
      return Fail("has " + std::to_string(refusedCount_) +
                  (refusedCount_ == 1 ? " refused line" : " refused lines") +
                  ", and --strict takes a source only whole");
    if (bonusRead_ && (bonusExpected_ == 0 || bonusExpected_ > kMaxPositions))
      return Fail("has no readable second pool in " + result_.bonusDescription + " for --bonus");
    return true;
  }

  void Finish() {
    // Oldest first: a source that runs newest first is turned round, then drawings are put in
    // the order of their dates; drawings of one day keep the order the source gives them, those of
    // one line in columns of their own the order they were drawn in.
    const bool newestFirst = rows_.front().date.Key() > rows_.back().date.Key();
    if (newestFirst) std::reverse(rows_.begin(), rows_.end());
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
      return a.date.Key() != b.date.Key() ? a.date.Key() < b.date.Key() : a.order < b.order;
    });

    result_.keep = std::clamp(options_.keep, 1, kMaxDrawings);
    if (rows_.size() > static_cast<size_t>(result_.keep)) {
      result_.leftOut = static_cast<int>(rows_.size()) - result_.keep;
      rows_.erase(rows_.begin(), rows_.begin() + result_.leftOut);
    }

    std::vector<const Row*> kept, withBonus;
    for (const Row& row : rows_) {
      kept.push_back(&row);
      if (!row.bonus.empty()) withBonus.push_back(&row);
    }
    result_.file =
        FileOf(kept, options_.zeroAs, [](const Row& r) -> const std::vector<int>& { return r.numbers; });
    if (bonusRead_) {
      result_.bonusMissing = static_cast<int>(kept.size() - withBonus.size());
      if (!withBonus.empty())
        result_.bonus = FileOf(withBonus, options_.zeroAs,
                               [](const Row& r) -> const std::vector<int>& { return r.bonus; });
    }

    for (size_t i = 0; i < rows_.size(); ++i) {
      if (i > 0 && rows_[i].date.Key() == rows_[i - 1].date.Key() &&
          (i == 1 || rows_[i - 2].date.Key() != rows_[i].date.Key()))
        ++result_.sharedDates;
      if (options_.today > 0 && rows_[i].date.Key() > options_.today) {
        ++result_.futureCount;
        result_.futureLast = WrittenDate(rows_[i].date);
      }
    }

    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    size_t lastUsed = firstColumn_;
    for (const Row& row : rows_) lastUsed = std::max(lastUsed, row.lastColumn);
    result_.description =
        (sourceText_.encoding.empty() ? "" : std::string(sourceText_.encoding) + " text, ") +
        SeparatorName(separator_) + " separated, " + (header_ ? "a header row, " : "no header row, ") +
        (newestFirst ? "newest first, " : "") + style_.Name() + " in column " + std::to_string(dateColumn) +
        ", ";
    if (drawingColumns_.empty()) {
      result_.description +=
          "numbers from " + ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastUsed) + 1);
      if (options_.numbers > 0)
        result_.description += " (the first " + std::to_string(options_.numbers) + ")";
    } else {
      result_.description += "a drawing in each of " + ColumnList(drawingColumns_, false);
    }
    if (options_.splitDigits) result_.description += ", each digit a number";
    if (headerOverruled_)
      result_.description += " (whatever its header names: it alone holds several numbers a line)";

    if (!drawingColumns_.empty()) {
      std::string decision = ColumnList(drawingColumns_, true) +
                             " each hold a whole drawing: each is a drawing of the line's date, written in "
                             "the order drawn (";
      for (size_t k = 0; k < drawingColumns_.size(); ++k)
        decision += (k == 0                            ? ""
                     : k + 1 == drawingColumns_.size() ? " before "
                                                       : ", ") +
                    Shown(HeaderName(drawingColumns_[k]));
      decision += ")";
      if (emptyDrawingCells_ > 0)
        decision += "; " + std::to_string(emptyDrawingCells_) +
                    (emptyDrawingCells_ == 1 ? " of their cells is empty and holds"
                                             : " of their cells are empty and hold") +
                    " no drawing";
      result_.decisions.push_back(std::move(decision));
    }
  }

  // "Columns 2 (Midday) and 3 (Evening)"; without names, "columns 2 and 3".
  std::string ColumnList(const std::vector<size_t>& columns, bool named) const {
    std::string text = named ? "Columns " : "columns ";
    for (size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) text += k + 1 == columns.size() ? " and " : ", ";
      text += std::to_string(columns[k] + 1);
      if (named && !HeaderName(columns[k]).empty()) text += " (" + Shown(HeaderName(columns[k])) + ")";
    }
    return text;
  }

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

}  // namespace
}  // namespace imports

ImportResult ImportDrawings(std::string_view source, const ImportOptions& options) {
  return imports::Importer(source, options).Run();
}

std::string ImportSummary(const ImportedFile& f, std::string_view fileName) {
  return "Wrote " + std::string(fileName) + ": " + std::to_string(f.drawingCount) +
         (f.drawingCount == 1 ? " drawing of " : " drawings of ") + std::to_string(f.picks) +
         (f.picks == 1 ? " number" : " numbers") + ", largest number " + std::to_string(f.largest) +
         ", from " + f.firstDate + " to " + f.lastDate + ".";
}

DateOrder ParseDateOrder(std::string_view text) {
  std::string letters;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u != 'M' && u != 'D' && u != 'Y') {
      if (std::isalpha(static_cast<unsigned char>(c))) return DateOrder::Guess;
      continue;
    }
    if (letters.empty() || letters.back() != u) letters += u;
  }
  if (letters == "MDY") return DateOrder::MonthDayYear;
  if (letters == "DMY") return DateOrder::DayMonthYear;
  return DateOrder::Guess;
}

}  // namespace qv
