#include "wheel/wheel_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"

namespace qv {

namespace {

uint32_t Bit(int position) {
  return uint32_t{1} << position;
}

// The count of members of a bit set, by halves, quarters and bytes: the compiler vectorizes
// it over the tickets, where std::popcount without a popcount instruction is a library call.
inline uint32_t Members(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return (x * 0x01010101u) >> 24;
}

// The subsets of r members of mask, each a bit set, into out (cleared first).
void SubsetsOfSize(uint32_t mask, int r, std::vector<uint32_t>& out) {
  out.clear();
  uint32_t members[32];
  int n = 0;
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) members[n++] = rest & (~rest + 1);
  if (r < 0 || r > n) return;
  // The chosen member indexes idx[0] < ... < idx[r-1], walked in lexicographic order.
  int idx[32];
  for (int i = 0; i < r; ++i) idx[i] = i;
  for (;;) {
    uint32_t chosen = 0;
    for (int i = 0; i < r; ++i) chosen |= members[idx[i]];
    out.push_back(chosen);
    int i = r - 1;
    while (i >= 0 && idx[i] == n - r + i) --i;
    if (i < 0) return;
    ++idx[i];
    for (int j = i + 1; j < r; ++j) idx[j] = idx[j - 1] + 1;
  }
}

uint64_t Binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  uint64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
  return c;
}

// xoshiro256**, seeded through splitmix64: the same sequence for a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) {
    for (uint64_t& word : s_) {
      seed += 0x9E3779B97F4A7C15u;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }
  uint64_t Next() {
    const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }
  // Uniform in 0..n-1.
  uint32_t Below(uint32_t n) {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  // A member of a non-empty bit set, uniformly.
  int MemberOf(uint32_t set) {
    uint32_t skip = Below(Members(set));
    while (skip-- > 0) set &= set - 1;
    return std::countr_zero(set);
  }

 private:
  uint64_t s_[4];
};

}  // namespace

WheelCover::WheelCover(int numberCount, int picks, int guarantee, const std::vector<uint32_t>& tickets)
    : v_(numberCount),
      p_(picks),
      g_(guarantee),
      all_(Bit(numberCount) - 1),
      coverCount_(size_t{1} << numberCount, 0),
      where_(size_t{1} << numberCount, -1),
      weight_(size_t{1} << numberCount, 1) {
  std::vector<uint32_t> ways;
  SubsetsOfSize(all_, p_, ways);
  uncovered_.reserve(ways.size());
  for (uint32_t way : ways) Uncover(way);
  for (uint32_t ticket : tickets) AddTicket(ticket);
}

void WheelCover::Uncover(uint32_t way) {
  where_[way] = static_cast<int32_t>(uncovered_.size());
  uncovered_.push_back(way);
}

void WheelCover::Cover(uint32_t way) {
  const int32_t at = where_[way];
  const uint32_t last = uncovered_.back();
  uncovered_[static_cast<size_t>(at)] = last;
  where_[last] = at;
  uncovered_.pop_back();
  where_[way] = -1;
}

template <typename Each>
void WheelCover::ForEachMovedWay(uint32_t ticket, int out, int in, Each each) const {
  // A way loses the ticket when it holds `out`, not `in`, and exactly G-1 of the ticket's other
  // numbers; it gains it in the mirror case. Both are made of the same two parts.
  SubsetsOfSize(ticket & ~Bit(out), g_ - 1, inside_);
  SubsetsOfSize(all_ & ~ticket & ~Bit(in), p_ - g_, outside_);
  const uint32_t o = Bit(out), i = Bit(in);
  for (uint32_t a : inside_)
    for (uint32_t b : outside_) each(o | a | b, i | a | b);
}

template <typename Each>
void WheelCover::ForEachCoveredWay(uint32_t ticket, Each each) const {
  std::vector<uint32_t> inside, outside;
  for (int held = g_; held <= p_; ++held) {
    SubsetsOfSize(ticket, held, inside);
    SubsetsOfSize(all_ & ~ticket, p_ - held, outside);
    for (uint32_t a : inside)
      for (uint32_t b : outside) each(a | b);
  }
}

int WheelCover::ChangeOfMove(int ticket, int out, int in) const {
  int change = 0;
  ForEachMovedWay(tickets_[static_cast<size_t>(ticket)], out, in, [&](uint32_t lost, uint32_t gained) {
    change += (coverCount_[lost] == 1) - (coverCount_[gained] == 0);
  });
  return change;
}

