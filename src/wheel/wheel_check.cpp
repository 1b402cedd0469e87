#include "wheel/wheel_check.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>

#include "core/program_name.h"
#include "core/text_lines.h"
#include "core/text_value.h"

namespace qv {

namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The words of a line: runs of characters between blanks, a ',' or a ':' a word of its own.
std::vector<std::string_view> Words(std::string_view line) {
  // "Wheel 7 numbers to pick 3, guarantee 2" gives nine words, the comma being the seventh; "1: 3
  // 5 9" gives five. The readers below first compare the count of words and only then look at
  // single ones.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    const size_t start = i;
    if (line[i] == ',' || line[i] == ':') {
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != ':') ++i;
    }
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A word of digits (leading zeros allowed) worth at most 99999.
std::optional<int> NumberWord(std::string_view word) {
  if (word.empty() || word.size() > 10) return std::nullopt;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v stays below a million and cannot overflow.
    if (v > 99999) return std::nullopt;
  }
  return v;
}

// Only the word from the report is made lower case, so the expected word must be given in lower
// case.
bool SameWord(std::string_view word, std::string_view expected) {
  return word.size() == expected.size() &&
         std::equal(word.begin(), word.end(), expected.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The heading "   Wheel V numbers to pick P, guarantee G", with any spacing.
bool ReadHeading(std::string_view line, int& v, int& p, int& g) {
  const auto w = Words(line);
  if (w.size() != 9 || !SameWord(w[0], "wheel") || !SameWord(w[2], "numbers") || !SameWord(w[3], "to") ||
      !SameWord(w[4], "pick") || w[6] != "," || !SameWord(w[7], "guarantee"))
    return false;
  const auto a = NumberWord(w[1]), b = NumberWord(w[5]), c = NumberWord(w[8]);
  if (!a || !b || !c) return false;
  v = *a;
  p = *b;
  g = *c;
  return true;
}

// A ticket line "T: " and picks numbers, with any spacing.
bool ReadTicketLine(std::string_view line, int ticket, int picks,
                    std::array<uint8_t, kWheelMaxPicks>& numbers) {
  const auto w = Words(line);
  // The ticket must carry the very number expected next. A first word that is no number gives
  // nullopt, which equals no ticket number.
  if (w.size() != 2 + static_cast<size_t>(picks) || w[1] != ":" || NumberWord(w[0]) != ticket) return false;
  for (int i = 0; i < picks; ++i) {
    const auto value = NumberWord(w[2 + static_cast<size_t>(i)]);
    // The numbers are kept in single bytes, so a larger one is refused rather than cut.
    if (!value || *value > 255) return false;
    numbers[static_cast<size_t>(i)] = static_cast<uint8_t>(*value);
  }
  return true;
}

bool IsTotalLine(std::string_view line) {
  // The count in the line only has to be a number; it is not compared with the wheel.
  const auto w = Words(line);
  return w.size() == 4 && SameWord(w[0], "total") && NumberWord(w[1]) && SameWord(w[2], "combinations") &&
         SameWord(w[3], "checked");
}

bool IsPrintTitle(std::string_view line) {
  const auto w = Words(line), title = Words(kWheelPrintTitle);
  return std::equal(w.begin(), w.end(), title.begin(), title.end());
}

// The line before i that is not blank; -1 when there is none.
int PreviousLine(const std::vector<std::string_view>& lines, int i) {
  // Starts at the line before i, so passing the number of lines finds the last line that is not
  // blank.
  for (--i; i >= 0; --i)
    if (!IsBlank(lines[static_cast<size_t>(i)])) return i;
  return -1;
}

uint64_t Choose(int n, int k) {
  uint64_t c = 1;
  // Multiplying before dividing keeps each step exact, since c is itself a whole count of
  // combinations after every turn. For 3 of 7 it goes 1, 5, 15, 35.
  for (int i = 1; i <= k; ++i) c = c * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
  return c;
}

WheelReportReading Failed(WheelReportReading r, int line, std::string message) {
  r.errorLine = line;
  r.error = std::move(message);
  return r;
}

// Reads the wheel whose heading is lines[h].
WheelReportReading ReadWheelAt(WheelReportReading r, const std::vector<std::string_view>& lines, size_t h) {
  const int headingLine = static_cast<int>(h) + 1;
  r.headingLine = headingLine;
  ReadHeading(lines[h], r.numberCount, r.picks, r.guarantee);
  if (r.picks < 1 || r.picks > kWheelMaxPicks || r.guarantee < 1 || r.guarantee > r.picks ||
      r.numberCount <= r.picks || r.numberCount > kWheelMaxNumbers)
    return Failed(r, headingLine, "names a wheel the program does not build");
  size_t i = h + 1;
  if (i >= lines.size() || !IsBlank(lines[i]))
    return Failed(r, headingLine + 1, "is not a wheel report: no empty line after the heading");
  while (i < lines.size() && IsBlank(lines[i])) ++i;

  std::vector<std::array<uint8_t, kWheelMaxPicks>> tickets;
  for (; i < lines.size() && !IsBlank(lines[i]); ++i) {
    std::array<uint8_t, kWheelMaxPicks> numbers{};
    if (!ReadTicketLine(lines[i], static_cast<int>(tickets.size()) + 1, r.picks, numbers))
      return Failed(r, static_cast<int>(i) + 1,
                    "holds a line that is not ticket " + std::to_string(tickets.size() + 1) + " of " +
                        std::to_string(r.picks) + " numbers");
    tickets.push_back(numbers);
  }
  if (tickets.empty()) return Failed(r, static_cast<int>(std::min(i, lines.size())) + 1, "holds no tickets");
  // The closing lines of a complete run: an empty line, then the total line unless the
  // guarantee equals the picks. A printed copy ends every printout with empty lines, so there
  // only the total line, or a full wheel's every ticket, tells a complete run; and other
  // printouts may follow.
  while (i < lines.size() && IsBlank(lines[i])) {
    r.complete = !r.printed;
    ++i;
  }
  if (i < lines.size() && r.guarantee < r.picks && IsTotalLine(lines[i])) {
    r.complete = true;
    ++i;
  }
  if (r.printed && r.guarantee == r.picks) r.complete = tickets.size() == Choose(r.numberCount, r.picks);
  while (i < lines.size() && IsBlank(lines[i])) ++i;
  if (i < lines.size() && !r.printed)
    return Failed(r, static_cast<int>(i) + 1, "goes on after the closing lines of the wheel");

  // A ticket that holds a number twice shows that the player typed it in two slots, which the
  // heading counts apart.
  bool typedTwice = false;
  for (const auto& t : tickets) {
    for (int k = 0; k < r.picks; ++k) r.numbers.push_back(t[static_cast<size_t>(k)]);
    std::array<uint8_t, kWheelMaxPicks> held = t;
    std::sort(held.begin(), held.begin() + r.picks);
    typedTwice =
        typedTwice || std::adjacent_find(held.begin(), held.begin() + r.picks) != held.begin() + r.picks;
  }
  std::sort(r.numbers.begin(), r.numbers.end());
  r.numbers.erase(std::unique(r.numbers.begin(), r.numbers.end()), r.numbers.end());
  const int distinct = static_cast<int>(r.numbers.size());
  if (distinct > r.numberCount)
    return Failed(r, headingLine,
                  "has tickets holding " + std::to_string(distinct) + " numbers, more than the " +
                      std::to_string(r.numberCount) + " of its heading");
  r.typedTwice = typedTwice;
  // Over no more numbers than a ticket holds there is no wheel to check: then the heading's count.
  r.checkedCount = typedTwice && distinct > r.picks ? distinct : r.numberCount;
  for (const auto& t : tickets) {
    uint32_t set = 0;
    for (int k = 0; k < r.picks; ++k) {
      const auto at = std::lower_bound(r.numbers.begin(), r.numbers.end(), t[static_cast<size_t>(k)]);
      set |= uint32_t{1} << (at - r.numbers.begin());
    }
    r.tickets.push_back(set);
  }
  return r;
}

// 2 of 3 gives 666 tenths, shown as 66.6%; 1999 of 2000 gives 99.9%, where rounding would claim
// 100.0%.
std::string Share(uint64_t part, uint64_t whole) {
  // Tenths of a percent, cut (not rounded) so that 100.0% means every case.
  const uint64_t tenths = whole == 0 ? 0 : part * 1000 / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

}  // namespace

bool IsWheelHeading(std::string_view line) {
  int v = 0, p = 0, g = 0;
  return ReadHeading(line, v, p, g);
}

WheelReportReading ReadWheelReport(std::string_view text, int index) {
  WheelReportReading r;
  const std::vector<std::string_view> lines = SavedCopyLines(text);
  const int first = PreviousLine(lines, static_cast<int>(lines.size()));
  if (first < 0) return Failed(r, 0, "is empty");
  size_t top = 0;
  while (IsBlank(lines[top])) ++top;
  int v = 0, p = 0, g = 0;
  std::vector<size_t> headings;
  if (ReadHeading(lines[top], v, p, g)) {
    // A report holds one wheel.
    headings.push_back(top);
  } else {
    // A printed copy: each wheel's heading comes after the title line of its printout.
    for (size_t i = top; i < lines.size(); ++i) {
      const int before = PreviousLine(lines, static_cast<int>(i));
      if (before >= 0 && IsPrintTitle(lines[static_cast<size_t>(before)]) && ReadHeading(lines[i], v, p, g))
        headings.push_back(i);
    }
    if (headings.empty()) {
      if (lines[top].starts_with(kProgramTitle))
        return Failed(r, static_cast<int>(top) + 1, "is a printed copy that holds no wheel");
      return Failed(r, static_cast<int>(top) + 1,
                    "is not a wheel report: its first line is not a wheel heading");
    }
    r.printed = true;
  }
  r.wheelCount = static_cast<int>(headings.size());
  if (index > r.wheelCount)
    return Failed(r, 0,
                  "holds " + std::to_string(r.wheelCount) + (r.wheelCount == 1 ? " wheel" : " wheels") +
                      ", so there is no wheel " + std::to_string(index));
  r.wheelIndex = index > 0 ? index : r.wheelCount;
  return ReadWheelAt(r, lines, headings[static_cast<size_t>(r.wheelIndex - 1)]);
}

// Looks at the row in which as many numbers are drawn as a ticket holds. Without such a row, as
// when the coverage came back empty, the promise counts as not kept.
bool WheelPromiseHolds(const WheelReportReading& r, const std::vector<WheelCoverageRow>& rows) {
  const auto promised =
      std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.drawn == r.picks; });
  return promised != rows.end() && promised->guaranteed >= r.guarantee;
}

