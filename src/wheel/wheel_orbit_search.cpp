#include "wheel/wheel_orbit_search.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "wheel/wheel_search.h"

namespace qv::search {

Group::Group(int v, const std::vector<Map>& generators) {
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

namespace {

// x to x + half and back: each number of the first half trades places with its partner in the
// second.
Group::Map Swapping(int half) {
  Group::Map m = Group::Identity();
  const size_t all = 2 * static_cast<size_t>(half);
  for (size_t x = 0; x < all && x < m.size(); ++x) m[x] = static_cast<uint8_t>((x + all / 2) % all);
  return m;
}

}  // namespace

// The groups the structured searches keep their wheels under: a turn of the two halves
// together, one cycle of all the numbers but the last, one of all of them, the two halves
// turned apart (the product of two cycles), the affine maps x to a x + b modulo the largest
// prime p that leaves at most three numbers on their own, with a of order d for each d > 1
// dividing p-1, a turn of the three thirds together, the two halves swapped, and from 15 numbers
// on a turn of two sevens together with the other numbers fixed. The thirds and the swap have
// orbits of 5 or 6 tickets and of 2, which allow wheels of nearly every size; the sevens find
// the small wheels of 17 numbers.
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
  if (v % 3 == 0)
    all.push_back({Kind::Thirds, "three thirds of " + std::to_string(v / 3) + " turned together",
                   Group(v, {Turning({{0, v / 3}, {v / 3, v / 3}, {2 * v / 3, v / 3}})})});
  if (v % 2 == 0) all.push_back({Kind::HalvesSwapped, "the two halves swapped", Group(v, {Swapping(v / 2)})});
  if (v >= 15)
    all.push_back({Kind::Sevens, "two sevens turned together", Group(v, {Turning({{0, 7}, {7, 7}})})});
  std::erase_if(all, [](const Structure& s) { return s.group.order() < 2; });
  return all;
}

// A structured search is for wheels of many tickets: a start of at least this many tickets for
// each element of the group.
constexpr size_t kStructuredTicketsPerElement = 4;

bool StructurePays(const Group& group, size_t startSize) {
  return startSize >= kStructuredTicketsPerElement * static_cast<size_t>(group.order());
}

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

OrbitSearch::OrbitSearch(const Orbits& orbits, uint64_t seed)
    : o_(orbits), random_(seed), count_(orbits.size(), 0), where_(orbits.size(), -1), at_(orbits.size(), -1) {
  for (size_t w = 0; w < o_.size(); ++w) Uncover(static_cast<uint16_t>(w));
  for (uint16_t t : o_.greedy) Add(t);
  last_ = chosen_;
  for (size_t rise = 0; rise < accept_.size(); ++rise)
    accept_[rise] =
        static_cast<uint64_t>(std::exp(-static_cast<double>(rise) / kOrbitSteady) * 18446744073709549568.0);
}

std::vector<uint32_t> OrbitSearch::lastCover() const {
  std::vector<uint32_t> wheel;
  for (uint16_t t : last_) wheel.insert(wheel.end(), o_.tickets[t].begin(), o_.tickets[t].end());
  return wheel;
}

void OrbitSearch::DropTicket() {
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

void OrbitSearch::StartLevel() {
  covered_ = uncovered_.empty();
  sinceCover_ = 0;
}

void OrbitSearch::Restart() {
  while (!chosen_.empty()) Remove(chosen_.back());
  for (uint16_t t : last_) Add(t);
  Remove(chosen_[random_.Below(static_cast<uint32_t>(chosen_.size()))]);
  StartLevel();
}

void OrbitSearch::Step() {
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

size_t OrbitSearch::Loss(uint16_t t) const {
  size_t loss = 0;
  for (uint16_t w : o_.covers[t]) loss += count_[w] == 1 ? o_.tickets[w].size() : 0;
  return loss;
}

void OrbitSearch::Add(uint16_t t) {
  at_[t] = static_cast<int32_t>(chosen_.size());
  chosen_.push_back(t);
  for (uint16_t w : o_.covers[t])
    if (count_[w]++ == 0) Cover(w);
}

void OrbitSearch::Remove(uint16_t t) {
  const int32_t i = at_[t];
  chosen_[static_cast<size_t>(i)] = chosen_.back();
  at_[chosen_.back()] = i;
  chosen_.pop_back();
  at_[t] = -1;
  for (uint16_t w : o_.covers[t])
    if (--count_[w] == 0) Uncover(w);
}

void OrbitSearch::Uncover(uint16_t w) {
  where_[w] = static_cast<int32_t>(uncovered_.size());
  uncovered_.push_back(w);
}

void OrbitSearch::Cover(uint16_t w) {
  const int32_t i = where_[w];
  uncovered_[static_cast<size_t>(i)] = uncovered_.back();
  where_[uncovered_.back()] = i;
  uncovered_.pop_back();
  where_[w] = -1;
}

}  // namespace qv::search