int64_t WheelCover::WeightedChangeOfMove(int ticket, int out, int in) const {
  int64_t change = 0;
  ForEachMovedWay(tickets_[static_cast<size_t>(ticket)], out, in, [&](uint32_t lost, uint32_t gained) {
    change += int64_t{coverCount_[lost] == 1 ? weight_[lost] : 0} -
              int64_t{coverCount_[gained] == 0 ? weight_[gained] : 0};
  });
  return change;
}

void WheelCover::Move(int ticket, int out, int in) {
  uint32_t& t = tickets_[static_cast<size_t>(ticket)];
  ForEachMovedWay(t, out, in, [&](uint32_t lost, uint32_t gained) {
    if (--coverCount_[lost] == 0) Uncover(lost);
    if (coverCount_[gained]++ == 0) Cover(gained);
  });
  t = (t & ~Bit(out)) | Bit(in);
}

int WheelCover::CoveredOnlyBy(int ticket) const {
  int only = 0;
  ForEachCoveredWay(tickets_[static_cast<size_t>(ticket)],
                    [&](uint32_t way) { only += coverCount_[way] == 1; });
  return only;
}

void WheelCover::RemoveTicket(int ticket) {
  ForEachCoveredWay(tickets_[static_cast<size_t>(ticket)], [&](uint32_t way) {
    if (--coverCount_[way] == 0) Uncover(way);
  });
  tickets_[static_cast<size_t>(ticket)] = tickets_.back();
  tickets_.pop_back();
}

void WheelCover::AddTicket(uint32_t ticket) {
  ForEachCoveredWay(ticket, [&](uint32_t way) {
    if (coverCount_[way]++ == 0) Cover(way);
  });
  tickets_.push_back(ticket);
}

int WheelCover::Recount() const {
  std::vector<uint32_t> ways;
  SubsetsOfSize(all_, p_, ways);
  int uncovered = 0;
  for (uint32_t way : ways) {
    bool covered = false;
    for (uint32_t t : tickets_) covered = covered || static_cast<int>(Members(t & way)) >= g_;
    uncovered += !covered;
  }
  return uncovered;
}

uint64_t WheelWays(int numberCount, int picks) {
  return Binomial(numberCount, picks);
}

int SmallestKnownWheel(int numberCount, int picks, int guarantee) {
  struct Record {
    int v, p, g, tickets;
  };
  // Only sizes known for certain; a triple left out is not known to this table.
  constexpr std::array<Record, 6> kRecords = {{
      {10, 6, 5, 14},
      {12, 6, 4, 6},
      {15, 6, 4, 19},
      {18, 5, 3, 22},
      {18, 6, 4, 42},
      {18, 6, 5, 471},
  }};
  for (const Record& r : kRecords)
    if (r.v == numberCount && r.p == picks && r.g == guarantee) return r.tickets;
  return 0;
}

int WheelCountingBound(int numberCount, int picks, int guarantee) {
  uint64_t each = 0;
  for (int held = guarantee; held <= picks; ++held)
    each += Binomial(picks, held) * Binomial(numberCount - picks, picks - held);
  const uint64_t ways = Binomial(numberCount, picks);
  if (each == 0) return 0;
  return static_cast<int>((ways + each - 1) / each);
}

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadOutcome {
  std::vector<uint32_t> best;
  uint64_t steps = 0;
};

// How a thread moves. The threads take them in turn, so that a run with several threads tries
// each: the weighted descent is the strongest on most wheels, the annealing on some.
enum class Strategy {
  // Only moves that do not raise the weight of the uncovered ways; a way that stays uncovered
  // gains weight, so that the moves around it become worth taking.
  Weighted,
  // Simulated annealing at a steady temperature.
  SteadyAnnealing,
  // Simulated annealing cooling from hot to cold, again and again.
  CoolingAnnealing,
  // Simulated annealing over wheels that a turn of the numbers in two cycles of V/2 maps onto
  // themselves: tickets come and go, and move, with all their turned images, which makes the
  // search space far smaller. Where it does not pay (small wheels, large counts a move changes)
  // the thread takes the weighted descent instead.
  Symmetric,
  // The same over wheels that a turn of all the numbers but the last in one cycle of V-1 maps
  // onto themselves: blocks of V-1 tickets, and fewer, larger steps between wheels. On 18
  // numbers (a cycle of 17, a prime, so every block is whole) it finds far smaller wheels than
  // the two cycles do.
  Cyclic,
};

