#pragma once
// The searches over the wheels a group of permutations of the numbers maps onto itself: the
// groups the wheel search keeps its wheels under, their orbits on the tickets and the ways, and
// the annealing that moves whole orbits.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "wheel/wheel_search_common.h"

namespace qv::search {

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
  Group(int v, const std::vector<Map>& generators);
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
Group::Map Turning(std::initializer_list<std::pair<int, int>> cycles);
// x to a x mod p on the positions 0..p-1; the others stay.
Group::Map Scaling(int p, int a);
bool IsPrime(int n);
// The least a of order d in the units mod p (d dividing p-1).
int OfOrder(int p, int d);

// The kinds of group, for the ways of moving the threads make their own.
enum class Kind { Halves, CycleOfAllButOne, CycleOfAll, TwoCycles, Affine, Thirds, HalvesSwapped, Sevens };

struct Structure {
  Kind kind;
  std::string name;
  Group group;
};

// The groups the structured searches keep their wheels under for V numbers.
std::vector<Structure> StructuresOf(int v);

// Whether the search under the group is worth a thread's time from a start of that many tickets.
bool StructurePays(const Group& group, size_t startSize);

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

Orbits OrbitsOf(const Group& group, int v, int p, int g);

// A level of the orbit search that finds no cover in this many steps starts again from the last
// cover, without another of its orbits.
constexpr uint64_t kOrbitPatience = 2'000'000;

// Simulated annealing over the wheels a group maps onto itself, in levels as the search without
// a group: an orbit of tickets goes, then orbits come and go until every orbit of ways is
// covered again. A move: an uncovered orbit of ways at random, an orbit of tickets covering it
// at random comes in, and of two orbits of the wheel at random the one whose loss uncovers fewer
// goes; taken or refused by what it does to the count of uncovered orbits of ways.
class OrbitSearch {
 public:
  OrbitSearch(const Orbits& orbits, uint64_t seed);

  bool covered() const { return covered_; }
  int blocks() const { return static_cast<int>(chosen_.size()); }
  // The tickets of the last cover.
  std::vector<uint32_t> lastCover() const;

  // The orbit whose loss uncovers fewest ways, the first of equals.
  void DropTicket();

  // Runs until a cover is found, the steps reach `end`, or `stopping` (asked every 256 steps)
  // returns true. A run's moves follow from its seed and nothing else.
  template <typename Stopping>
  Outcome FindCover(uint64_t& steps, uint64_t end, Stopping stopping) {
    while (!uncovered_.empty()) {
      if (steps >= end) return Outcome::SliceOver;
      if ((polls_++ & 255) == 0 && stopping()) return Outcome::Stopped;
      if (sinceCover_ >= kOrbitPatience) Restart();
      Step();
      ++steps;
      ++sinceCover_;
    }
    last_ = chosen_;
    covered_ = true;
    return Outcome::Covered;
  }

 private:
  void StartLevel();
  void Restart();
  void Step();
  // The ways only this orbit of the wheel covers.
  size_t Loss(uint16_t t) const;
  void Add(uint16_t t);
  void Remove(uint16_t t);
  void Uncover(uint16_t w);
  void Cover(uint16_t w);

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

}  // namespace qv::search