std::vector<WheelCoverageRow> WheelCoverage(const std::vector<uint32_t>& tickets, int numberCount,
                                            int picks) {
  std::vector<WheelCoverageRow> rows;
  // The count is both a shift width and the exponent of two table sizes, so a count out of range
  // gives no rows at all.
  if (numberCount < 1 || numberCount > kWheelMaxNumbers) return rows;
  const int top = std::min({picks, numberCount, kWheelMaxPicks});
  // One bit for each number: 4 numbers give 15.
  const uint32_t all = (uint32_t{1} << numberCount) - 1;

  // within[s]: the set s lies on one ticket.
  std::vector<uint8_t> within(size_t{1} << numberCount, 0);
  for (uint32_t ticket : tickets) {
    // Bits beyond the number count would index past the table.
    ticket &= all;
    if (within[ticket]) continue;  // an equal ticket has marked every part of it already
    // Visits each subset of the ticket once, in falling order: ticket 11 gives 11, 10, 9, 8, 3, 2,
    // 1, 0. The stop at 0 has to come before the step, because 0 - 1 wraps round and would start
    // again at the whole ticket.
    for (uint32_t s = ticket;; s = (s - 1) & ticket) {
      within[s] = 1;
      if (s == 0) break;
    }
  }

  // best[s]: the most of s that one ticket holds. A set on no ticket has a best ticket that
  // misses one of its numbers, so its best is the best of the set without some number.
  std::vector<uint8_t> best(size_t{1} << numberCount, 0);
  std::array<std::array<uint64_t, kWheelMaxPicks + 1>, kWheelMaxPicks + 1> byBest{};
  // Rising order is needed: a set without one of its numbers is a smaller value, so its best is
  // already there when it is looked up.
  for (uint32_t s = 1; s <= all; ++s) {
    const int m = std::popcount(s);
    // Larger sets get no row, and smaller ones never look them up.
    if (m > top) continue;
    uint8_t b = 0;
    if (within[s]) {
      b = static_cast<uint8_t>(m);
    } else {
      // rest & (~rest + 1) is the lowest bit left in rest, so each turn tries s without one of its
      // numbers. For s = 6 these are 4 and 2.
      for (uint32_t rest = s; rest != 0; rest &= rest - 1) b = std::max(b, best[s & ~(rest & (~rest + 1))]);
    }
    best[s] = b;
    ++byBest[static_cast<size_t>(m)][b];
  }

  for (int m = 1; m <= top; ++m) {
    WheelCoverageRow row;
    row.drawn = m;
    const auto& counts = byBest[static_cast<size_t>(m)];
    uint64_t atLeast = 0;
    // Summing from the top makes each entry include the better cases. If 30 of 35 draws of 3 have
    // a best of 3 and the other 5 a best of 2, then atLeast is 30 for k = 3 and 35 for k = 2, 1
    // and 0.
    for (int k = m; k >= 0; --k) {
      atLeast += counts[static_cast<size_t>(k)];
      row.atLeast[static_cast<size_t>(k)] = atLeast;
    }
    // After k = 0 the sum takes in every set of m numbers, so it is the number of cases.
    row.cases = atLeast;
    // The least is the first k that some draw has as its best; in the same example the counts for
    // 0 and 1 are 0, which gives 2.
    row.guaranteed = 0;
    while (row.guaranteed < m && counts[static_cast<size_t>(row.guaranteed)] == 0) ++row.guaranteed;
    rows.push_back(row);
  }
  return rows;
}

