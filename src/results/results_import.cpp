#include "results/results_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "core/text_lines.h"
#include "results/drawing_store.h"
#include "results/import_cells.h"
#include "results/import_dates.h"
#include "results/import_header_words.h"
#include "results/import_numbers.h"
#include "results/results_format.h"

namespace qv {

namespace imports {
namespace {

constexpr std::array<char, 4> kSeparators{'\t', ';', ',', kBlanks};

struct Row {
  int line = 0;
  Date date;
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
// than the drawings it reads: a long source costs time, and memory for its drawings only.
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
    size_t pos = 0;
    int number = 0;
    while (pos < text_.size()) {
      const std::string_view line = TakeLine(text_, pos);
      ++number;
      if (!IsBlankLine(line)) visit(number, line, line.size() > kImportMaxLineLength);
    }
  }
  // The same for the lines that can be drawings (not longer than the limit).
  template <class Visit>
  void ForEachUsableLine(Visit visit) const {
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (!tooLong) visit(number, line);
    });
  }

  bool PrepareText() {
    std::string_view text = source_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
      return Fail("is UTF-16 text; save it as plain text or UTF-8 and import that");
    // A Ctrl-Z may end a text file; anything but Ctrl-Z after it makes it no text.
    const size_t eof = text.find(kCtrlZ);
    if (eof != std::string_view::npos) {
      if (text.find_first_not_of(kCtrlZ, eof) != std::string_view::npos)
        return Fail("is not a text file (it holds control characters)");
      text = text.substr(0, eof);
    }
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
        return Fail("is not a text file (it holds control characters)");
    }
    text_ = text;
    return true;
  }

  bool CountLines() {
    size_t lines = 0;
    ForEachLine([&](int number, std::string_view, bool tooLong) {
      ++lines;
      if (tooLong) return;
      ++usableLines_;
      if (firstLine_ == 0) firstLine_ = number;
    });
    if (lines == 0) return Fail("is empty");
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

  // The fields of a line split by the source's separator, in the reused buffer.
  const std::vector<std::string_view>& Fields(std::string_view line) {
    SplitFields(line, separator_, fields_);
    return fields_;
  }

  // The column that holds a date on the most lines.
  bool FindDateColumn() {
    std::array<size_t, kSearchedColumns> dated{};
    ForEachUsableLine([&](int, std::string_view line) {
      const auto& fields = Fields(line);
      for (size_t c = 0; c < fields.size(); ++c)
        if (ReadableDate(fields[c])) ++dated[c];
    });
    const auto best = std::max_element(dated.begin(), dated.end());
    if (*best == 0) {
      if (usableLines_ == 1) return Fail("holds only a header row and no drawings");
      return Fail("holds no dates (such as 2026-12-19, 12/19/2026, 19.12.2026 or 19-Dec-2026)");
    }
    dateColumn_ = static_cast<size_t>(best - dated.begin());
    return true;
  }

  // The most common form of the dates in the date column, and the order of day and month in
  // it: given, or the one that more of its dates read in alone.
  bool ChooseDateStyle() {
    std::map<std::pair<int, char>, FormEvidence> forms;
    ForEachUsableLine([&](int number, std::string_view line) {
      const auto& fields = Fields(line);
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
    return true;
  }

  bool IsHeader(int number) const { return header_ && number == firstLine_; }

  std::string ColumnName(size_t c) const {
    std::string name = "column " + std::to_string(c + 1);
    if (c < headerNames_.size() && !headerNames_[c].empty()) {
      std::string shown = Quoted(headerNames_[c]);
      name += " (" + shown.substr(1, shown.size() - 2) + ")";
    }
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
      return Mostly(numeric_, c) && (!byHeader || KindOf(c) == HeaderKind::Number);
    };
    size_t first = dateColumn_ + 1;
    if (byHeader) {
      size_t joined = first;
      while (joined < kSearchedColumns && !(numbers(joined) && Mostly(joined_, joined))) ++joined;
      if (joined < kSearchedColumns) first = joined;
    }
    // Columns such as the weekday or the time of the drawing may stand between the date and
    // the numbers.
    while (first < kSearchedColumns && !numbers(first)) ++first;
    size_t end = first;
    if (first < kSearchedColumns) {
      ++end;
      if (!(byHeader && Mostly(joined_, first)))
        while (end < kSearchedColumns && numbers(end)) ++end;
    }
    // Left with one number a drawing, or none, while a column the header names otherwise holds
    // several numbers on every line ("Powerball Winning Numbers"): that column is the drawing.
    if (byHeader && (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
      for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
        if (Mostly(numeric_, c) && Mostly(joined_, c)) {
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
    if (byHeader) ListLeftOutColumns();
    return true;
  }

  // The columns after the date that hold numbers or that the header names as no number of
  // the drawing, and are not taken, each with why.
  void ListLeftOutColumns() {
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if (c >= firstColumn_ && c <= lastColumn_) continue;
      const HeaderKind kind = KindOf(c);
      std::string why;
      if (kind != HeaderKind::Number) {
        why = "its header names " + std::string(KindName(kind));
        if (IsPoolKind(kind) && !options_.bonus)
          why += " (--bonus NAME2 writes it as a results file of its own)";
      } else if (Mostly(numeric_, c)) {
        why = firstColumn_ == lastColumn_ && Mostly(joined_, firstColumn_)
                  ? "the numbers of the drawing are together in column " + std::to_string(firstColumn_ + 1)
                  : "it is not next to the number " +
                        ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
      } else {
        continue;
      }
      result_.leftOutColumns.push_back(ColumnName(c) + ": " + why);
    }
  }

  // The second pool: the columns whose header names a bonus or a second pool, else the number
  // columns after a column of joined numbers.
  bool FindBonusColumns() {
    if (!options_.bonus) return true;
    // Columns named so that hold no number on any line are taken only when there is no other,
    // so that the message names them.
    std::vector<size_t> named;
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if ((c >= firstColumn_ && c <= lastColumn_) || !IsPoolKind(KindOf(c))) continue;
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

  // Why a line cannot be a drawing, or its drawing.
  std::optional<Row> ReadRow(int number, std::string_view line, std::string& reason) {
    const auto& fields = Fields(line);
    Row row;
    row.line = number;
    if (dateColumn_ >= fields.size() || Trim(fields[dateColumn_]).empty()) {
      reason = "no date";
      return std::nullopt;
    }
    const auto date = style_.Read(fields[dateColumn_]);
    if (!date) {
      reason = "unreadable date " + Quoted(Trim(fields[dateColumn_]));
      return std::nullopt;
    }
    row.date = *date;
    std::vector<std::string_view> tokens;
    for (size_t c = firstColumn_; c <= lastColumn_ && c < fields.size(); ++c)
      AddTokens(fields[c], tokens, options_.splitDigits);
    const size_t wanted = static_cast<size_t>(options_.numbers);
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
    if (!bonusColumns_.empty()) {
      std::vector<std::string_view> bonus;
      for (size_t c : bonusColumns_)
        if (c < fields.size()) AddTokens(fields[c], bonus);
      std::string ignored;
      if (!ReadNumbers(bonus, row.bonus, ignored)) row.bonus.clear();
    }
    return row;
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
    expected_ = static_cast<size_t>(options_.numbers);
    std::map<size_t, size_t> counts, bonusCounts;
    std::vector<size_t> order, bonusOrder;
    std::string reason;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      if (const auto row = ReadRow(number, line, reason)) {
        if (counts[row->numbers.size()]++ == 0) order.push_back(row->numbers.size());
        if (!row->bonus.empty() && bonusCounts[row->bonus.size()]++ == 0)
          bonusOrder.push_back(row->bonus.size());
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
    // The drawings read so far, each with the line it was first read on.
    std::map<std::pair<int, std::vector<int>>, int> seen;
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (mixed || IsHeader(number)) return;
      if (tooLong) {
        Refuse(number, "longer than " + std::to_string(kImportMaxLineLength) + " characters");
        return;
      }
      auto row = ReadRow(number, line, reason);
      if (!row) {
        if (const auto other = OtherSeparator(line)) {
          mixed = {number, *other};
          return;
        }
        Refuse(number, reason);
      } else if (row->numbers.size() != expected_) {
        Refuse(number,
               NumbersText(row->numbers.size()) + ", the other drawings have " + std::to_string(expected_));
      } else {
        const auto [at, fresh] = seen.try_emplace({row->date.Key(), row->numbers}, number);
        if (!fresh) {
          ++result_.repeatedCount;
          if (result_.repeats.size() < kImportListedRefusals)
            result_.repeats.push_back({number, "repeats line " + std::to_string(at->second)});
          return;
        }
        if (row->bonus.size() != bonusExpected_) row->bonus.clear();
        rows_.push_back(std::move(*row));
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
    if (bonusColumns_.size() > 0 && (bonusExpected_ == 0 || bonusExpected_ > kMaxPositions))
      return Fail("has no readable second pool in " + result_.bonusDescription + " for --bonus");
    return true;
  }

  void Finish() {
    // Oldest first: a source that runs newest first is turned round, then drawings are put in
    // the order of their dates; drawings of one day keep the order the source gives them.
    const bool newestFirst = rows_.front().date.Key() > rows_.back().date.Key();
    if (newestFirst) std::reverse(rows_.begin(), rows_.end());
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.date.Key() < b.date.Key(); });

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
    if (!bonusColumns_.empty()) {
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
    result_.description = SeparatorName(separator_) + " separated, " +
                          (header_ ? "a header row, " : "no header row, ") +
                          (newestFirst ? "newest first, " : "") + style_.Name() + " in column " +
                          std::to_string(dateColumn) + ", numbers from " +
                          ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
    if (options_.numbers > 0) result_.description += " (the first " + std::to_string(options_.numbers) + ")";
    if (options_.splitDigits) result_.description += ", each digit a number";
    if (headerOverruled_)
      result_.description += " (whatever its header names: it alone holds several numbers a line)";
  }

  std::string_view source_;
  const ImportOptions& options_;
  ImportResult result_;
  std::string_view text_;
  size_t usableLines_ = 0;
  int firstLine_ = 0;
  std::vector<std::string_view> fields_;
  char separator_ = kBlanks;
  size_t dateColumn_ = 0;
  DateStyle style_;
  bool header_ = false;
  std::vector<std::string> headerNames_;
  size_t dated_ = 0;
  std::array<size_t, kSearchedColumns> numeric_{}, joined_{}, digits_{};
  size_t firstColumn_ = 0, lastColumn_ = 0;
  bool headerOverruled_ = false;  // the numbers are in a column whose header names something else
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
