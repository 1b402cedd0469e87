#pragma once
// The search for small wheels. A wheel over V numbers with tickets of P numbers and a guarantee
// G covers a way that P drawn numbers can fall among the V when some ticket holds at least G of
// them; it keeps its promise when it covers every way. Numbers are positions 0..V-1, tickets and
// draws are bit sets over them.
//
// The search starts from a wheel that keeps its promise, takes a ticket away and moves numbers
// between tickets until every way is covered again, then takes the next ticket away, for as long
// as it is allowed to run. Several threads search side by side, each from its own seed, and
// each takes every way of moving in turn (a weighted descent, annealing that cools, annealing
// with exchanges, steady annealing, for wheels of many tickets annealing over the orbits of a
// group of turns or affine maps of the numbers, and annealing that cools slowly over many
// turns), giving its own way and the way that found its
// smallest wheel the most time. The smallest wheel found wins, the lowest thread first among
// equals. A thread's moves depend on its seed alone; the clock only decides where it stops.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wheel/wheel_search_common.h"

namespace qv {

// The uncovered ways of a wheel, kept up to date as tickets change. A number moved out of a
// ticket and another moved in changes the cover of only the ways that hold exactly one of the
// two and the right count of the ticket's other numbers, so a move costs C(P-1, G-1) x
// C(V-P-1, P-G) look-ups in each direction instead of a recount.
class WheelCover {
 public:
  WheelCover(int numberCount, int picks, int guarantee, const std::vector<uint32_t>& tickets);

  int numberCount() const { return v_; }
  int picks() const { return p_; }
  int guarantee() const { return g_; }
  const std::vector<uint32_t>& tickets() const { return tickets_; }
  int Uncovered() const { return static_cast<int>(uncovered_.size()); }
  bool IsCovered(uint32_t way) const { return where_[way] < 0; }
  // The uncovered way at index i of 0..Uncovered()-1 (the order changes as the cover does).
  uint32_t UncoveredWay(int i) const { return uncovered_[static_cast<size_t>(i)]; }

  // How the count of uncovered ways would change if the number `out` (on the ticket) gave its
  // place to `in` (not on it).
  int ChangeOfMove(int ticket, int out, int in) const;
  void Move(int ticket, int out, int in);
  // Ways carry weights, 1 to begin with: the change of the uncovered ways' weight by the move.
  int64_t WeightedChangeOfMove(int ticket, int out, int in) const;
  void AddWeight(uint32_t way) {
    if (weight_[way] < kMaxWeight) ++weight_[way];
  }
  // The ways that only this ticket covers.
  int CoveredOnlyBy(int ticket) const;
  void RemoveTicket(int ticket);
  void SwapTickets(int a, int b) {
    std::swap(tickets_[static_cast<size_t>(a)], tickets_[static_cast<size_t>(b)]);
  }
  void AddTicket(uint32_t ticket);

  // The uncovered ways counted afresh from the tickets alone.
  int Recount() const;

  // Each ticket that covers the way (those holding G of it, as a way holds G of a ticket).
  template <typename Each>
  void ForEachTicketCovering(uint32_t way, Each each) const {
    ForEachCoveredWay(way, each);
  }
  // The look-ups a move makes in each direction: C(P-1, G-1) x C(V-P-1, P-G).
  uint64_t LookUpsOfMove() const;

 private:
  template <typename Each>
  void ForEachMovedWay(uint32_t ticket, int out, int in, Each each) const;
  template <typename Each>
  void ForEachCoveredWay(uint32_t ticket, Each each) const;
  void Cover(uint32_t way);
  void Uncover(uint32_t way);