Strategy StrategyOf(int thread) {
  constexpr std::array<Strategy, 8> kTurns = {
      Strategy::Weighted, Strategy::Symmetric,        Strategy::Cyclic, Strategy::SteadyAnnealing,
      Strategy::Cyclic,   Strategy::CoolingAnnealing, Strategy::Cyclic, Strategy::Cyclic};
  return kTurns[static_cast<size_t>(thread) % kTurns.size()];
}

// The symmetric search is for wheels of many tickets whose moves change few ways: at least 12
// numbers, an even count, a start of at least this many tickets for each turn, and balls of at
// most this many ways.
constexpr size_t kSymmetricTicketsPerTurn = 8;
constexpr uint64_t kSymmetricMostBall = 200;
constexpr double kSymmetricSteady = 0.39;  // a turn's temperature: this times the turn's order

// A turn of the numbers: the positions fall into cycles of the given lengths, in order, and a
// turn moves each one step along its cycle; the turn's order is the least common multiple.
class Turn {
 public:
  Turn(int v, const std::vector<int>& cycles) : order_(1) {
    int base = 0;
    for (int length : cycles) {
      order_ = std::lcm(order_, length);
      for (int x = base; x < base + length && x < v; ++x) {
        cycleBase_[static_cast<size_t>(x)] = static_cast<uint8_t>(base);
        cycleLength_[static_cast<size_t>(x)] = static_cast<uint8_t>(length);
      }
      base += length;
    }
    for (int shift = 0; shift < order_; ++shift)
      for (int x = 0; x < v; ++x) {
        const int b = cycleBase_[static_cast<size_t>(x)], n = cycleLength_[static_cast<size_t>(x)];
        points_[static_cast<size_t>(shift)][static_cast<size_t>(x)] =
            static_cast<uint8_t>(b + (x - b + shift) % n);
      }
  }
  int order() const { return order_; }
  int Point(int x, int shift) const { return points_[static_cast<size_t>(shift)][static_cast<size_t>(x)]; }
  uint32_t Set(uint32_t set, int shift) const {
    uint32_t image = 0;
    for (uint32_t rest = set; rest != 0; rest &= rest - 1)
      image |= uint32_t{1} << Point(std::countr_zero(rest), shift);
    return image;
  }

 private:
  int order_;
  std::array<uint8_t, 32> cycleBase_{}, cycleLength_{};
  std::array<std::array<uint8_t, 32>, 32> points_{};
};

bool Turned(Strategy strategy) {
  return strategy == Strategy::Symmetric || strategy == Strategy::Cyclic;
}

// The cycles of a strategy's turn: two of V/2, or one of V-1 and the last number on its own;
// every number on its own for a search without one.
std::vector<int> CyclesOf(Strategy strategy, int v) {
  if (strategy == Strategy::Cyclic) return {v - 1, 1};
  if (strategy == Strategy::Symmetric) return {v / 2, v - v / 2};
  return std::vector<int>(static_cast<size_t>(v), 1);
}

bool SymmetricPays(Strategy strategy, int v, int p, int g, size_t startSize) {
  if (v < 12 || (strategy == Strategy::Symmetric && v % 2 != 0)) return false;
  const int order = strategy == Strategy::Cyclic ? v - 1 : v / 2;
  uint64_t ball = 0;
  for (int held = g; held <= p; ++held) ball += Binomial(p, held) * Binomial(v - p, p - held);
  return ball <= kSymmetricMostBall && startSize >= kSymmetricTicketsPerTurn * static_cast<size_t>(order);
}

// The start's tickets with all their turned images, a block of order() tickets for each ticket
// whose images are not already there (image i of the block at index i).
std::vector<uint32_t> TurnedClosure(const Turn& turn, const std::vector<uint32_t>& start) {
  std::vector<uint32_t> blocks, seen;
  for (uint32_t ticket : start) {
    uint32_t least = ticket;
    for (int shift = 1; shift < turn.order(); ++shift) least = std::min(least, turn.Set(ticket, shift));
    if (std::find(seen.begin(), seen.end(), least) != seen.end()) continue;
    seen.push_back(least);
    for (int shift = 0; shift < turn.order(); ++shift) blocks.push_back(turn.Set(ticket, shift));
  }
  return blocks;
}

constexpr double kSteady = 0.33;
constexpr double kHot = 0.6;
constexpr double kCold = 0.05;
constexpr uint64_t kCoolingSteps = 200'000;
// A level that finds no cover in this many steps starts again from the last cover, without
// another of its tickets.
constexpr uint64_t kPatience = 2'000'000;
constexpr int kMaxRise = 24;  // moves that uncover more ways than this (times the block) are never taken

