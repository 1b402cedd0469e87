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
      {17, 5, 4, 175, false},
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

// A group of permutations of the numbers' positions, element 0 the identity. A wheel that the
// group maps onto itself is a union of orbits: the search over such wheels moves a ticket and
// all its images at once, which makes its search space far smaller.
class Group {
 public:
  using Map = std::array<uint8_t, 32>;
  static constexpr size_t kMostOrder = 128;

  static Map Identity() {
    Map m{};
    for (size_t x = 0; x < m.size(); ++x) m[x] = static_cast<uint8_t>(x);
    return m;
  }

  // The group the maps generate; of order 0 when it has more than kMostOrder elements.
  Group(int v, const std::vector<Map>& generators) {
    elements_.push_back(Identity());
    for (size_t e = 0; e < elements_.size(); ++e)
      for (const Map& g : generators) {
        Map product = Identity();
        for (int x = 0; x < v; ++x) product[static_cast<size_t>(x)] = g[elements_[e][static_cast<size_t>(x)]];
        if (std::find(elements_.begin(), elements_.end(), product) != elements_.end()) continue;
        if (elements_.size() == kMostOrder) {
          elements_.clear();
          return;
        }
        elements_.push_back(product);
      }
    for (const Map& m : elements_) {
      Map back = Identity();
      for (int x = 0; x < v; ++x) back[m[static_cast<size_t>(x)]] = static_cast<uint8_t>(x);
      inverses_.push_back(back);
    }
  }
  int order() const { return static_cast<int>(elements_.size()); }
  int Point(int x, int element) const {
    return elements_[static_cast<size_t>(element)][static_cast<size_t>(x)];
  }
  int Back(int x, int element) const {
    return inverses_[static_cast<size_t>(element)][static_cast<size_t>(x)];
  }
  uint32_t Set(uint32_t set, int element) const {
    uint32_t image = 0;
    for (uint32_t rest = set; rest != 0; rest &= rest - 1)
      image |= uint32_t{1} << Point(std::countr_zero(rest), element);
    return image;
  }

 private:
  std::vector<Map> elements_, inverses_;
};

// Each cycle (first position, length) turned one step along; the other positions stay.
Group::Map Turning(std::initializer_list<std::pair<int, int>> cycles) {
  Group::Map m = Group::Identity();
  for (const auto& [base, length] : cycles)
    for (int x = base; x < base + length; ++x)
      m[static_cast<size_t>(x)] = static_cast<uint8_t>(base + (x - base + 1) % length);
  return m;
}

// x to a x mod p on the positions 0..p-1; the others stay.
Group::Map Scaling(int p, int a) {
  Group::Map m = Group::Identity();
  for (int x = 0; x < p; ++x) m[static_cast<size_t>(x)] = static_cast<uint8_t>(x * a % p);
  return m;
}

bool IsPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// The least a of order d in the units mod p (d dividing p-1).
int OfOrder(int p, int d) {
  for (int a = 2; a < p; ++a) {
    int power = 1, order = 0;
    do {
      power = power * a % p;
      ++order;
    } while (power != 1);
    if (order == d) return a;
  }
  return 1;
}

// The kinds of group, for the ways of moving the threads make their own.
enum class Kind { Halves, CycleOfAllButOne, CycleOfAll, TwoCycles, Affine };

struct Structure {
  Kind kind;
  std::string name;
  Group group;
};

