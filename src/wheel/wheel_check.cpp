#include "wheel/wheel_check.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/text_value.h"

namespace qv {

namespace {

// The lines of a report, without their line ends (CR LF or LF).
std::vector<std::string_view> ReportLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = next;
  }
  return lines;
}

// A decimal number of at most five digits at the front of text, taken off it.
std::optional<int> TakeNumber(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && n < 6 && text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0 || n > 5) return std::nullopt;
  int v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (text[i] - '0');
  text.remove_prefix(n);
  return v;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// The heading "   Wheel V numbers to pick P, guarantee G", exactly as the wheel run writes it.
bool ReadHeading(std::string_view line, int& v, int& p, int& g) {
  std::string_view rest = line;
  std::optional<int> a, b, c;
  if (!TakeText(rest, "   Wheel ") || !(a = TakeNumber(rest)) || !TakeText(rest, " numbers to pick ") ||
      !(b = TakeNumber(rest)) || !TakeText(rest, ", guarantee ") || !(c = TakeNumber(rest)) || !rest.empty())
    return false;
  v = *a;
  p = *b;
  g = *c;
  return WheelHeading(v, p, g) == line;
}

// A ticket line of the given number with picks numbers, each right-aligned in 3 columns.
bool ReadTicketLine(std::string_view line, int ticket, int picks,
                    std::array<uint8_t, kWheelMaxPicks>& numbers) {
  std::string_view rest = line;
  const auto t = TakeNumber(rest);
  if (!t || *t != ticket || !TakeText(rest, ": ") || rest.size() != 3 * static_cast<size_t>(picks))
    return false;
  for (int i = 0; i < picks; ++i) {
    std::string_view field = rest.substr(3 * static_cast<size_t>(i), 3);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    const auto value = TakeNumber(field);
    if (!value || !field.empty() || *value > 255) return false;
    numbers[static_cast<size_t>(i)] = static_cast<uint8_t>(*value);
  }
  return TicketLineText(ticket, numbers.data(), picks) == line;
}

WheelReportReading Failed(WheelReportReading r, int line, std::string message) {
  r.errorLine = line;
  r.error = std::move(message);
  return r;
}

std::string Share(uint64_t part, uint64_t whole) {
  // Tenths of a percent, cut (not rounded) so that 100.0% means every case.
  const uint64_t tenths = whole == 0 ? 0 : part * 1000 / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

}  // namespace

WheelReportReading ReadWheelReport(std::string_view text) {
  WheelReportReading r;
  const std::vector<std::string_view> lines = ReportLines(text);
  if (lines.empty()) return Failed(r, 0, "is empty");
  if (!ReadHeading(lines[0], r.numberCount, r.picks, r.guarantee))
    return Failed(r, 1, "is not a wheel report: its first line is not a wheel heading");
  if (r.picks < 1 || r.picks > kWheelMaxPicks || r.guarantee < 1 || r.guarantee > r.picks ||
      r.numberCount <= r.picks || r.numberCount > kWheelMaxNumbers)
    return Failed(r, 1, "names a wheel the program does not build");
  if (lines.size() < 2 || !lines[1].empty())
    return Failed(r, 2, "is not a wheel report: no empty line after the heading");

  std::vector<std::array<uint8_t, kWheelMaxPicks>> tickets;
  size_t i = 2;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    std::array<uint8_t, kWheelMaxPicks> numbers{};
    if (!ReadTicketLine(lines[i], static_cast<int>(tickets.size()) + 1, r.picks, numbers))
      return Failed(r, static_cast<int>(i) + 1,
                    "holds a line that is not ticket " + std::to_string(tickets.size() + 1) + " of " +
                        std::to_string(r.picks) + " numbers");
    tickets.push_back(numbers);
  }
  if (tickets.empty()) return Failed(r, 3, "holds no tickets");
  if (i < lines.size()) {
    // The closing lines of a complete run: an empty line, then the total line unless the
    // guarantee equals the picks.
    r.complete = true;
    ++i;
    if (i < lines.size() && r.guarantee < r.picks) {
      std::string_view rest = lines[i];
      const bool total = TakeText(rest, "Total ") && TakeNumber(rest) && rest == " combinations checked";
      if (total) ++i;
    }
    if (i < lines.size())
      return Failed(r, static_cast<int>(i) + 1, "goes on after the closing lines of the wheel");
  }

  bool repeats = false;
  for (const auto& t : tickets) {
    for (int k = 0; k < r.picks; ++k) {
      r.numbers.push_back(t[static_cast<size_t>(k)]);
      for (int j = 0; j < k; ++j) repeats = repeats || t[static_cast<size_t>(j)] == t[static_cast<size_t>(k)];
    }
  }
  std::sort(r.numbers.begin(), r.numbers.end());
  r.numbers.erase(std::unique(r.numbers.begin(), r.numbers.end()), r.numbers.end());
  const int distinct = static_cast<int>(r.numbers.size());
  if (distinct > r.numberCount)
    return Failed(r, 1,
                  "has tickets holding " + std::to_string(distinct) + " numbers, more than the " +
                      std::to_string(r.numberCount) + " of its heading");
  // The heading counts the wheeled numbers by their slots: a number the player put in two slots
  // is counted twice there (and shows on a ticket twice), so only without repeats does a
  // shortfall mean numbers on no ticket.
  if (!repeats) r.numbersOnNoTicket = r.numberCount - distinct;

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

