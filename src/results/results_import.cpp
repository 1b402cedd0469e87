/*
 * Turns a foreign list of drawings into the text of a results file. The steps of Run go in a fixed
 * order, because each one uses what earlier ones settled: separator, date column, date style,
 * header, number columns, then the usual count of numbers. The usable lines are read as drawings
 * twice, once to find that usual count and once to keep the rows that have it. Finish puts the
 * kept rows in date order, cuts them to the newest, and hands them to FileOf, which fills a
 * drawing store and has ResultsFileText write it.
 */
#include "results/results_import.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "core/text_lines.h"
#include "results/drawing_store.h"
#include "results/import_numbers.h"
#include "results/importer.h"
#include "results/results_format.h"

namespace qv {

namespace imports {
namespace {

// The order settles ties in ChooseSeparator, where an earlier entry wins. kBlanks is the fallback:
// it is never counted there.
constexpr std::array<char, 4> kSeparators{'\t', ';', ',', kBlanks};

// How the dates of one form read: only month first, only day first, and the first that reads
// both ways.
struct FormEvidence {
  // Dates that read in at least one of the two orders; a date that reads in neither is not
  // counted.
  size_t count = 0;
  size_t monthFirstOnly = 0;
  size_t dayFirstOnly = 0;
  // The first date that reads both ways, with its line, so that a refusal can point to it.
  std::string example;
  int exampleLine = 0;
};

// The drawings of rows (numbers or bonus numbers chosen by pick) as one results file. A digit
// game's 0 is written as 10 (the results file's 0 stands for no number drawn), or as zeroAs.
template <class Pick>
ImportedFile FileOf(const std::vector<const Row*>& rows, int zeroAs, Pick pick) {
  // The rows must not be empty, and pick must give as many numbers for each row as for the first,
  // whose count becomes picksPerDrawing.
  ImportedFile file;
  bool allDigits = true, anyZero = false;
  for (const Row* row : rows)
    for (int n : pick(*row)) {
      allDigits = allDigits && n <= 9;
      anyZero = anyZero || n == 0;
    }
  // A digit game needs both signs: no number above 9 and at least one 0. Drawings such as 3 7 9
  // alone, with no 0 in the whole source, do not make one.
  file.digitGame = allDigits && anyZero;
  // A zeroAs of 0 or more overrules the guess. With 0 the zeros stay in the text, and the results
  // reader would turn them into 99.
  file.zeroAs = zeroAs >= 0 ? zeroAs : (file.digitGame ? 10 : 0);

  // The store only serves as input for ResultsFileText; its drawings and positions count from 1,
  // hence the + 1 on both indexes below.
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
      // Taken after the replacement, so a digit game whose zeros became 10 reports 10 as its
      // largest number.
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

}  // namespace

// The first step that returns false ends the chain, and later steps do not run. The refusals
// gathered so far go into the result either way. The members are moved out, so an importer serves
// for one run.
ImportResult Importer::Run() {
  if (PrepareText() && CountLines()) {
    ChooseSeparator();
    if (FindDateColumn() && ChooseDateStyle() && FindHeader() && FindNumberColumns() && FindBonusColumns() &&
        CountNumbers() && ReadRows())
      Finish();
  }
  result_.refusedCount = refusedCount_;
  result_.refusals = std::move(listed_);
  return std::move(result_);
}

bool Importer::PrepareText() {
  ReadSourceText(source_, sourceText_);
  if (!sourceText_.error.empty()) return Fail(sourceText_.error);
  text_ = sourceText_.text;
  return true;
}

// Blank lines are not kept but still raise the number, so messages name lines as they are counted
// in the source.
bool Importer::CountLines() {
  size_t pos = 0;
  int number = 0;
  while (pos < text_.size()) {
    const std::string_view line = TakeLine(text_, pos);
    ++number;
    if (!IsBlankLine(line)) lines_.push_back({number, line});
  }
  // Lines that are too long stay in lines_ for ReadRows to refuse, but they do not count as usable
  // and cannot be the first line, which later serves as the header candidate.
  ForEachLine([&](int number, std::string_view, bool tooLong) {
    if (tooLong) return;
    ++usableLines_;
    if (firstLine_ == 0) firstLine_ = number;
  });
  if (lines_.empty()) return Fail("is empty");
  if (usableLines_ == 0) return Fail("holds no line that can be a drawing");
  return true;
}

// Counts for each separator the lines it occurs in, not its occurrences, so one line full of
// commas weighs no more than any other.
void Importer::ChooseSeparator() {
  std::array<size_t, kSeparators.size()> found{};
  ForEachUsableLine([&](int, std::string_view line) {
    const SeparatorsFound in = SeparatorsIn(line);
    for (size_t s = 0; s < kSeparators.size(); ++s)
      if (kSeparators[s] != kBlanks && in.Has(kSeparators[s])) ++found[s];
  });
  const size_t best = static_cast<size_t>(std::max_element(found.begin(), found.end()) - found.begin());
  // The winner must occur in at least half of the usable lines: of 10 lines, 5 with a semicolon
  // are enough, while 4 leave the source separated by blanks.
  separator_ = found[best] * 2 >= usableLines_ && found[best] > 0 ? kSeparators[best] : kBlanks;
}

// Picks the column with the most readable dates, then lets header names decide between columns
// that are almost as full.
bool Importer::FindDateColumn() {
  std::array<size_t, kSearchedColumns> dated{};
  std::vector<std::string> firstCells;
  ForEachUsableLine([&](int number, std::string_view line) {
    const auto& fields = Fields(line);
    // The cells are copied because they are needed as possible header names after the pass;
    // whether the line really is a header is settled only in FindHeader.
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
  // Columns with at least nine tenths of the best count are rivals: with 100 dates in the best
  // one, 90 qualify and 89 do not. The best column itself is in the list, so fewer than two
  // entries mean there is nothing to decide.
  for (size_t c = 0; c < kSearchedColumns; ++c)
    if (dated[c] > 0 && dated[c] * 10 >= *best * 9) dates.push_back(c);
  if (dates.size() < 2) return true;
  auto header = [&](size_t c) { return c < firstCells.size() ? std::string_view(firstCells[c]) : ""; };
  auto deadline = [&](size_t c) { return KindOfHeader(header(c)) == HeaderKind::Deadline; };
  // A header that names the drawing's date wins even over a rival with more dates. Without one,
  // the fullest column stays unless its header names a deadline; between equally full columns that
  // is the leftmost.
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
  // The rivals not chosen are remembered here and reported by FindHeader, once the header names
  // are known.
  for (size_t c : dates)
    if (c != dateColumn_) otherDateColumns_.push_back(c);
  return true;
}

// Finds the most frequent form of date in the chosen column and, for dates with the year last,
// whether the month or the day comes first.
bool Importer::ChooseDateStyle() {
  std::map<std::pair<int, char>, FormEvidence> forms;
  ForEachUsableLine([&](int number, std::string_view line) {
    const auto& fields = Fields(line, dateColumn_ + 1);
    if (dateColumn_ >= fields.size()) return;
    const auto parts = ParseDate(fields[dateColumn_]);
    if (!parts) return;
    const bool monthFirst = DateIn(*parts, DateOrder::MonthDayYear).has_value();
    const bool dayFirst = DateIn(*parts, DateOrder::DayMonthYear).has_value();
    if (!monthFirst && !dayFirst) return;
    // Form and separator together make the key, so 12/19/2026 and 12-19-2026 gather evidence
    // separately.
    FormEvidence& e = forms[{static_cast<int>(parts->form), parts->separator}];
    ++e.count;
    // 12/19/2026 reads only month first, since there is no month 19, and 19/12/2026 only day
    // first. 03/04/2026 reads both ways: it proves nothing and only serves as the example.
    if (monthFirst && !dayFirst) ++e.monthFirstOnly;
    if (dayFirst && !monthFirst) ++e.dayFirstOnly;
    if (monthFirst && dayFirst && e.example.empty()) {
      e.example = NumericDateWord(Trim(fields[dateColumn_]));
      e.exampleLine = number;
    }
  });
  // When two forms are equally frequent, the first in the map's key order is taken.
  const auto form = std::max_element(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
    return a.second.count < b.second.count;
  });
  style_.form = static_cast<DateForm>(form->first.first);
  style_.separator = form->first.second;
  // Only a date with the year last leaves the order of month and day open, so the other forms are
  // done here, without regard to the dateOrder option.
  if (style_.form != DateForm::YearLast) return true;
  if (options_.dateOrder != DateOrder::Guess) {
    style_.order = options_.dateOrder;
    return true;
  }
  const FormEvidence& e = form->second;
  const std::string sep(1, style_.separator);
  // Equal counts with no example mean that dates of both kinds contradict each other; with an
  // example the dates may simply be ambiguous, as when both counts are 0. The two cases get
  // different messages, and neither is guessed.
  if (e.monthFirstOnly == e.dayFirstOnly && e.example.empty())
    return Fail("has as many dates that read only as month" + sep + "day as dates that read only as day" +
                sep + "month; say which with --date-format MDY or --date-format DMY");
  if (e.monthFirstOnly == e.dayFirstOnly)
    return Fail("has dates that read both as month" + sep + "day and as day" + sep + "month (such as " +
                e.example + " on line " + std::to_string(e.exampleLine) +
                "); say which with --date-format MDY or --date-format DMY");
  // The majority decides, not unanimity: 40 dates that read only month first outweigh one that
  // reads only day first. A single such date is enough when none speaks against it.
  style_.order = e.monthFirstOnly > e.dayFirstOnly ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
  return true;
}

// Looks only at the first usable line. It needs the date column and style_, so it must come after
// ChooseDateStyle.
bool Importer::FindHeader() {
  bool first = true;
  ForEachUsableLine([&](int, std::string_view line) {
    if (!first) return;
    first = false;
    const auto& fields = Fields(line);
    const bool dated = dateColumn_ < fields.size() && style_.Read(fields[dateColumn_]);
    // A line without a date but also without a letter is no header; it goes on to ReadRows and is
    // refused there like any other line without a date.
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

// Sets reason only when it returns nothing, and keeps a missing or blank cell apart from one that
// holds something unreadable.
std::optional<Date> Importer::ReadDate(const std::vector<std::string_view>& fields,
                                       std::string& reason) const {
  if (dateColumn_ >= fields.size() || Trim(fields[dateColumn_]).empty()) {
    reason = "no date";
    return std::nullopt;
  }
  const auto date = style_.Read(fields[dateColumn_]);
  if (!date) reason = "unreadable date " + Quoted(Trim(fields[dateColumn_]));
  return date;
}

// Gathers the number tokens of columns first to last, both included, and turns them into one
// drawing. The caller fills in the line, date and order.
std::optional<Row> Importer::ReadDrawing(const std::vector<std::string_view>& fields, size_t first,
                                         size_t last, std::string& reason) {
  Row row;
  std::vector<std::string_view>& tokens = tokens_;
  tokens.clear();
  const size_t wanted = static_cast<size_t>(options_.numbers);
  row.lastColumn = first;
  for (size_t c = first; c <= last && c < fields.size(); ++c) {
    const size_t before = tokens.size();
    AddTokens(fields[c], tokens, options_.splitDigits);
    // Remembers the last column that gave a token still wanted. With 5 wanted and one number per
    // column, the sixth column finds 5 tokens already there and does not move it.
    if (tokens.size() > before && (wanted == 0 || before < wanted)) row.lastColumn = c;
  }
  std::string_view pool;
  // The second pool is taken off before the numbers are counted, so it neither fills a missing
  // place nor counts as one too many. A lone token stays a number.
  if (poolInLast_ && tokens.size() > 1) {
    pool = tokens.back();
    tokens.pop_back();
  }
  if (wanted > 0) {
    if (tokens.size() < wanted) {
      reason = NumbersText(tokens.size()) + ", " + std::to_string(wanted) + " wanted";
      return std::nullopt;
    }
    // Surplus tokens are dropped unread, so text or an odd value behind the wanted numbers does
    // not refuse the drawing.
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
    // An unreadable bonus does not refuse the drawing. ReadNumbers may have stored some values
    // before it failed, so they are cleared rather than kept as half a bonus.
    if (!ReadNumbers(bonus, row.bonus, ignored)) row.bonus.clear();
  }
  return row;
}

// On success rows holds at least one drawing, all with this line's number and date; on failure it
// is empty and reason says why. The empty count is only added to, never reset.
bool Importer::ReadLine(int number, std::string_view line, std::vector<Row>& rows, std::string& reason,
                        int& empty) {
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
        // An empty cell is a drawing that the line does not have and is passed over, whereas an
        // unreadable cell below refuses the whole line, including drawings already read from it.
        ++empty;
        continue;
      }
      auto row = ReadDrawing(fields, c, c, reason);
      if (!row) {
        reason.insert(0, ColumnName(c) + ": ");
        rows.clear();
        return false;
      }
      // The place among the drawing columns, counting empty cells too: with the first cell empty,
      // the drawing of the second column still gets 1.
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

// Appends to numbers without clearing it, so callers pass an empty list. After a failure the
// values before the bad token remain in it.
bool Importer::ReadNumbers(const std::vector<std::string_view>& tokens, std::vector<int>& numbers,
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

// Settles how many numbers a drawing and its bonus should have. ReadRows refuses drawings that
// differ, so this pass over all lines must come first.
bool Importer::CountNumbers() {
  // The columns a drawing is read from: the lines are split no further.
  needed_ = std::max(dateColumn_, lastColumn_) + 1;
  for (const std::vector<size_t>* columns : {&bonusColumns_, &drawingColumns_})
    for (size_t c : *columns) needed_ = std::max(needed_, c + 1);
  expected_ = static_cast<size_t>(options_.numbers);
  std::map<size_t, size_t> counts, bonusCounts;
  std::vector<size_t> order, bonusOrder;
  std::string reason;
  std::vector<Row> rows;
  // A throwaway count: ReadRows reads the same lines again, and counting into emptyDrawingCells_
  // here would double the number reported.
  int empty = 0;
  ForEachUsableLine([&](int number, std::string_view line) {
    if (IsHeader(number) || !ReadLine(number, line, rows, reason, empty)) return;
    for (const Row& row : rows) {
      // The order in which counts first appear is kept for ties: if 5 and 6 numbers are equally
      // frequent, the one met first is taken.
      if (counts[row.numbers.size()]++ == 0) order.push_back(row.numbers.size());
      if (!row.bonus.empty() && bonusCounts[row.bonus.size()]++ == 0) bonusOrder.push_back(row.bonus.size());
    }
  });
  auto mostCommon = [](std::map<size_t, size_t>& counts, const std::vector<size_t>& order, size_t& expected) {
    for (size_t count : order)
      if (expected == 0 || counts[count] > counts[expected]) expected = count;
  };
  // A count given in the options stands and is not put to the vote.
  if (expected_ == 0) mostCommon(counts, order, expected_);
  mostCommon(bonusCounts, bonusOrder, bonusExpected_);
  return true;
}

// Tells whether a line that could not be read makes a full drawing when split at another
// separator: a readable date, directly followed by fields with at least the expected count of
// numbers.
std::optional<char> Importer::OtherSeparator(std::string_view line) const {
  std::vector<std::string_view> fields;
  for (char s : kSeparators) {
    if (s == separator_) continue;
    SplitFields(line, s, fields);
    if (fields.size() < 2) continue;
    size_t c = 0;
    while (c < fields.size() && !ReadableDate(fields[c])) ++c;
    std::vector<std::string_view> tokens;
    // Starts behind the date and stops at the first field without numbers. When no date was found,
    // c is already past the end and tokens stays empty.
    for (++c; c < fields.size() && NumbersIn(fields[c], options_.splitDigits) > 0; ++c)
      AddTokens(fields[c], tokens, options_.splitDigits);
    if (!tokens.empty() && tokens.size() >= std::max<size_t>(expected_, 1)) return s;
  }
  return std::nullopt;
}

// Reads the lines again and keeps the drawings that have the expected count and are not repeats.
// Single bad drawings are refused one by one, while mixed separators fail the whole source.
bool Importer::ReadRows() {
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
      // A line that reads with another separator points to a mixed source, so it is not just
      // refused; the remaining lines are then skipped.
      if (const auto other = OtherSeparator(line)) {
        mixed = {number, *other};
        return;
      }
      Refuse(number, reason);
      return;
    }
    for (Row& row : rows) {
      // Only this drawing is refused; others from the same line can still be kept.
      if (row.numbers.size() != expected_) {
        const std::string where = drawingColumns_.empty() ? "" : ColumnName(row.lastColumn) + ": ";
        Refuse(number, where + NumbersText(row.numbers.size()) + ", the other drawings have " +
                           std::to_string(expected_));
        continue;
      }
      // The bonus is not part of the key, so drawings that differ only there are repeats. The
      // place in the line is, so equal numbers in two drawing columns of one day are both kept.
      const auto [at, fresh] = seen.try_emplace({row.date.Key(), row.order, row.numbers}, number);
      if (!fresh) {
        // Repeats are counted apart from refusals and do not trip the strict option. The count is
        // complete, while the list stops at kImportListedRefusals.
        ++result_.repeatedCount;
        if (result_.repeats.size() < kImportListedRefusals)
          result_.repeats.push_back({number, "repeats line " + std::to_string(at->second)});
        continue;
      }
      // A bonus of an unusual size is dropped and its drawing kept, so that the bonus file has the
      // same count on every line.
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

// Needs at least one row, which ReadRows ensures by failing when none is left.
void Importer::Finish() {
  // Oldest first: a source that runs newest first is turned round, then drawings are put in
  // the order of their dates; drawings of one day keep the order the source gives them, those of
  // one line in columns of their own the order they were drawn in.
  const bool newestFirst = rows_.front().date.Key() > rows_.back().date.Key();
  if (newestFirst) std::reverse(rows_.begin(), rows_.end());
  // Turning the rows round also reverses the drawings of a single line, so for equal dates the
  // order field puts them right again. Rows equal in both stay as they are, which needs the stable
  // sort.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    return a.date.Key() != b.date.Key() ? a.date.Key() < b.date.Key() : a.order < b.order;
  });

  // Brings keep into 1..kMaxDrawings, so the store has room and at least one drawing remains: 0
  // becomes 1, and 500 becomes 200.
  result_.keep = std::clamp(options_.keep, 1, kMaxDrawings);
  if (rows_.size() > static_cast<size_t>(result_.keep)) {
    result_.leftOut = static_cast<int>(rows_.size()) - result_.keep;
    // The rows are sorted oldest first, so the cut takes the oldest: of 250 rows with a keep of
    // 200, the first 50 go.
    rows_.erase(rows_.begin(), rows_.begin() + result_.leftOut);
  }

  // These point into rows_, which must not grow, shrink or be reordered from here on.
  std::vector<const Row*> kept, withBonus;
  for (const Row& row : rows_) {
    kept.push_back(&row);
    if (!row.bonus.empty()) withBonus.push_back(&row);
  }
  result_.file =
      FileOf(kept, options_.zeroAs, [](const Row& r) -> const std::vector<int>& { return r.numbers; });
  if (bonusRead_) {
    // The bonus file holds only drawings that have a bonus, so it can be shorter than the main
    // one; this is the difference.
    result_.bonusMissing = static_cast<int>(kept.size() - withBonus.size());
    if (!withBonus.empty())
      result_.bonus =
          FileOf(withBonus, options_.zeroAs, [](const Row& r) -> const std::vector<int>& { return r.bonus; });
  }

  for (size_t i = 0; i < rows_.size(); ++i) {
    // Counts days, not drawings. A day is counted at its second row only, so three drawings of one
    // date add 1. This relies on equal dates being neighbours after the sort.
    if (i > 0 && rows_[i].date.Key() == rows_[i - 1].date.Key() &&
        (i == 1 || rows_[i - 2].date.Key() != rows_[i].date.Key()))
      ++result_.sharedDates;
    if (options_.today > 0 && rows_[i].date.Key() > options_.today) {
      ++result_.futureCount;
      // Overwritten by each later date, so the last one in the future remains.
      result_.futureLast = WrittenDate(rows_[i].date);
    }
  }

  const int dateColumn = static_cast<int>(dateColumn_) + 1;
  size_t lastUsed = firstColumn_;
  // The description names the columns really used, which can end before lastColumn_, for instance
  // when only the first few numbers are wanted.
  for (const Row& row : rows_) lastUsed = std::max(lastUsed, row.lastColumn);
  result_.description = (sourceText_.encoding.empty() ? "" : std::string(sourceText_.encoding) + " text, ") +
                        SeparatorName(separator_) + " separated, " +
                        (header_ ? "a header row, " : "no header row, ") +
                        (newestFirst ? "newest first, " : "") + style_.Name() + " in column " +
                        std::to_string(dateColumn) + ", ";
  if (drawingColumns_.empty()) {
    result_.description +=
        "numbers from " + ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastUsed) + 1);
    if (options_.numbers > 0) result_.description += " (the first " + std::to_string(options_.numbers) + ")";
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
    // Joins the names with commas and puts "before" ahead of the last: three columns give the
    // pattern A, B before C.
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

// Reduces a pattern to its order of letters, in either case: "MM/DD/YYYY" and "m-d-y" both become
// MDY. Anything other than MDY or DMY gives Guess.
DateOrder ParseDateOrder(std::string_view text) {
  std::string letters;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u != 'M' && u != 'D' && u != 'Y') {
      // A foreign letter spoils the whole pattern, while digits, blanks and punctuation are
      // skipped.
      if (std::isalpha(static_cast<unsigned char>(c))) return DateOrder::Guess;
      continue;
    }
    // A run of the same letter counts once, even across skipped characters.
    if (letters.empty() || letters.back() != u) letters += u;
  }
  if (letters == "MDY") return DateOrder::MonthDayYear;
  if (letters == "DMY") return DateOrder::DayMonthYear;
  return DateOrder::Guess;
}

}  // namespace qv
