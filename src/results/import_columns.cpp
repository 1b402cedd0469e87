// What each column after the date holds: the drawing's numbers, a drawing of its own, a second
// pool, the numbers again, amounts, or something its header names; and the summary's lines
// for the columns left out.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "results/import_numbers.h"
#include "results/importer.h"

namespace qv::imports {

// Columns are counted from 0 inside and from 1 in messages: c = 2 gives "column 3", followed by
// its header in brackets when it has one.
std::string Importer::ColumnName(size_t c) const {
  std::string name = "column " + std::to_string(c + 1);
  if (c < headerNames_.size() && !headerNames_[c].empty()) name += " (" + Shown(headerNames_[c]) + ")";
  return name;
}

// Takes the first counts, on which the later choices rest, in one pass over the lines. Marking the
// date's column and those before it as counted also keeps them out of the selection below.
void Importer::CountColumns() {
  // The date's column, those before it and those of other dates are never counted: their
  // counts stay none.
  for (size_t c = 0; c < kSearchedColumns; ++c) counted_[c] = c <= dateColumn_ || IsOtherDate(c);
  // Without a header, or when a count of numbers is given without columns, the header's words do
  // not choose, so every remaining column is counted; otherwise only number and pool columns are.
  const bool all = !header_ || (options_.numbers > 0 && options_.firstColumn == 0);
  std::array<bool, kSearchedColumns> now{};
  for (size_t c = 0; c < kSearchedColumns; ++c)
    now[c] = !counted_[c] && (all || KindOf(c) == HeaderKind::Number || IsPoolKind(KindOf(c)));
  CountColumnsOf(now, true);
}

// Adds the cells of the chosen columns to the per-column counts, using only lines whose date can
// be read. countDated may be true in one pass only, or dated_ would count the same lines twice.
void Importer::CountColumnsOf(const std::array<bool, kSearchedColumns>& which, bool countDated) {
  // Tells Fields how many cells are wanted: with the date in column 0 and columns 1 to 5 chosen,
  // it ends at 6.
  size_t needed = dateColumn_ + 1;
  for (size_t c = 0; c < kSearchedColumns; ++c)
    if (which[c]) {
      needed = std::max(needed, c + 1);
      counted_[c] = true;
    }
  ForEachUsableLine([&](int number, std::string_view line) {
    if (IsHeader(number)) return;
    const auto& fields = Fields(line, needed);
    if (dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
    if (countDated) ++dated_;
    const size_t end = std::min(fields.size(), needed);
    for (size_t c = dateColumn_ + 1; c < end; ++c) {
      if (!which[c]) continue;
      const CellReading cell = ReadCell(fields[c], options_.splitDigits);
      if (cell.filled) ++filled_[c];
      // The count before the increment is tested, so the first amount met in a column is kept as
      // its example.
      if (cell.amount && amount_[c]++ == 0) amountExample_[c] = Trim(fields[c]);
      if (cell.numbers > 0) ++numeric_[c];
      if (cell.numbers > 1) ++joined_[c];
      if (cell.digits) ++digits_[c];
    }
  });
}

// Sets firstColumn_ and lastColumn_, both counted from 0 and both inclusive, or reports why it
// cannot. Columns named in the options win outright; otherwise the counts decide, together with
// the header unless a count of numbers was given.
bool Importer::FindNumberColumns() {
  const int dateColumn = static_cast<int>(dateColumn_) + 1;
  CountColumns();
  if (options_.firstColumn > 0) {
    if (options_.firstColumn <= dateColumn && dateColumn <= options_.lastColumn)
      return Fail("has its dates in column " + std::to_string(dateColumn) + ", which --columns " +
                  std::to_string(options_.firstColumn) + "-" + std::to_string(options_.lastColumn) +
                  " names as a number column");
    // The options count from 1: --columns 2-6 becomes 1 and 5.
    firstColumn_ = static_cast<size_t>(options_.firstColumn - 1);
    lastColumn_ = static_cast<size_t>(options_.lastColumn - 1);
    return true;
  }
  const bool byHeader = options_.numbers == 0;
  // A candidate must mostly hold numbers and no amounts; its header must also call it a number
  // column, unless the count of numbers was given.
  auto numbers = [&](size_t c) {
    return (!byHeader || KindOf(c) == HeaderKind::Number) && Mostly(numeric_, c) && !IsAmount(c);
  };
  size_t first = dateColumn_ + 1;
  // A column with several numbers in a cell is tried first, even if single-number columns stand
  // before it. It loses that preference when NumbersRepeated finds the same numbers spread over
  // single columns.
  if (byHeader) {
    size_t joined = first;
    while (joined < kSearchedColumns && !(numbers(joined) && Mostly(joined_, joined))) ++joined;
    if (joined < kSearchedColumns && !NumbersRepeated(joined)) first = joined;
  }
  // Columns such as the weekday or the time of the drawing may stand between the date and
  // the numbers.
  while (first < kSearchedColumns && !numbers(first)) ++first;
  // One past the end of the run: number columns 1 to 5 give first 1 and end 6. A joined column
  // chosen by the header is a drawing by itself and is not extended; otherwise the run stops at a
  // column that is no candidate or is a known repeat.
  size_t end = first;
  if (first < kSearchedColumns) {
    ++end;
    if (!(byHeader && Mostly(joined_, first)))
      while (end < kSearchedColumns && numbers(end) && !repeats_.contains(end)) ++end;
  }
  // Left with one number a drawing, or none, while a column the header names otherwise holds
  // several numbers on every line ("Powerball Winning Numbers"): that column is the drawing.
  if (byHeader && (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
    // Takes the first joined column whatever its header says, and headerOverruled_ records that.
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
      if (Joined(c) && !IsOtherDate(c)) {
        first = c;
        end = c + 1;
        headerOverruled_ = true;
        break;
      }
  }
  // A digit game published as one number a drawing (471) reads as digits only when asked.
  if (!options_.splitDigits && (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
      if (KindOf(c) == HeaderKind::Number && Mostly(digits_, c))
        return Fail("has its numbers as one number of several digits in " + ColumnName(c) +
                    "; for a digit game, read each digit as a number with --split-digits");
  }
  if (first == kSearchedColumns)
    return Fail("has no numbers after its dates in column " + std::to_string(dateColumn) +
                "; name the number columns with --columns A-B");
  firstColumn_ = first;
  lastColumn_ = end - 1;
  // The order matters: a pool in the last number is looked for only when no separate drawing
  // columns were found, and ListLeftOutColumns comes last because it reads drawingColumns_ and
  // repeats_.
  if (byHeader) {
    if (first == lastColumn_ && Mostly(joined_, first)) {
      FindDrawingColumns();
      if (drawingColumns_.empty() && !options_.splitDigits) FindPoolInLastNumber();
    }
    FindRepeatedPools();
    ListLeftOutColumns();
  } else {
    // The count of numbers given decides, but a column of amounts that reads as numbers is
    // still none of them: said, as the header's words are not.
    for (size_t c = lastColumn_ + 1; c < kSearchedColumns; ++c)
      if (Mostly(numeric_, c) && IsAmount(c))
        result_.leftOutColumns.push_back(ColumnName(c) + ": " + AmountWhy(c));
  }
  return true;
}

std::string Importer::AmountWhy(size_t c) const {
  return "it holds amounts or counts (such as " + Quoted(amountExample_[c]) + "), not numbers of a drawing";
}

// Finds the first run of neighbouring single-number columns and compares it with the joined one. A
// run of one column is not compared, and later runs are not looked at.
bool Importer::NumbersRepeated(size_t joined) {
  auto single = [&](size_t c) {
    return c != joined && KindOf(c) == HeaderKind::Number && Mostly(numeric_, c) && !Mostly(joined_, c) &&
           !IsAmount(c);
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

// Compares each joined pool column outside the drawing with all the single ones together, such as
// "3 9" in one column against 3 and 9 in two. The outcome is kept in repeats_, so the return value
// is not needed.
void Importer::FindRepeatedPools() {
  std::vector<size_t> single, joined;
  for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
    if ((c >= firstColumn_ && c <= lastColumn_) || !IsPoolKind(KindOf(c)) || !Mostly(numeric_, c)) continue;
    (Mostly(joined_, c) ? joined : single).push_back(c);
  }
  if (single.empty()) return;
  for (size_t c : joined) NoteRepeat(c, single);
}

// Records column j in repeats_ when it holds the same numbers as cols together on every line
// compared. cols must not be empty, as its front and back are read. One differing or unreadable
// line settles it, and with no line compared the answer is false.
bool Importer::NoteRepeat(size_t j, const std::vector<size_t>& cols) {
  size_t compared = 0;
  bool same = true, rising = true;
  std::vector<std::string_view> a, b;
  std::vector<int> x, y;
  std::string ignored;
  ForEachUsableLine([&](int number, std::string_view line) {
    // The callback does not end the walk over the lines, so after a mismatch the remaining ones
    // are passed over here.
    if (!same || IsHeader(number)) return;
    const auto& fields = Fields(line, std::max(j, cols.back()) + 1);
    if (j >= fields.size() || dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
    a.clear();
    b.clear();
    x.clear();
    y.clear();
    AddTokens(fields[j], a, options_.splitDigits);
    // A cell without numbers says nothing either way and is not counted as compared.
    if (a.empty()) return;
    for (size_t c : cols)
      if (c < fields.size()) AddTokens(fields[c], b, options_.splitDigits);
    if (!ReadNumbers(a, x, ignored) || !ReadNumbers(b, y, ignored)) {
      same = false;
      return;
    }
    // Must come before the sort, which would hide the published order. Equal neighbours count as
    // not rising.
    rising = rising && std::adjacent_find(x.begin(), x.end(), std::greater_equal<>()) == x.end();
    // Sorting both sides makes 9 3 in one column equal to 3 and 9 in two.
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

// Looks for several drawings on one line, each in its own joined column: the header kind and the
// rest of the header agree, but the order differs. If two columns have the same order, the first
// is kept. drawingColumns_ stays empty unless at least two are found.
void Importer::FindDrawingColumns() {
  const auto day = DrawingOfHeader(HeaderName(firstColumn_));
  if (!header_ || !day) return;
  const HeaderKind kind = KindOf(firstColumn_);
  std::vector<std::pair<int, size_t>> found{{day->order, firstColumn_}};
  for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
    if (c == firstColumn_ || IsOtherDate(c) || KindOf(c) != kind || !Joined(c)) continue;
    const auto other = DrawingOfHeader(HeaderName(c));
    if (!other || other->rest != day->rest) continue;
    if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == other->order; }))
      found.emplace_back(other->order, c);
  }
  if (found.size() < 2) return;
  // The drawings follow the order read from the header, not the column: order 2 in column 1 and
  // order 1 in column 3 give columns 3, 1.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& f : found) drawingColumns_.push_back(f.second);
}

// Decides whether the last number of a joined cell belongs to another pool, as in 5 12 23 34 45 7.
// Lines are grouped by how many numbers they hold, and the group with the most lines is judged.
void Importer::FindPoolInLastNumber() {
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
    // With fewer than three numbers there are no two others whose rise could be checked.
    if (tokens.size() < 3 || !ReadNumbers(tokens, values, ignored)) return;
    Shape& shape = shapes[values.size()];
    ++shape.lines;
    const size_t last = values.size() - 1;
    // Stops short of the last number, which is measured separately; one line whose other numbers
    // do not rise rules out its whole group.
    for (size_t k = 1; k < last; ++k) shape.rising = shape.rising && values[k] > values[k - 1];
    if (values[last] <= values[last - 1]) ++shape.breaks;
    shape.lowLast = std::min(shape.lowLast, values[last]);
    shape.highLast = std::max(shape.highLast, values[last]);
    shape.highOthers = std::max(shape.highOthers, *std::max_element(values.begin(), values.end() - 1));
  });
  // On a tie the smaller count of numbers wins, as the map is in key order and max_element keeps
  // the first.
  const auto common = std::max_element(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) {
    return a.second.lines < b.second.lines;
  });
  if (common == shapes.end()) return;
  const Shape& shape = common->second;
  // A digit game's numbers (all 0..9) rise now and then by chance: no second pool is seen in them.
  constexpr int kHighestDigit = 9;
  // The group must cover at least half the dated lines and break the rise at least once, and its
  // highest last number may be at most half the highest of the others: 26 against 69 passes (52),
  // 35 against 69 does not (70).
  if (shape.lines * 2 < dated_ || !shape.rising || shape.breaks == 0 ||
      shape.highLast * 2 > shape.highOthers || shape.highOthers <= kHighestDigit)
    return;
  poolInLast_ = true;
  const std::string range = std::to_string(shape.lowLast) + ".." + std::to_string(shape.highLast);
  result_.decisions.push_back(
      "The last number of " + ColumnName(firstColumn_) + " is a second pool (" + range +
      ", the others rising to " + std::to_string(shape.highOthers) +
      "): " + (options_.bonus ? "it goes to the second pool's file" : "left out; --bonus NAME2 writes it"));
}

// Gives one reason per column, tested in order: a repeat, the header, amounts, then numbers
// outside the chosen columns. A column that meets none of these is not mentioned.
void Importer::ListLeftOutColumns() {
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
      why = AmountWhy(c);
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
  // j ends one past a run of neighbours with equal reasons. Columns 8, 9 and 10 can share one
  // line, while 8 and 9 alone get a line each.
  for (size_t i = 0; i < left.size();) {
    size_t j = i + 1;
    while (j < left.size() && left[j].first == left[j - 1].first + 1 && left[j].second == left[i].second) ++j;
    const auto& [c, why] = left[i];
    // kNamed must match the opening words of the reason built above, since substr cuts off that
    // many characters; change both together. Reasons that mention --bonus keep a line for each
    // column.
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

// Relies on what FindNumberColumns has set. The second pool is sought in the drawing's last
// number, then in columns named as a pool, then in number columns after a joined drawing. Without
// --bonus nothing is sought and the result is true.
bool Importer::FindBonusColumns() {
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
    Counted(c);
    if (numeric_[c] > 0) bonusColumns_.push_back(c);
  }
  if (bonusColumns_.empty()) bonusColumns_ = named;
  // Takes the unbroken run of number columns right after the joined one; with several drawing
  // columns this is not tried.
  if (bonusColumns_.empty() && drawingColumns_.empty() && firstColumn_ == lastColumn_ &&
      Mostly(joined_, firstColumn_))
    for (size_t c = firstColumn_ + 1;
         c < kSearchedColumns && KindOf(c) == HeaderKind::Number && Mostly(numeric_, c); ++c)
      bonusColumns_.push_back(c);
  if (bonusColumns_.empty())
    return Fail("has no second pool (no column of a bonus ball, a red ball or lucky stars) for --bonus");
  for (size_t c : bonusColumns_) {
    if (!result_.bonusDescription.empty()) result_.bonusDescription += ", ";
    result_.bonusDescription += ColumnName(c);
  }
  return true;
}

// Columns 1, 3 and 5 with named false give "columns 2, 4 and 6".
std::string Importer::ColumnList(const std::vector<size_t>& columns, bool named) const {
  std::string text = named ? "Columns " : "columns ";
  for (size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) text += k + 1 == columns.size() ? " and " : ", ";
    text += std::to_string(columns[k] + 1);
    if (named && !HeaderName(columns[k]).empty()) text += " (" + Shown(HeaderName(columns[k])) + ")";
  }
  return text;
}

}  // namespace qv::imports