std::vector<WheelCoverageRow> WheelCoverage(const std::vector<uint32_t>& tickets, int numberCount,
                                            int picks) {
  std::vector<WheelCoverageRow> rows;
  if (numberCount < 1 || numberCount > kWheelMaxNumbers) return rows;
  const int top = std::min({picks, numberCount, kWheelMaxPicks});
  const uint32_t all = (uint32_t{1} << numberCount) - 1;

  // within[s]: the set s lies on one ticket.
  std::vector<uint8_t> within(size_t{1} << numberCount, 0);
  for (uint32_t ticket : tickets) {
    ticket &= all;
    if (within[ticket]) continue;  // an equal ticket has marked every part of it already
    for (uint32_t s = ticket;; s = (s - 1) & ticket) {
      within[s] = 1;
      if (s == 0) break;
    }
  }

  // best[s]: the most of s that one ticket holds. A set on no ticket has a best ticket that
  // misses one of its numbers, so its best is the best of the set without some number.
  std::vector<uint8_t> best(size_t{1} << numberCount, 0);
  std::array<std::array<uint64_t, kWheelMaxPicks + 1>, kWheelMaxPicks + 1> byBest{};
  for (uint32_t s = 1; s <= all; ++s) {
    const int m = std::popcount(s);
    if (m > top) continue;
    uint8_t b = 0;
    if (within[s]) {
      b = static_cast<uint8_t>(m);
    } else {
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
    for (int k = m; k >= 0; --k) {
      atLeast += counts[static_cast<size_t>(k)];
      row.atLeast[static_cast<size_t>(k)] = atLeast;
    }
    row.cases = atLeast;
    row.guaranteed = 0;
    while (row.guaranteed < m && counts[static_cast<size_t>(row.guaranteed)] == 0) ++row.guaranteed;
    rows.push_back(row);
  }
  return rows;
}

std::string WheelCheckReport(const WheelReportReading& r, const std::vector<WheelCoverageRow>& rows,
                             std::string_view fileName) {
  const std::string g = std::to_string(r.guarantee), p = std::to_string(r.picks);
  std::string out = std::string(fileName) + ": " + std::to_string(r.numberCount) + " numbers, " +
                    std::to_string(r.tickets.size()) +
                    (r.tickets.size() == 1 ? " ticket of " : " tickets of ") + p + ", promising " + g +
                    " if " + p + " are drawn.\n";
  if (!r.complete)
    out +=
        "The wheel run was interrupted: the report ends before its closing lines, so tickets may be "
        "missing.\n";
  if (r.numbersOnNoTicket > 0)
    out += std::to_string(r.numbersOnNoTicket) +
           (r.numbersOnNoTicket == 1 ? " wheeled number is" : " wheeled numbers are") + " on no ticket.\n";
  out +=
      "For m of the drawn numbers among the wheeled ones, in every way they can fall: the share of\n"
      "the ways in which the best ticket holds at least k of them, and the least it holds.\n\n";
  out += "  m      cases  least";
  for (int k = 1; k <= r.picks && k <= static_cast<int>(rows.size()); ++k)
    out += RightAligned("k=" + std::to_string(k), 8);
  out += "\n";
  for (const WheelCoverageRow& row : rows) {
    out += RightAligned(std::to_string(row.drawn), 3) + RightAligned(std::to_string(row.cases), 11) +
           RightAligned(std::to_string(row.guaranteed), 7);
    for (int k = 1; k <= row.drawn; ++k)
      out += RightAligned(Share(row.atLeast[static_cast<size_t>(k)], row.cases), 8);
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
  }
  return out;
}

}  // namespace qv
