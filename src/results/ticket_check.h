#pragma once
// Tickets checked against the drawings of a results file, beside what chance gives.
//
// A ticket matches a drawing in the positions whose drawn number it holds: in a lotto that is
// the numbers the two share; in a game with repeats (digit and card games) a number drawn at
// two positions counts twice, as the back test counts a pick's hits. By chance, a ticket
// holding m numbers of the game matches k of a drawing's P numbers with the hypergeometric
// chance over the game's N numbers (a lotto), or the binomial chance of P positions each
// holding one of its m numbers with chance m / N (a game with repeats). The expected count of
// ticket-drawings matching exactly k is the sum of those chances over the tickets and the
// drawings checked, exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/backtest.h"
#include "results/drawing_store.h"

namespace qv {

// A ticket that no drawing of the game can match in full.
struct TicketNote {
  int ticket = 0;            // its index among the tickets, from 0
  std::vector<int> outside;  // its numbers the game never draws
  int distinct = 0;          // its distinct numbers (more than a drawing holds in a lotto)
};

struct CheckedDrawing {
  int drawing = 0;  // 1..drawingCount
  std::string date;
  std::vector<int> numbers;        // as drawn (a stored 0 as 0)
  int best = 0;                    // the most numbers a ticket matched
  std::vector<int> bestTickets;    // the tickets that matched that many, indexes from 0
  std::vector<int64_t> byMatched;  // [k]: the tickets that matched exactly k, k = 0..P
};

struct MatchedRow {
  int numbers = 0;       // k
  int64_t observed = 0;  // ticket-drawings that matched exactly k
  double expected = 0;   // by chance, exactly
  // The chance of at least as many: exact when TicketCheck::exactChance, else with the
  // ticket-drawings taken as independent trials, each with its ticket's own chance (exact for
  // one ticket; tickets that share numbers match together, so then it is a guide).
  double atLeastAsMany = 1;
};

struct TicketCheck {
  GameModel game;
  int tickets = 0;
  std::vector<TicketNote> notes;
  std::vector<CheckedDrawing> checked;
  std::vector<MatchedRow> matched;  // k = 0..P
  // The chance of at least as many was counted exactly, every way a drawing can fall on the
  // tickets' numbers (when they hold at most 20 numbers among them and that is quick).
  bool exactChance = false;
};

// Checks the tickets (numbers as the files give them; a 0 is the game's drawn 0) against the
// drawings of the store listed in `drawings` (numbers 1..drawingCount).
TicketCheck CheckTickets(const std::vector<std::vector<int>>& tickets, const DrawingStore& store,
                         const std::vector<int>& drawings);

// The chance that a ticket holding `inGame` numbers of the game matches exactly k, k = 0..P.
std::vector<double> MatchChance(const GameModel& game, int inGame);

// Prizes: an amount a count of numbers matched, one count the jackpot; amounts in cents.
struct PrizeTable {
  std::vector<std::optional<int64_t>> amount;  // [k]: the prize for matching k, when there is one
  int jackpot = -1;                            // the count that wins the jackpot, -1 for none
};

// Reads "3=10,4=100,5=5000,6=jackpot": counts of 0..10 and amounts of at most two decimals.
// Nothing when the text is not such a list.
std::optional<PrizeTable> ReadPrizes(std::string_view text);
// Reads an amount such as 2, 2.5 or 2.50 into cents.
std::optional<int64_t> ReadAmount(std::string_view text);
// Cents as text: 1250 "12.50", 1200 "12".
std::string AmountText(int64_t cents);
std::string AmountText(double cents);

struct PrizeOutcome {
  int64_t won = 0;         // cents, the jackpot left out
  double expectedWon = 0;  // cents, by chance
  int64_t jackpots = 0;    // ticket-drawings that won the jackpot
  double expectedJackpots = 0;
  int64_t cost = 0;  // cents: every ticket on every drawing checked
};

PrizeOutcome PrizesOf(const TicketCheck& check, const PrizeTable& prizes, int64_t costCents);

}  // namespace qv