std::string WheelCheckReport(const WheelReportReading& r, const std::vector<WheelCoverageRow>& rows,
                             std::string_view fileName) {
  const std::string g = std::to_string(r.guarantee), p = std::to_string(r.picks);
  const int distinct = static_cast<int>(r.numbers.size());
  // Every line fits a terminal's 80 columns, the widest table (9 numbers a ticket) too.
  std::string out =
      Wrapped(std::string(fileName) + ": " + std::to_string(r.checkedCount) + " numbers, " +
              std::to_string(r.tickets.size()) + (r.tickets.size() == 1 ? " ticket of " : " tickets of ") +
              p + ", promising " + g + " if " + p + " are drawn.");
  if (r.printed)
    out += Wrapped("The printed copy of wheel " + std::to_string(r.wheelIndex) + " of " +
                   std::to_string(r.wheelCount) + ", from line " + std::to_string(r.headingLine) + ".");
  if (!r.complete)
    out += Wrapped(
        "The wheel run was interrupted: the report ends before its closing lines, so tickets may be "
        "missing.");
  if (distinct < r.checkedCount)
    out += Wrapped("The heading counts " + std::to_string(r.numberCount) + " numbers, the tickets hold " +
                   std::to_string(distinct) + " of them: " +
                   (r.checkedCount - distinct == 1
                        ? std::string("the 1 other, on no ticket, is checked as a number")
                        : "the " + std::to_string(r.checkedCount - distinct) +
                              " others, on no ticket, are checked as numbers") +
                   " that no ticket holds.");
  else if (distinct < r.numberCount)
    out += Wrapped("The heading counts " + std::to_string(r.numberCount) + " numbers, the tickets hold " +
                   std::to_string(distinct) +
                   " different ones: a number typed twice counts once, and a number on no ticket is not "
                   "checked.");
  out += Wrapped(
      "For m of the drawn numbers among the wheeled ones, in every way they can fall: the share of the ways "
      "in which the best ticket holds at least k of them (cut down, not rounded, so that 100.0% means every "
      "way), and the least it holds.");
  out += "\n";
  out += "  m   cases least";
  for (int k = 1; k <= r.picks && k <= static_cast<int>(rows.size()); ++k)
    out += RightAligned("k=" + std::to_string(k), 7);
  out += "\n";
  for (const WheelCoverageRow& row : rows) {
    out += RightAligned(std::to_string(row.drawn), 3) + RightAligned(std::to_string(row.cases), 8) +
           RightAligned(std::to_string(row.guaranteed), 6);
    for (int k = 1; k <= row.drawn; ++k)
      out += RightAligned(Share(row.atLeast[static_cast<size_t>(k)], row.cases), 7);
    out += "\n";
  }
  out += "\n";
  const auto promised =
      std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.drawn == r.picks; });
  if (promised != rows.end()) {
    if (promised->guaranteed >= r.guarantee)
      out += "The promise holds: " + g + " if " + p + " are drawn";
    else
      out += "The promise does not hold: " + g + " if " + p + " are drawn is promised, " +
             std::to_string(promised->guaranteed) + " is sure";
    out += promised->guaranteed > r.guarantee ? " (even " + std::to_string(promised->guaranteed) + ").\n"
                                              : ".\n";
    // The heading counts slots, so a number typed in two of them reads as one on no ticket; over
    // the numbers the tickets hold alone, the promise may hold where it does not over them all.
    if (promised->guaranteed < r.guarantee && distinct < r.checkedCount && distinct > r.picks &&
        WheelPromiseHolds(r, WheelCoverage(r.tickets, distinct, r.picks)))
      out += Wrapped("Over the " + std::to_string(distinct) +
                     " numbers the tickets hold, it holds: the promise of a wheel with a number typed in "
                     "two slots.");
  }
  return out;
}

}  // namespace qv
