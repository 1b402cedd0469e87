#pragma once
// The wheel engine: turns up to 18 numbers, the picks per ticket and the guarantee into
// tickets. It writes the tickets of a seed table when one exists for the triple, then walks
// through every combination of picks of the numbers and keeps a combination when it shares
// fewer than guarantee numbers with every ticket kept so far; after each kept combination
// it also tries the combination read from the numbers backwards. With the guarantee equal
// to the picks every combination is a ticket.
//
// The engine only computes: its lines go to a report sink (ticket lines to the wheel window and
// the report, the closing lines to the report only), and a waiting key, asked after every
// combination, ends it without being read.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/report_sink.h"
#include "wheel/wheel_parameters.h"

namespace qv {

inline constexpr int kWheelMaxNumbers = kWheelSlots;  // the wheel parameters' number slots
inline constexpr int kWheelMaxPicks = 9;

struct WheelInput {
  int numberCount = 0;                                  // V, more than picks, at most 18
  int picks = 0;                                        // P, 2..9
  int guarantee = 0;                                    // G, 1..P
  std::array<uint8_t, kWheelMaxNumbers + 1> numbers{};  // positions 1..V; [0] unused
};

// How a candidate is compared with the kept tickets.
enum class WheelCounting {
  // The pairs of equal numbers over all picks x picks pairs, ticket by ticket.
  Literal,
  // Common numbers as bit sets of positions while the numbers are distinct (where the pair
  // count is the count of common numbers); the literal count when a number repeats.
  Fast,
};

struct WheelOutcome {
  bool interrupted = false;
  uint16_t ticketCount = 0;       // tickets written, seed tickets included
  uint16_t combinationCount = 0;  // combinations gone through
};

// Builds the wheel. keyWaiting is asked after every combination; when it answers true the
// engine returns at once, without the closing lines.
WheelOutcome BuildWheel(const WheelInput& input, ReportSink& sink, const std::function<bool()>& keyWaiting,
                        WheelCounting counting = WheelCounting::Fast);

// A ticket line: "T: " and the numbers, already in rising order, each right-aligned in 3
// columns.
std::string TicketLineText(int ticket, const uint8_t* numbers, int count);

// The heading the wheel run gives the report: "   Wheel 12 numbers to pick 6, guarantee 4".
std::string WheelHeading(int numberCount, int picks, int guarantee);

// The title line a printed copy of the wheel report has above the report.
inline constexpr std::string_view kWheelPrintTitle = "WHEELING of numbers: ";

// The closing line of a complete run that is not a full wheel.
std::string TotalLineText(int combinationCount);

}  // namespace qv
