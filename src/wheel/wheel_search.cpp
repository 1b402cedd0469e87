#include "wheel/wheel_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"
#include "wheel/wheel_orbit_search.h"
#include "wheel/wheel_search_common.h"

namespace qv {

using search::Binomial;
using search::Bit;
using search::Members;
using search::SubsetsOfSize;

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

uint64_t WheelCover::LookUpsOfMove() const {
  return Binomial(p_ - 1, g_ - 1) * Binomial(v_ - p_ - 1, p_ - g_);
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

KnownWheel SmallestKnown(int numberCount, int picks, int guarantee) {
  struct Record {
    int v, p, g, tickets;
    bool foundHere;
  };
  // Only sizes known for certain; a triple left out is not known to this table.
  constexpr std::array<Record, 18> kRecords = {{
      {10, 6, 5, 14, false},
      {12, 6, 4, 6, false},
      {14, 5, 4, 69, false},
      {14, 6, 5, 98, false},
      {15, 5, 4, 95, false},
      {15, 6, 4, 19, false},
      {15, 6, 5, 142, false},
      {16, 5, 4, 112, true},
      {16, 6, 4, 25, false},
      {16, 6, 5, 223, false},
      {17, 5, 4, 163, true},
      {17, 6, 4, 33, false},
      {17, 6, 5, 332, false},
      {18, 5, 3, 22, false},
      {18, 5, 4, 214, false},
      {18, 6, 3, 7, false},
      {18, 6, 4, 42, false},
      {18, 6, 5, 471, false},
  }};
  for (const Record& r : kRecords)
    if (r.v == numberCount && r.p == picks && r.g == guarantee) return {r.tickets, r.foundHere};
  return {};
}

int SmallestKnownWheel(int numberCount, int picks, int guarantee) {
  return SmallestKnown(numberCount, picks, guarantee).tickets;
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
using search::Kind;
using search::Orbits;
using search::OrbitSearch;
using search::OrbitsOf;
using search::Outcome;
using search::Random;
using search::Structure;
using search::StructurePays;
using search::StructuresOf;

// How the search without a group moves.
enum class Mode {
  // Only moves that do not raise the weight of the uncovered ways; a way that stays uncovered
  // gains weight, so that the moves around it become worth taking.
  Weighted,
  // Simulated annealing on the count of uncovered ways, cooling from hot to cold again and
  // again.
  Cooling,
  // Simulated annealing at a steady temperature, with now and then a ticket exchanged for the
  // one that covers most of the ways left uncovered without it.
  Exchange,
  // Simulated annealing at a steady temperature.
  Steady,
  // Simulated annealing cooling slowly from hot to cold again and again, at temperatures
  // measured in the rise a move typically brings, whatever the thread takes between its turns.
  Slow,
};

constexpr std::array<Mode, 4> kModes = {Mode::Weighted, Mode::Cooling, Mode::Exchange, Mode::Steady};

std::string ModeName(Mode mode) {
  switch (mode) {
    case Mode::Weighted: return "a descent with weights";
    case Mode::Cooling: return "annealing that cools";
    case Mode::Exchange: return "annealing with exchanges";
    case Mode::Steady: return "steady annealing";
    case Mode::Slow: return "annealing that cools slowly";
  }
  return {};
}

constexpr double kSteady = 0.33;
constexpr double kHot = 0.6;
constexpr double kCold = 0.05;
constexpr uint64_t kCoolingSteps = 200'000;
// The slow cooling's temperatures, in the mean rise of the moves it weighs (a few ways on a
// wheel of many tickets, a hundred and more on one of a few): at the start a move of the mean
// rise is taken one time in ten, at the end almost never. Its first cooling takes a million
// moves, each next one twice as many, up to a longest, so that it comes down fast from the
// start and then takes its time; no level gives up on it before several of the longest.
constexpr double kSlowHot = 0.45;
constexpr double kSlowCold = 0.03;
constexpr uint64_t kSlowFirstSteps = 1'000'000;
constexpr uint64_t kSlowSteps = 20'000'000;
constexpr uint64_t kSlowPatience = 5 * kSlowSteps;
constexpr uint64_t kExchangeEvery = 32;  // steps of the exchange mode between exchanges
// A level that finds no cover in this many steps starts again from the last cover, without
// another of its tickets.
constexpr uint64_t kPatience = 2'000'000;
// A level whose fewest uncovered ways have not come down in this many steps goes back to the
// wheel that had them, with a kick of a few moves taken whatever they do.
constexpr uint64_t kKickPatience = 1'000'000;
constexpr int kKickMoves = 3;
constexpr int kMaxRise = 255;  // moves that uncover more ways than this are never taken

class Annealer {
 public:
  Annealer(int v, int p, int g, const std::vector<uint32_t>& start, uint64_t seed)
      : cover_(v, p, g, start), random_(seed), lastCover_(cover_.tickets()) {
    SetMode(Mode::Steady);
  }

  void SetMode(Mode mode) {
    mode_ = mode;
    if (mode_ == Mode::Slow) {
      CoolSlowly();
    } else {
      SetTemperature(mode_ == Mode::Cooling ? kHot : kSteady);
    }
    coolingStep_ = 0;
  }

  bool covered() const { return covered_; }
  int blocks() const { return static_cast<int>(cover_.tickets().size()); }
  const std::vector<uint32_t>& lastCover() const { return lastCover_; }

  // Goes on from another wheel that keeps the promise.
  void Adopt(const std::vector<uint32_t>& wheel) {
    cover_ = WheelCover(cover_.numberCount(), cover_.picks(), cover_.guarantee(), wheel);
    lastCover_ = wheel;
    covered_ = true;
  }

  // The ticket whose loss uncovers fewest ways, the first of equals; the first that uncovers
  // none as soon as it is seen.
  void DropTicket() {
    int pick = 0, fewest = INT_MAX;
    for (int t = 0; t < blocks() && fewest > 0; ++t) {
      const int only = cover_.CoveredOnlyBy(t);
      if (only < fewest) {
        fewest = only;
        pick = t;
      }
    }
    cover_.RemoveTicket(pick);
    StartLevel();
  }

  // Runs until a cover is found, the steps reach `end`, or `stopping` (asked every 256 steps)
  // returns true. A run's moves follow from its seed and nothing else.
  template <typename Stopping>
  Outcome FindCover(uint64_t& steps, uint64_t end, Stopping stopping) {
    while (cover_.Uncovered() > 0) {
      if (steps >= end) return Outcome::SliceOver;
      if ((polls_++ & 255) == 0 && stopping()) return Outcome::Stopped;
      const bool slow = mode_ == Mode::Slow;
      if (sinceCover_ >= (slow ? kSlowPatience : kPatience)) {
        Restart();
      } else if (sinceBest_ >= kKickPatience && mode_ != Mode::Weighted && !slow) {
        Kick();
      }
      if (mode_ == Mode::Cooling && coolingStep_ % 1024 == 0) {
        const double share =
            static_cast<double>(coolingStep_ % kCoolingSteps) / static_cast<double>(kCoolingSteps);
        SetTemperature(kHot * std::pow(kCold / kHot, share));
      }
      if (slow && slowStep_ % 1024 == 0) CoolSlowly();
      steps += Step();
      // Patience counts moves, whatever they cost.
      ++sinceCover_;
      ++sinceBest_;
      ++coolingStep_;
      if (slow) ++slowStep_;
      if (cover_.Uncovered() < fewestUncovered_) {
        fewestUncovered_ = cover_.Uncovered();
        fewestTickets_ = cover_.tickets();
        sinceBest_ = 0;
      }
    }
    lastCover_ = cover_.tickets();
    covered_ = true;
    return Outcome::Covered;
  }

 private:
  void StartLevel() {
    covered_ = cover_.Uncovered() == 0;
    sinceCover_ = sinceBest_ = 0;
    fewestUncovered_ = cover_.Uncovered();
    fewestTickets_ = cover_.tickets();
  }

  void Restart() {
    cover_ = WheelCover(cover_.numberCount(), cover_.picks(), cover_.guarantee(), lastCover_);
    cover_.RemoveTicket(static_cast<int>(random_.Below(static_cast<uint32_t>(blocks()))));
    StartLevel();
  }

  // Back to the wheel of the fewest uncovered ways at this level, then a few moves whatever
  // they do, so that the search leaves that wheel another way. (The descent with weights
  // escapes by its weights instead, which a new start would lose, and the slow cooling by its
  // heat.)
  void Kick() {
    cover_ = WheelCover(cover_.numberCount(), cover_.picks(), cover_.guarantee(), fewestTickets_);
    const uint32_t all = (uint32_t{1} << cover_.numberCount()) - 1;
    for (int k = 0; k < kKickMoves; ++k) {
      const int ticket = static_cast<int>(random_.Below(static_cast<uint32_t>(blocks())));
      const uint32_t t = cover_.tickets()[static_cast<size_t>(ticket)];
      cover_.Move(ticket, random_.MemberOf(t), random_.MemberOf(all & ~t));
    }
    sinceBest_ = 0;
  }

  // The slow cooling's temperature at the point of its cooling reached, in the mean rise of the
  // moves weighed lately (the older ones count half at each new temperature).
  void CoolSlowly() {
    uint64_t begin = 0, length = kSlowFirstSteps;
    while (length < kSlowSteps && slowStep_ >= begin + length) {
      begin += length;
      length *= 2;
    }
    length = std::min(length, kSlowSteps);
    const double share = static_cast<double>((slowStep_ - begin) % length) / static_cast<double>(length);
    const double rise = rises_ > 0 ? riseSum_ / static_cast<double>(rises_) : 1.0;
    riseSum_ /= 2;
    rises_ /= 2;
    SetTemperature(rise * kSlowHot * std::pow(kSlowCold / kSlowHot, share));
  }

  uint64_t Accept(int rise) const {
    return rise < static_cast<int>(accept_.size()) ? accept_[static_cast<size_t>(rise)] : 0;
  }

  void SetTemperature(double temperature) {
    for (size_t rise = 1; rise < accept_.size(); ++rise)
      accept_[rise] =
          static_cast<uint64_t>(std::exp(-static_cast<double>(rise) / temperature) * 18446744073709549568.0);
  }

  // One move, and what it cost in steps: an uncovered way at random; a ticket holding the most
  // of it (G-1 at best, as the way is uncovered), at random among equals; one of the ticket's
  // numbers off the way out and one of the way's numbers in, which covers the way when the
  // ticket held G-1 of it.
  uint64_t Step() {
    if (mode_ == Mode::Exchange && coolingStep_ % kExchangeEvery == 0) return Exchange();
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
    if (mode_ == Mode::Weighted) {
      if (cover_.WeightedChangeOfMove(ticket, out, in) > 0) {
        cover_.AddWeight(way);
        return 1;
      }
    } else {
      const int change = cover_.ChangeOfMove(ticket, out, in);
      if (change > 0) {
        riseSum_ += change;
        ++rises_;
        if (random_.Next() >= Accept(change)) return 1;
      }
    }
    cover_.Move(ticket, out, in);
    return 1;
  }

  // A ticket at random gives its place to the ticket that covers most of the ways uncovered
  // without it, at random among equals, taken as the annealing takes a move. Its cost in steps:
  // the look-ups it makes, over those of a move.
  uint64_t Exchange() {
    if (tally_.empty()) tally_.assign(size_t{1} << cover_.numberCount(), 0);
    const int before = cover_.Uncovered();
    const int index = static_cast<int>(random_.Below(static_cast<uint32_t>(blocks())));
    const uint32_t old = cover_.tickets()[static_cast<size_t>(index)];
    cover_.RemoveTicket(index);
    uint64_t lookUps = 0;
    uint32_t best = old;
    uint32_t most = 0, equals = 0;
    touched_.clear();
    for (int w = 0; w < cover_.Uncovered(); ++w)
      cover_.ForEachTicketCovering(cover_.UncoveredWay(w), [&](uint32_t ticket) {
        ++lookUps;
        if (tally_[ticket]++ == 0) touched_.push_back(ticket);
        const uint32_t count = tally_[ticket];
        if (count > most) {
          most = count;
          best = ticket;
          equals = 1;
        } else if (count == most && random_.Below(++equals) == 0) {
          best = ticket;
        }
      });
    for (uint32_t ticket : touched_) tally_[ticket] = 0;
    cover_.AddTicket(best);
    const int change = cover_.Uncovered() - before;
    if (change > 0 && random_.Next() >= Accept(change)) {
      cover_.RemoveTicket(blocks() - 1);
      cover_.AddTicket(old);
    }
    return 1 + lookUps / std::max<uint64_t>(1, cover_.LookUpsOfMove());
  }

  Mode mode_ = Mode::Steady;
  WheelCover cover_;
  Random random_;
  std::vector<uint32_t> lastCover_;
  bool covered_ = true;
  uint64_t polls_ = 0, sinceCover_ = 0, sinceBest_ = 0, coolingStep_ = 0;
  uint64_t slowStep_ = 0;  // moves of the slow cooling, in all its turns
  double riseSum_ = 0;     // the rises of the moves weighed lately, and their count
  uint64_t rises_ = 0;
  int fewestUncovered_ = INT_MAX;
  std::vector<uint32_t> fewestTickets_;
  std::vector<uint32_t> held_;
  std::vector<int> candidates_;
  std::vector<uint16_t> tally_;  // by ticket, the uncovered ways it covers (during an exchange)
  std::vector<uint32_t> touched_;
  std::array<uint64_t, kMaxRise + 1> accept_{};  // by rise, the chance of taking it in 2^-64
};

uint64_t Mixed(uint64_t a, uint64_t b) {
  return a * 0x9E3779B97F4A7C15u + b * 0xD1B54A32D192ED03u + 1;
}

// A way of moving a thread takes in turn: the search without a group in one of its modes, or
// the search under one of the structures.
struct Way {
  std::string name;
  Mode mode = Mode::Steady;
  int structure = -1;  // -1: no group
  int role = 0;        // the mode's index, kModes.size() + the kind of group, or kRoleOfSlow
};

constexpr int kRoleOfKind = static_cast<int>(kModes.size());
constexpr int kRoleOfSlow = kRoleOfKind + 16;  // after every kind of group

// The way each thread makes its own, by role, in turns of sixteen threads: the descent with
// weights first, and the cycle of all the numbers but the last most often, as it finds the
// smallest wheels of 18 numbers; the turn of the thirds, the halves swapped and the sevens for
// the wheels of 15, 14 and 17 numbers. A role the wheel has no way for gives the thread the descent with
// weights, the strongest way on most wheels.
constexpr int Kinded(Kind kind) {
  return kRoleOfKind + static_cast<int>(kind);
}
constexpr std::array<int, 16> kHomes = {0,
                                        Kinded(Kind::Halves),
                                        Kinded(Kind::CycleOfAllButOne),
                                        2,
                                        kRoleOfSlow,
                                        1,
                                        Kinded(Kind::CycleOfAll),
                                        Kinded(Kind::CycleOfAllButOne),
                                        3,
                                        kRoleOfSlow,
                                        Kinded(Kind::Thirds),
                                        Kinded(Kind::CycleOfAllButOne),
                                        Kinded(Kind::Sevens),
                                        Kinded(Kind::HalvesSwapped),
                                        Kinded(Kind::CycleOfAllButOne),
                                        Kinded(Kind::TwoCycles)};

// The slow cooling pays as a thread's own way from a start of this many tickets; on fewer its
// threads take the cycle of all the numbers but the last, where that pays.
constexpr size_t kSlowHomeTickets = 64;

size_t HomeOf(int thread, const std::vector<Way>& ways, size_t startSize) {
  int role = kHomes[static_cast<size_t>(thread) % kHomes.size()];
  if (role == kRoleOfSlow && startSize < kSlowHomeTickets) role = Kinded(Kind::CycleOfAllButOne);
  // An odd count of numbers has no halves: their threads take the two sevens.
  for (const int r : {role, role == Kinded(Kind::Halves) ? Kinded(Kind::Sevens) : role})
    for (size_t w = 0; w < ways.size(); ++w)
      if (ways[w].role == r) return w;
  return 0;
}

std::vector<Structure> PayingStructures(int v, size_t startSize) {
  std::vector<Structure> structures = StructuresOf(v);
  std::erase_if(structures, [&](const Structure& s) { return !StructurePays(s.group, startSize); });
  return structures;
}

std::vector<Way> WaysOf(const std::vector<Structure>& structures) {
  std::vector<Way> ways;
  for (size_t m = 0; m < kModes.size(); ++m)
    ways.push_back({ModeName(kModes[m]), kModes[m], -1, static_cast<int>(m)});
  for (size_t s = 0; s < structures.size(); ++s)
    ways.push_back({"a wheel kept under " + structures[s].name, Mode::Steady, static_cast<int>(s),
                    kRoleOfKind + static_cast<int>(structures[s].kind)});
  // Last, as one turn of it shows little: its coolings go on over many turns.
  ways.push_back({ModeName(Mode::Slow), Mode::Slow, -1, kRoleOfSlow});
  return ways;
}

// Steps a thread gives a way before it takes the next. The way that found its smallest wheel
// gets as many as all the others together; when there are several threads, a thread's own way
// gets this many times as many.
constexpr uint64_t kSliceSteps = 1'000'000;
constexpr uint64_t kOwnShare = 7;
// Steps a thread's own search under a group may go without a smaller wheel before it gives its
// share to the annealing that cools (slowly, on wheels of many tickets), which starts from that
// wheel.
constexpr uint64_t kStallSteps = 16'000'000;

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

  const std::vector<Structure> structures = PayingStructures(numberCount, start.size());
  std::vector<Way> ways = WaysOf(structures);
  if (!limits.way.empty()) std::erase_if(ways, [&](const Way& w) { return w.name != limits.way; });
  if (ways.empty()) return result;
  // The orbits of each group, made once by the first thread that takes it (they depend on the
  // group alone).
  std::vector<std::once_flag> orbitsMade(structures.size());
  std::vector<Orbits> orbits(structures.size());

  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(limits.seconds));
  const uint64_t budget = limits.steps == 0 ? UINT64_MAX : limits.steps;
  // The lowest thread that has reached stopAt: the threads after it stop, as they cannot win.
  std::atomic<int> firstAtBound{INT_MAX};
  struct ThreadOutcome {
    std::vector<uint32_t> best;
    int way = -1;
    uint64_t steps = 0;
  };
  std::vector<ThreadOutcome> outcomes(static_cast<size_t>(threads));

  // The threads asked for: how a thread shares its time does not change when fewer start.
  const int asked = threads;
  auto run = [&](int index) {
    ThreadOutcome& outcome = outcomes[static_cast<size_t>(index)];
    auto stopping = [&]() {
      if (firstAtBound.load(std::memory_order_relaxed) < index) return true;
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return true;
      return limits.seconds > 0 && Clock::now() >= deadline;
    };
    const uint64_t seed = Mixed(limits.seed, static_cast<uint64_t>(index));
    // One search without a group, whose modes the plain ways take, and one for each structure.
    std::unique_ptr<Annealer> plain;
    std::vector<std::unique_ptr<OrbitSearch>> structured(structures.size());
    std::vector<bool> spent(ways.size(), false);  // a search down to one ticket or orbit goes no further
    uint64_t steps = 0;
    bool done = false;
    // Runs a search from level to level until the slice ends (SliceOver), it is spent, the
    // search stops or reaches the bound (Stopped), noting each cover smaller than the thread's.
    auto RunSlice = [&](auto& search, size_t w, uint64_t& at, uint64_t end) {
      while (at < end) {
        // Tickets that cover nothing of their own go without a step, so the clock is asked here too.
        if (stopping()) return Outcome::Stopped;
        if (search.covered()) {
          if (search.blocks() <= 1) {
            spent[w] = true;
            return Outcome::SliceOver;
          }
          search.DropTicket();
          ++at;
        }
        const Outcome got = search.FindCover(at, end, stopping);
        if (got != Outcome::Covered) return got;
        // Two tickets of a wheel can come to be the same; the wheel holds it once.
        std::vector<uint32_t> wheel = search.lastCover();
        std::sort(wheel.begin(), wheel.end());
        wheel.erase(std::unique(wheel.begin(), wheel.end()), wheel.end());
        if (outcome.best.empty() || wheel.size() < outcome.best.size()) {
          outcome.best = std::move(wheel);
          outcome.way = static_cast<int>(w);
          if (limits.smallest != nullptr) {
            const int size = static_cast<int>(outcome.best.size());
            int seen = limits.smallest->load();
            while (size < seen && !limits.smallest->compare_exchange_weak(seen, size)) {
            }
          }
        }
        if (static_cast<int>(outcome.best.size()) <= limits.stopAt) {
          int expected = firstAtBound.load();
          while (index < expected && !firstAtBound.compare_exchange_weak(expected, index)) {
          }
          return Outcome::Stopped;
        }
      }
      return Outcome::SliceOver;
    };
    const size_t home = HomeOf(index, ways, start.size());
    // With several threads, each gives most of its time to its own way; one alone takes the
    // ways in even turns.
    const bool ownWay = asked > 1;
    // A search under a group reaches its smallest wheel within seconds and stays there: when the
    // thread's own way is one and it has gone kStallSteps without a smaller wheel, it takes
    // slices like the others from then on, and the annealing that cools, which goes on from the
    // thread's smallest wheel, gets the thread's share.
    bool ownWayStalled = false;
    size_t stalledHome = 0;
    const int stalledRole = start.size() >= kSlowHomeTickets ? kRoleOfSlow : static_cast<int>(Mode::Cooling);
    for (size_t w = 0; w < ways.size(); ++w)
      if (ways[w].role == stalledRole) stalledHome = w;
    for (size_t turn = home; !done && steps < budget; ++turn) {
      const size_t w = turn % ways.size();
      if (std::all_of(spent.begin(), spent.end(), [](bool s) { return s; })) break;
      if (spent[w]) continue;
      const Way& way = ways[w];
      if (way.structure < 0 && !plain)
        plain = std::make_unique<Annealer>(numberCount, picks, guarantee,
                                           outcome.best.empty() ? start : outcome.best, Mixed(seed, 0));
      if (way.structure < 0) plain->SetMode(way.mode);
      const auto s = static_cast<size_t>(way.structure);
      if (way.structure >= 0 && !structured[s]) {
        std::call_once(orbitsMade[s],
                       [&] { orbits[s] = OrbitsOf(structures[s].group, numberCount, picks, guarantee); });
        structured[s] = std::make_unique<OrbitSearch>(orbits[s], Mixed(seed, s + 1));
      }
      // The first round gives every way one slice, so that each has shown what it finds.
      const uint64_t others = std::max<uint64_t>(1, ways.size() - 1);
      const bool firstRound = turn < home + ways.size();
      const bool ownShare = ownWay && (ownWayStalled ? w == stalledHome : w == home);
      const uint64_t slice = kSliceSteps * (ownShare ? kOwnShare * others
                                            : !firstRound && static_cast<int>(w) == outcome.way ? others
                                                                                                : 1);
      const uint64_t end = std::min(budget, steps + slice);
      Outcome got = Outcome::SliceOver;
      if (way.structure < 0) {
        got = RunSlice(*plain, w, steps, end);
      } else if (!ownShare) {
        got = RunSlice(*structured[s], w, steps, end);
      } else {
        // The thread's own search under a group, in parts: a part that finds no smaller wheel
        // ends its share.
        do {
          const size_t before = outcome.best.empty() ? SIZE_MAX : outcome.best.size();
          got = RunSlice(*structured[s], w, steps, std::min(end, steps + kStallSteps));
          ownWayStalled = outcome.best.size() >= before;
        } while (got == Outcome::SliceOver && !ownWayStalled && !spent[w] && steps < end);
      }
      if (got == Outcome::Stopped) done = true;
      // A structured wheel smaller than the search without a group has reached gives that
      // search a new start.
      if (way.structure >= 0 && !outcome.best.empty() && plain &&
          outcome.best.size() < plain->lastCover().size())
        plain->Adopt(outcome.best);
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
      result.way = ways[static_cast<size_t>(outcome.way)].name;
    }
  }
  return result;
}

std::vector<std::string> WheelSearchWays(int numberCount, size_t startSize) {
  std::vector<std::string> names;
  for (const Way& way : WaysOf(PayingStructures(numberCount, startSize))) names.push_back(way.name);
  return names;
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
  // Counted over the numbers check-wheel counts over, which must be all the wheeled ones: one on
  // no ticket takes a bit that no ticket holds.
  if (reading.checkedCount != numberCount) return false;
  const std::vector<WheelCoverageRow> rows = WheelCoverage(reading.tickets, reading.checkedCount, picks);
  return WheelPromiseHolds(reading, rows);
}

}  // namespace qv