class Annealer {
 public:
  Annealer(int v, int p, int g, const std::vector<uint32_t>& start, uint64_t seed, Strategy strategy)
      : strategy_(Turned(strategy) && !SymmetricPays(strategy, v, p, g, start.size()) ? Strategy::Weighted
                                                                                      : strategy),
        turn_(v, CyclesOf(strategy_, v)),
        block_(Turned(strategy_) ? turn_.order() : 1),
        cover_(v, p, g, block_ > 1 ? TurnedClosure(turn_, start) : start),
        random_(seed),
        lastCover_(cover_.tickets()) {
    SetTemperature(strategy_ == Strategy::CoolingAnnealing ? kHot
                   : Turned(strategy_)                     ? kSymmetricSteady * block_
                                                           : kSteady);
  }

  // The ticket (or block of turned tickets) whose loss uncovers fewest ways, the first of
  // equals; the first that uncovers none as soon as it is seen.
  void DropTicket() {
    const int blocks = static_cast<int>(cover_.tickets().size()) / block_;
    int pick = 0, fewest = INT_MAX;
    for (int b = 0; b < blocks && fewest > 0; ++b) {
      int only = 0;
      for (int i = 0; i < block_ && only < fewest; ++i) only += cover_.CoveredOnlyBy(b * block_ + i);
      if (only < fewest) {
        fewest = only;
        pick = b;
      }
    }
    RemoveBlock(pick);
  }

  // Runs until a cover is found (true), the steps reach the budget (0: none) or stopping, asked
  // every 256 steps, says so (false). The moves depend on its seed alone.
  template <typename Stopping>
  bool FindCover(uint64_t& steps, uint64_t budget, Stopping stopping) {
    uint64_t sinceCover = 0;
    while (cover_.Uncovered() > 0) {
      if (steps == budget || ((steps & 255) == 0 && stopping())) return false;
      if (sinceCover == kPatience) {
        Restart();
        sinceCover = 0;
      }
      if (strategy_ == Strategy::CoolingAnnealing && steps % 1024 == 0) {
        const double share = static_cast<double>(steps % kCoolingSteps) / static_cast<double>(kCoolingSteps);
        SetTemperature(kHot * std::pow(kCold / kHot, share));
      }
      Step();
      ++steps;
      ++sinceCover;
    }
    lastCover_ = cover_.tickets();
    return true;
  }

  const std::vector<uint32_t>& lastCover() const { return lastCover_; }

 private:
  void Restart() {
    cover_ = WheelCover(cover_.numberCount(), cover_.picks(), cover_.guarantee(), lastCover_);
    RemoveBlock(static_cast<int>(random_.Below(static_cast<uint32_t>(cover_.tickets().size()) / block_)));
  }

  // The block takes the place of the last one, which goes.
  void RemoveBlock(int b) {
    const int last = static_cast<int>(cover_.tickets().size()) / block_ - 1;
    for (int i = 0; i < block_; ++i) cover_.SwapTickets(b * block_ + i, last * block_ + i);
    for (int i = block_ - 1; i >= 0; --i) cover_.RemoveTicket(last * block_ + i);
  }

  // The move on ticket `ticket` and, in a symmetric search, the turned move on every image of
  // it; taken, or undone when the annealing refuses what it does to the count.
  void MoveBlock(int ticket, int out, int in) {
    const int first = ticket - ticket % block_, image = ticket % block_;
    std::array<std::array<int, 3>, 32> done{};
    int count = 0;
    const int before = cover_.Uncovered();
    for (int i = 0; i < block_; ++i) {
      const int shift = (i - image + block_) % block_;
      const int o = turn_.Point(out, shift), n = turn_.Point(in, shift);
      const int at = first + i;
      const uint32_t t = cover_.tickets()[static_cast<size_t>(at)];
      // An image the turn maps onto an earlier one has moved with it already.
      if (!((t >> o) & 1) || ((t >> n) & 1)) continue;
      cover_.Move(at, o, n);
      done[static_cast<size_t>(count++)] = {at, o, n};
    }
    const int change = cover_.Uncovered() - before;
    if (change <= 0 || random_.Next() < Accept(change)) return;
    while (count > 0) {
      const auto& d = done[static_cast<size_t>(--count)];
      cover_.Move(d[0], d[2], d[1]);
    }
  }

