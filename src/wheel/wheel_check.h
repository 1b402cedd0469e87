#pragma once
// What a wheel really covers. Read from the wheel report as the wheel run writes it (the
// heading, an empty line, the ticket lines, and after a complete run an empty line and the
// total line), or as a copy of it saved from an editor (other spacing, leading zeros, a
// byte-order mark, CR LF or LF, a final Ctrl-Z) or printed (the printer file's title lines
// above it, other printouts around it), the wheel's tickets are checked against every way that m of the drawn
// numbers can lie among the wheeled numbers, m = 1 .. the picks per ticket: for each way, the best ticket is
// the one holding most of those m numbers. The table gives, for each m and each k, the share of the ways in
// which the best ticket holds at least k of them, and the least the best ticket holds (the guarantee for m
// drawn numbers).
//
// Tickets are bit sets over the wheeled numbers, so every count is a look-up.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wheel/wheel_engine.h"

namespace qv {

struct WheelReportReading {
  std::string error;  // set when the text is no wheel report; errorLine then names the line
  int errorLine = 0;

  int numberCount = 0;  // the wheeled numbers, as the heading counts them (by their slots)
  int picks = 0;
  int guarantee = 0;
  // The distinct numbers on the tickets, rising. A number typed in two slots counts once.
  std::vector<uint8_t> numbers;
  // The numbers the check is over: the heading's count, the numbers on no ticket being wheeled
  // numbers that no ticket holds (the wheeling system leaves some out for a few numbers and a
  // small guarantee, and a search may find a wheel without one of them); or, when a ticket
  // holds a number twice (typed in two slots, which the heading counts apart) and the tickets
  // hold more numbers than a ticket does, the distinct numbers of the tickets.
  int checkedCount = 0;
  bool typedTwice = false;        // a ticket holds a number twice
  std::vector<uint32_t> tickets;  // each a bit set over numbers (bit i: numbers[i])
  bool complete = false;          // the run ended with its closing lines
  bool printed = false;           // read from a printed copy
  int headingLine = 0;            // the line of the wheel's heading, 1-based
  int wheelCount = 0;             // the wheels the text holds (a printed copy may hold several)
  int wheelIndex = 0;             // the one read, counted from 1

  bool ok() const { return error.empty(); }
};

// Whether a line is a wheel report's heading ("   Wheel 12 numbers to pick 6, guarantee 4"),
// with any spacing.
bool IsWheelHeading(std::string_view line);

// Reads a wheel report: the wheel of a report, or of a printed copy the last wheel, or with
// index > 0 the index-th. A line that does not fit where it stands is an error.
WheelReportReading ReadWheelReport(std::string_view text, int index = 0);

struct WheelCoverageRow {
  int drawn = 0;                                       // m
  uint64_t cases = 0;                                  // ways m numbers lie among the wheeled ones
  std::array<uint64_t, kWheelMaxPicks + 1> atLeast{};  // [k]: cases whose best ticket holds >= k
  int guaranteed = 0;                                  // the least the best ticket holds
};

// The coverage of tickets (bit sets over numberCount numbers, at most 18) for m = 1..picks
// (and no more than numberCount).
std::vector<WheelCoverageRow> WheelCoverage(const std::vector<uint32_t>& tickets, int numberCount, int picks);

// Whether the best ticket holds at least the guarantee whenever the picks are drawn among
// the wheel's numbers.
bool WheelPromiseHolds(const WheelReportReading& reading, const std::vector<WheelCoverageRow>& rows);

// The check as it is printed: a line on the wheel, the table, and whether the promise holds.
std::string WheelCheckReport(const WheelReportReading& reading, const std::vector<WheelCoverageRow>& rows,
                             std::string_view fileName);

}  // namespace qv