// The groups the structured searches keep their wheels under: a turn of the two halves
// together, one cycle of all the numbers but the last, one of all of them, the two halves
// turned apart (the product of two cycles), and the affine maps x to a x + b modulo the largest
// prime p that leaves at most three numbers on their own, with a of order d for each d > 1
// dividing p-1.
std::vector<Structure> StructuresOf(int v) {
  std::vector<Structure> all;
  const std::string n = std::to_string(v), half = std::to_string(v / 2);
  if (v % 2 == 0)
    all.push_back({Kind::Halves, "two halves of " + half + " turned together",
                   Group(v, {Turning({{0, v / 2}, {v / 2, v / 2}})})});
  all.push_back(
      {Kind::CycleOfAllButOne, "a cycle of " + std::to_string(v - 1), Group(v, {Turning({{0, v - 1}})})});
  all.push_back({Kind::CycleOfAll, "a cycle of " + n, Group(v, {Turning({{0, v}})})});
  if (v % 2 == 0)
    all.push_back({Kind::TwoCycles, "two cycles of " + half,
                   Group(v, {Turning({{0, v / 2}}), Turning({{v / 2, v / 2}})})});
  int p = v;
  while (p > 2 && !IsPrime(p)) --p;
  if (v - p <= 3)
    for (int d = 2; d < p - 1; ++d)
      if ((p - 1) % d == 0)
        all.push_back({Kind::Affine,
                       "x to ax+b mod " + std::to_string(p) + ", a of order " + std::to_string(d),
                       Group(v, {Turning({{0, p}}), Scaling(p, OfOrder(p, d))})});
  std::erase_if(all, [](const Structure& s) { return s.group.order() < 2; });
  return all;
}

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
};

constexpr std::array<Mode, 4> kModes = {Mode::Weighted, Mode::Cooling, Mode::Exchange, Mode::Steady};

std::string ModeName(Mode mode) {
  switch (mode) {
    case Mode::Weighted: return "a descent with weights";
    case Mode::Cooling: return "annealing that cools";
    case Mode::Exchange: return "annealing with exchanges";
    case Mode::Steady: return "steady annealing";
  }
  return {};
}

constexpr double kSteady = 0.33;
constexpr double kHot = 0.6;
constexpr double kCold = 0.05;
constexpr uint64_t kCoolingSteps = 200'000;
constexpr uint64_t kExchangeEvery = 32;  // steps of the exchange mode between exchanges
// A level that finds no cover in this many steps starts again from the last cover, without
// another of its tickets.
constexpr uint64_t kPatience = 2'000'000;
// A level whose fewest uncovered ways have not come down in this many steps goes back to the
// wheel that had them, with a kick of a few moves taken whatever they do.
constexpr uint64_t kKickPatience = 1'000'000;
constexpr int kKickMoves = 3;
constexpr int kMaxRise = 24;  // moves that uncover more ways than this are never taken

// How a search's run ends: a cover found, the steps given used up, or stopped.
enum class Outcome { Covered, SliceOver, Stopped };

class Annealer {
 public:
  Annealer(int v, int p, int g, const std::vector<uint32_t>& start, uint64_t seed)
      : cover_(v, p, g, start), random_(seed), lastCover_(cover_.tickets()) {
    SetMode(Mode::Steady);
  }