  uint64_t Accept(int rise) const {
    return rise < static_cast<int>(accept_.size()) ? accept_[static_cast<size_t>(rise)] : 0;
  }

  void SetTemperature(double temperature) {
    accept_.assign(static_cast<size_t>(kMaxRise * block_) + 1, 0);
    for (size_t rise = 1; rise < accept_.size(); ++rise)
      accept_[rise] =
          static_cast<uint64_t>(std::exp(-static_cast<double>(rise) / temperature) * 18446744073709549568.0);
  }

  // One move: an uncovered way at random; a ticket holding the most of it (G-1 at best, as the
  // way is uncovered), at random among equals; one of the ticket's numbers off the way out and
  // one of the way's numbers in, which covers the way when the ticket held G-1 of it.
  void Step() {
    const uint32_t way =
        cover_.UncoveredWay(static_cast<int>(random_.Below(static_cast<uint32_t>(cover_.Uncovered()))));
    const std::vector<uint32_t>& tickets = cover_.tickets();
    const size_t n = tickets.size();
    held_.resize(n);
    uint32_t most = 0;
    for (size_t t = 0; t < n; ++t) {
      held_[t] = Members(tickets[t] & way);
      most = std::max(most, held_[t]);
    }
    candidates_.clear();
    for (size_t t = 0; t < n; ++t)
      if (held_[t] == most) candidates_.push_back(static_cast<int>(t));
    const int ticket = candidates_[random_.Below(static_cast<uint32_t>(candidates_.size()))];
    const uint32_t t = tickets[static_cast<size_t>(ticket)];
    const int out = random_.MemberOf(t & ~way);
    const int in = random_.MemberOf(way & ~t);
    if (block_ > 1) {
      MoveBlock(ticket, out, in);
      return;
    }
    if (strategy_ == Strategy::Weighted) {
      if (cover_.WeightedChangeOfMove(ticket, out, in) > 0) {
        cover_.AddWeight(way);
        return;
      }
    } else {
      const int change = cover_.ChangeOfMove(ticket, out, in);
      if (change > 0 && random_.Next() >= Accept(change)) return;
    }
    cover_.Move(ticket, out, in);
  }

  Strategy strategy_;
  Turn turn_;
  int block_;  // tickets that come, go and move together
  WheelCover cover_;
  Random random_;
  std::vector<uint32_t> lastCover_;
  std::vector<uint32_t> held_;
  std::vector<int> candidates_;
  std::vector<uint64_t> accept_;  // by rise, the chance of taking it in 2^-64
};

uint64_t ThreadSeed(uint64_t seed, int thread) {
  return seed * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(thread) * 0xD1B54A32D192ED03u + 1;
}

}  // namespace

WheelSearchResult SearchWheel(int numberCount, int picks, int guarantee, const std::vector<uint32_t>& start,
                              const WheelSearchLimits& limits, const std::atomic<bool>* stop) {
  WheelSearchResult result;
  result.tickets = start;
  int threads = std::max(1, limits.threads);
  result.threads = threads;
  result.byThread.assign(static_cast<size_t>(threads), start);
  // A wheel of the guarantee equal to the picks needs every combination; one at the bound is done.
  if (guarantee >= picks || static_cast<int>(start.size()) <= std::max(1, limits.stopAt)) return result;

  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(limits.seconds));
  // The lowest thread that has reached stopAt: the threads after it stop, as they cannot win.
  std::atomic<int> firstAtBound{INT_MAX};
  std::vector<ThreadOutcome> outcomes(static_cast<size_t>(threads));

  auto run = [&](int index) {
    ThreadOutcome& outcome = outcomes[static_cast<size_t>(index)];
    Annealer annealer(numberCount, picks, guarantee, start, ThreadSeed(limits.seed, index),
                      StrategyOf(index));
    auto stopping = [&]() {
      if (firstAtBound.load(std::memory_order_relaxed) < index) return true;
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return true;
      return limits.seconds > 0 && Clock::now() >= deadline;
    };
    uint64_t steps = 0;
    for (;;) {
      // Tickets that cover nothing of their own go without a step, so the clock is asked here too.
      if (stopping()) break;
      annealer.DropTicket();
      if (!annealer.FindCover(steps, limits.steps == 0 ? UINT64_MAX : limits.steps, stopping)) break;
      // A symmetric wheel can hold a ticket twice (one its turn maps onto itself).
      outcome.best = annealer.lastCover();
      std::sort(outcome.best.begin(), outcome.best.end());
      outcome.best.erase(std::unique(outcome.best.begin(), outcome.best.end()), outcome.best.end());
      if (static_cast<int>(outcome.best.size()) <= limits.stopAt) {
        int expected = firstAtBound.load();
        while (index < expected && !firstAtBound.compare_exchange_weak(expected, index)) {
        }
        break;
      }
      if (outcome.best.size() <= 1) break;
    }
    outcome.steps = steps;
  };

  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) {
    try {
      pool.emplace_back(run, i);
    } catch (const std::system_error&) {
      // No more threads to be had (memory or a process limit): the search goes on with those
      // started, as if fewer had been asked for.
      threads = i;
      result.threads = threads;
      result.byThread.resize(static_cast<size_t>(threads));
      break;
    }
  }
  run(0);
  for (std::thread& t : pool) t.join();

  for (int i = 0; i < threads; ++i) {
    const ThreadOutcome& outcome = outcomes[static_cast<size_t>(i)];
    result.steps += outcome.steps;
    if (outcome.best.empty()) continue;
    result.byThread[static_cast<size_t>(i)] = outcome.best;
    if (outcome.best.size() < result.tickets.size()) {
      result.tickets = outcome.best;
      result.thread = i;
    }
  }
  return result;
}