  int v_, p_, g_;
  uint32_t all_;
  std::vector<uint32_t> tickets_;
  std::vector<uint16_t> coverCount_;  // by way (bit set), the tickets holding G of it
  std::vector<int32_t> where_;        // by way, its index in uncovered_ (-1 when covered)
  std::vector<uint32_t> uncovered_;
  static constexpr uint32_t kMaxWeight = 1u << 30;
  std::vector<uint32_t> weight_;  // by way
  // Scratch lists of a move, kept to spare allocations.
  mutable std::vector<uint32_t> inside_, outside_;
};

template <typename Each>
void WheelCover::ForEachCoveredWay(uint32_t ticket, Each each) const {
  std::vector<uint32_t> inside, outside;
  for (int held = g_; held <= p_; ++held) {
    search::SubsetsOfSize(ticket, held, inside);
    search::SubsetsOfSize(all_ & ~ticket, p_ - held, outside);
    for (uint32_t a : inside)
      for (uint32_t b : outside) each(a | b);
  }
}

// The ways P drawn numbers can fall among V: C(V, P).
uint64_t WheelWays(int numberCount, int picks);

// The smallest wheel known for the triple, from the published lotto-design records (tickets of
// 5 or 6 numbers, guarantees 3 to 5, up to 18 numbers) and the wheels this program found where
// it does better than every published one; 0 tickets where the table has no entry.
struct KnownWheel {
  int tickets = 0;
  bool foundHere = false;  // found by this program's search
};
KnownWheel SmallestKnown(int numberCount, int picks, int guarantee);
int SmallestKnownWheel(int numberCount, int picks, int guarantee);

// The fewest tickets any wheel of the triple can have by counting: each ticket covers
// sum over i >= G of C(P, i) C(V-P, P-i) of the C(V, P) ways.
int WheelCountingBound(int numberCount, int picks, int guarantee);

struct WheelSearchLimits {
  double seconds = 10;  // wall-clock time; 0 for none
  uint64_t steps = 0;   // steps of each thread; 0 for none
  int threads = 1;
  uint64_t seed = 1;
  int stopAt = 0;  // a size no wheel can go below: a thread that reaches it stops
  // When given, kept at the size of the smallest wheel any thread has found so far (it is not
  // raised), for a progress line; the search does not read it.
  std::atomic<int>* smallest = nullptr;
  // The name of one way of moving (as WheelSearchWays names them) that every thread takes alone,
  // to measure it; empty for all of them in turn.
  std::string way;
};

struct WheelSearchResult {
  std::vector<uint32_t> tickets;  // the smallest wheel found, or the start when none was smaller
  int thread = -1;                // the thread that found it; -1 for the start
  int threads = 1;                // the threads searched on: fewer than asked when no more could start
  uint64_t steps = 0;             // steps of all threads together
  std::vector<std::vector<uint32_t>> byThread;  // the smallest wheel each thread found (or the start)
  std::string way;                              // the way of moving that found it; empty for the start
};

// The ways of moving the threads take in turn for V numbers and a start of that many tickets:
// the search without a group in its modes, then the searches under each group that pays there.
std::vector<std::string> WheelSearchWays(int numberCount, size_t startSize);

// Searches from a wheel that keeps its promise. `stop`, when given, ends the search early.
WheelSearchResult SearchWheel(int numberCount, int picks, int guarantee, const std::vector<uint32_t>& start,
                              const WheelSearchLimits& limits, const std::atomic<bool>* stop = nullptr);

// The program's greedy wheel for the numbers in the order given (as the wheel engine builds it),
// as bit sets over the numbers in rising order.
std::vector<uint32_t> GreedyWheelTickets(const std::vector<uint8_t>& numbers, int picks, int guarantee);

// The wheel report of a wheel (bit sets over the numbers, which are in rising order): the
// heading and ticket lines of the wheel run, the tickets in the order of their numbers, and the
// closing lines of a complete run.
std::string WheelReportText(const std::vector<uint8_t>& numbers, int picks, int guarantee,
                            const std::vector<uint32_t>& tickets);

// True when the report, read and counted as check-wheel reads and counts it, is a wheel of that
// many numbers, picks and guarantee whose promise holds.
bool WheelReportKeepsPromise(const std::string& report, int numberCount, int picks, int guarantee);

}  // namespace qv