  void SetMode(Mode mode) {
    mode_ = mode;
    SetTemperature(mode_ == Mode::Cooling ? kHot : kSteady);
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
  // answers yes. The moves depend on the seed alone.
  template <typename Stopping>
  Outcome FindCover(uint64_t& steps, uint64_t end, Stopping stopping) {
    while (cover_.Uncovered() > 0) {
      if (steps >= end) return Outcome::SliceOver;
      if ((polls_++ & 255) == 0 && stopping()) return Outcome::Stopped;
      if (sinceCover_ >= kPatience) {
        Restart();
      } else if (sinceBest_ >= kKickPatience && mode_ != Mode::Weighted) {
        Kick();
      }
      if (mode_ == Mode::Cooling && coolingStep_ % 1024 == 0) {
        const double share =
            static_cast<double>(coolingStep_ % kCoolingSteps) / static_cast<double>(kCoolingSteps);
        SetTemperature(kHot * std::pow(kCold / kHot, share));
      }
      steps += Step();
      // Patience counts moves, whatever they cost.
      ++sinceCover_;
      ++sinceBest_;
      ++coolingStep_;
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
  // escapes by its weights instead, which a new start would lose.)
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
      if (change > 0 && random_.Next() >= Accept(change)) return 1;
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
  int fewestUncovered_ = INT_MAX;
  std::vector<uint32_t> fewestTickets_;
  std::vector<uint32_t> held_;
  std::vector<int> candidates_;
  std::vector<uint16_t> tally_;  // by ticket, the uncovered ways it covers (during an exchange)
  std::vector<uint32_t> touched_;
  std::array<uint64_t, kMaxRise + 1> accept_{};  // by rise, the chance of taking it in 2^-64
};

// A structured search is for wheels of many tickets: a start of at least this many tickets for
// each element of the group.
constexpr size_t kStructuredTicketsPerElement = 4;

bool StructurePays(const Group& group, size_t startSize) {
  return startSize >= kStructuredTicketsPerElement * static_cast<size_t>(group.order());
}

// The orbits of a group on the sets of P numbers, which are the tickets and the ways alike, and
// which orbits of tickets cover which orbits of ways. A wheel the group maps onto itself is a
// set of orbits of tickets, and it covers a way exactly when it covers every way of the way's
// orbit: the search over such wheels moves whole orbits over the orbits of ways, a far smaller
// problem than the tickets over the ways.
struct Orbits {
  std::vector<std::vector<uint32_t>> tickets;    // by orbit, its tickets (the least first)
  std::vector<std::vector<uint16_t>> covers;     // by orbit of tickets, the orbits of ways it covers
  std::vector<std::vector<uint16_t>> coveredBy;  // by orbit of ways, the orbits of tickets covering it
  std::vector<uint16_t> greedy;  // a cover: orbit after orbit, the one covering most uncovered ways

  size_t size() const { return tickets.size(); }
};

Orbits OrbitsOf(const Group& group, int v, int p, int g) {
  Orbits o;
  std::vector<uint32_t> all;
  SubsetsOfSize((uint32_t{1} << v) - 1, p, all);
  std::vector<int32_t> orbitOf(size_t{1} << v, -1);
  for (uint32_t ticket : all) {
    if (orbitOf[ticket] >= 0) continue;
    const auto id = static_cast<int32_t>(o.tickets.size());
    o.tickets.emplace_back();
    for (int e = 0; e < group.order(); ++e) {
      const uint32_t image = group.Set(ticket, e);
      if (orbitOf[image] >= 0) continue;
      orbitOf[image] = id;
      o.tickets.back().push_back(image);
    }
  }
  const WheelCover enumerator(v, p, g, {});
  std::vector<int32_t> stamp(o.size(), -1);
  o.covers.resize(o.size());
  o.coveredBy.resize(o.size());
  for (size_t t = 0; t < o.size(); ++t)
    for (uint32_t ticket : o.tickets[t])
      enumerator.ForEachTicketCovering(ticket, [&](uint32_t way) {
        const int32_t w = orbitOf[way];
        if (stamp[static_cast<size_t>(w)] == static_cast<int32_t>(t)) return;
        stamp[static_cast<size_t>(w)] = static_cast<int32_t>(t);
        o.covers[t].push_back(static_cast<uint16_t>(w));
        o.coveredBy[static_cast<size_t>(w)].push_back(static_cast<uint16_t>(t));
      });
  std::vector<bool> covered(o.size(), false);
  size_t left = o.size();
  while (left > 0) {
    size_t pick = 0, most = 0;
    for (size_t t = 0; t < o.size(); ++t) {
      size_t ways = 0;
      for (uint16_t w : o.covers[t])
        if (!covered[w]) ways += o.tickets[w].size();
      if (ways > most) {
        most = ways;
        pick = t;
      }
    }
    o.greedy.push_back(static_cast<uint16_t>(pick));
    for (uint16_t w : o.covers[pick])
      if (!covered[w]) {
        covered[w] = true;
        --left;
      }
  }
  return o;
}

constexpr double kOrbitSteady = 0.33;  // the orbit search's temperature, in orbits of ways

// Simulated annealing over the wheels a group maps onto itself, in levels as the search without
// a group: an orbit of tickets goes, then orbits come and go until every orbit of ways is
// covered again. A move: an uncovered orbit of ways at random, an orbit of tickets covering it
// at random comes in, and of two orbits of the wheel at random the one whose loss uncovers fewer
// goes; taken or refused by what it does to the count of uncovered orbits of ways.
class OrbitSearch {
 public:
  OrbitSearch(const Orbits& orbits, uint64_t seed)
      : o_(orbits),
        random_(seed),
        count_(orbits.size(), 0),
        where_(orbits.size(), -1),
        at_(orbits.size(), -1) {
    for (size_t w = 0; w < o_.size(); ++w) Uncover(static_cast<uint16_t>(w));
    for (uint16_t t : o_.greedy) Add(t);
    last_ = chosen_;
    for (size_t rise = 0; rise < accept_.size(); ++rise)
      accept_[rise] =
          static_cast<uint64_t>(std::exp(-static_cast<double>(rise) / kOrbitSteady) * 18446744073709549568.0);
  }

  bool covered() const { return covered_; }
  int blocks() const { return static_cast<int>(chosen_.size()); }
  // The tickets of the last cover.
  std::vector<uint32_t> lastCover() const {
    std::vector<uint32_t> wheel;
    for (uint16_t t : last_) wheel.insert(wheel.end(), o_.tickets[t].begin(), o_.tickets[t].end());
    return wheel;
  }

  // The orbit whose loss uncovers fewest ways, the first of equals.
  void DropTicket() {
    size_t pick = 0, fewest = SIZE_MAX;
    for (size_t i = 0; i < chosen_.size(); ++i) {
      const size_t loss = Loss(chosen_[i]);
      if (loss < fewest) {
        fewest = loss;
        pick = i;
      }
    }
    Remove(chosen_[pick]);
    StartLevel();
  }

  template <typename Stopping>
  Outcome FindCover(uint64_t& steps, uint64_t end, Stopping stopping) {
    while (!uncovered_.empty()) {
      if (steps >= end) return Outcome::SliceOver;
      if ((polls_++ & 255) == 0 && stopping()) return Outcome::Stopped;
      if (sinceCover_ >= kPatience) Restart();
      Step();
      ++steps;
      ++sinceCover_;
    }
    last_ = chosen_;
    covered_ = true;
    return Outcome::Covered;
  }

 private:
  void StartLevel() {
    covered_ = uncovered_.empty();
    sinceCover_ = 0;
  }

  void Restart() {
    while (!chosen_.empty()) Remove(chosen_.back());
    for (uint16_t t : last_) Add(t);
    Remove(chosen_[random_.Below(static_cast<uint32_t>(chosen_.size()))]);
    StartLevel();
  }

  void Step() {
    const uint16_t way = uncovered_[random_.Below(static_cast<uint32_t>(uncovered_.size()))];
    const std::vector<uint16_t>& by = o_.coveredBy[way];
    const uint16_t in = by[random_.Below(static_cast<uint32_t>(by.size()))];
    const size_t before = uncovered_.size();
    Add(in);
    // Of two orbits of the wheel before the move, the one whose loss uncovers fewer.
    const auto others = static_cast<uint32_t>(chosen_.size() - 1);
    uint16_t out = chosen_[random_.Below(others)];
    const uint16_t other = chosen_[random_.Below(others)];
    if (Loss(other) < Loss(out)) out = other;
    Remove(out);
    const size_t after = uncovered_.size();
    if (after <= before) return;
    const size_t rise = after - before;
    if (rise < accept_.size() && random_.Next() < accept_[rise]) return;
    Add(out);
    Remove(in);
  }

  // The ways only this orbit of the wheel covers.
  size_t Loss(uint16_t t) const {
    size_t loss = 0;
    for (uint16_t w : o_.covers[t]) loss += count_[w] == 1 ? o_.tickets[w].size() : 0;
    return loss;
  }

  void Add(uint16_t t) {
    at_[t] = static_cast<int32_t>(chosen_.size());
    chosen_.push_back(t);
    for (uint16_t w : o_.covers[t])
      if (count_[w]++ == 0) Cover(w);
  }
  void Remove(uint16_t t) {
    const int32_t i = at_[t];
    chosen_[static_cast<size_t>(i)] = chosen_.back();
    at_[chosen_.back()] = i;
    chosen_.pop_back();
    at_[t] = -1;
    for (uint16_t w : o_.covers[t])
      if (--count_[w] == 0) Uncover(w);
  }
  void Uncover(uint16_t w) {
    where_[w] = static_cast<int32_t>(uncovered_.size());
    uncovered_.push_back(w);
  }
  void Cover(uint16_t w) {
    const int32_t i = where_[w];
    uncovered_[static_cast<size_t>(i)] = uncovered_.back();
    where_[uncovered_.back()] = i;
    uncovered_.pop_back();
    where_[w] = -1;
  }

  const Orbits& o_;
  Random random_;
  std::vector<uint16_t> count_;  // by orbit of ways, the orbits of the wheel covering it
  std::vector<int32_t> where_;   // by orbit of ways, its index in uncovered_ (-1 when covered)
  std::vector<int32_t> at_;      // by orbit of tickets, its index in chosen_ (-1 when out)
  std::vector<uint16_t> uncovered_, chosen_, last_;
  bool covered_ = true;
  uint64_t polls_ = 0, sinceCover_ = 0;
  std::array<uint64_t, 25> accept_{};  // by rise, the chance of taking it in 2^-64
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
  int role = 0;        // the mode's index, or kModes.size() + the kind of group
};

constexpr int kRoleOfKind = static_cast<int>(kModes.size());

// The way each thread makes its own, by role, in turns of sixteen threads: the descent with
// weights first, and the cycle of all the numbers but the last most often, as it finds the
// smallest wheels of 18 numbers. A role the wheel has no way for gives the thread the descent
// with weights, the strongest way on most wheels.
constexpr int Kinded(Kind kind) {
  return kRoleOfKind + static_cast<int>(kind);
}
constexpr std::array<int, 16> kHomes = {0,
                                        Kinded(Kind::Halves),
                                        Kinded(Kind::CycleOfAllButOne),
                                        2,
                                        Kinded(Kind::CycleOfAllButOne),
                                        1,
                                        Kinded(Kind::CycleOfAll),
                                        Kinded(Kind::CycleOfAllButOne),
                                        3,
                                        Kinded(Kind::CycleOfAllButOne),
                                        Kinded(Kind::Affine),
                                        Kinded(Kind::CycleOfAllButOne),
                                        Kinded(Kind::Halves),
                                        Kinded(Kind::CycleOfAll),
                                        Kinded(Kind::CycleOfAllButOne),
                                        Kinded(Kind::TwoCycles)};

size_t HomeOf(int thread, const std::vector<Way>& ways) {
  const int role = kHomes[static_cast<size_t>(thread) % kHomes.size()];
  for (size_t w = 0; w < ways.size(); ++w)
    if (ways[w].role == role) return w;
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
  return ways;
}

// Steps a thread gives a way before it takes the next. The way that found its smallest wheel
// gets as many as all the others together; when there are several threads, a thread's own way
// gets this many times as many.
constexpr uint64_t kSliceSteps = 1'000'000;
constexpr uint64_t kOwnShare = 7;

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
    const size_t home = HomeOf(index, ways);
    // With several threads, each gives most of its time to its own way; one alone takes the
    // ways in even turns.
    const bool ownWay = asked > 1;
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
      const uint64_t slice = kSliceSteps * (w == home && ownWay ? kOwnShare * others
                                            : !firstRound && static_cast<int>(w) == outcome.way ? others
                                                                                                : 1);
      const uint64_t end = std::min(budget, steps + slice);
      const Outcome got =
          way.structure < 0 ? RunSlice(*plain, w, steps, end) : RunSlice(*structured[s], w, steps, end);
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