std::vector<uint32_t> GreedyWheelTickets(const std::vector<uint8_t>& numbers, int picks, int guarantee) {
  WheelInput input;
  input.numberCount = static_cast<int>(numbers.size());
  input.picks = picks;
  input.guarantee = guarantee;
  for (size_t j = 0; j < numbers.size() && j < kWheelMaxNumbers; ++j) input.numbers[j + 1] = numbers[j];
  ReportText sink;
  BuildWheel(input, sink, [] { return false; });
  const WheelReportReading reading =
      ReadWheelReport(WheelHeading(input.numberCount, picks, guarantee) + "\r\n\r\n" + sink.text());
  std::vector<uint8_t> rising = numbers;
  std::sort(rising.begin(), rising.end());
  std::vector<uint32_t> tickets;
  // The reading's bit sets are over the numbers the tickets hold; these are over all of them.
  for (uint32_t set : reading.tickets) {
    uint32_t ticket = 0;
    for (uint32_t rest = set; rest != 0; rest &= rest - 1) {
      const uint8_t number = reading.numbers[static_cast<size_t>(std::countr_zero(rest))];
      ticket |=
          Bit(static_cast<int>(std::lower_bound(rising.begin(), rising.end(), number) - rising.begin()));
    }
    tickets.push_back(ticket);
  }
  return tickets;
}

std::string WheelReportText(const std::vector<uint8_t>& numbers, int picks, int guarantee,
                            const std::vector<uint32_t>& tickets) {
  // Each ticket's numbers in rising order (the numbers are), the tickets in the order of theirs.
  std::vector<std::array<uint8_t, kWheelMaxPicks>> lines;
  for (uint32_t ticket : tickets) {
    std::array<uint8_t, kWheelMaxPicks> held{};
    size_t n = 0;
    for (uint32_t rest = ticket; rest != 0 && n < held.size(); rest &= rest - 1)
      held[n++] = numbers[static_cast<size_t>(std::countr_zero(rest))];
    lines.push_back(held);
  }
  std::sort(lines.begin(), lines.end());
  ReportText sink;
  sink.Line(WheelHeading(static_cast<int>(numbers.size()), picks, guarantee));
  sink.Line("");
  for (size_t i = 0; i < lines.size(); ++i)
    sink.Line(TicketLineText(static_cast<int>(i) + 1, lines[i].data(), picks));
  sink.Line("");
  if (guarantee < picks)
    sink.Line(TotalLineText(static_cast<int>(Binomial(static_cast<int>(numbers.size()), picks))));
  return sink.text();
}

bool WheelReportKeepsPromise(const std::string& report, int numberCount, int picks, int guarantee) {
  const WheelReportReading reading = ReadWheelReport(report);
  if (!reading.ok() || !reading.complete || reading.numberCount != numberCount || reading.picks != picks ||
      reading.guarantee != guarantee)
    return false;
  // Counted over all the wheeled numbers: one on no ticket takes a bit that no ticket holds.
  if (reading.numbers.size() > static_cast<size_t>(numberCount)) return false;
  const std::vector<WheelCoverageRow> rows = WheelCoverage(reading.tickets, numberCount, picks);
  return WheelPromiseHolds(reading, rows);
}

}  // namespace qv
