#pragma once
// Drawing-combination methods: family D (repeated bet), E (geometric mean of the first and last
// drawing), F (extrapolation from two drawings) and H (three-drawing combination).
//
// Families D, E and H fill block 0 from the window start and each further block, while K asks
// for it, from one drawing further back, never before drawing 1: slot k P + p holds a number
// worked out for position p from drawing start - k. Family F gives every slot its own drawing.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "methods/method_window.h"

namespace qv {

// Families D, E, F and H predict nothing above this depth.
inline constexpr int kLastCombinationDepth = 99;

// Each writes slots 1..K of the list (fewer where its blocks end), which the caller has emptied.
template <class Drawings>
void RepeatedBet(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void GeometricPair(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void Extrapolation(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void ThreeDrawings(const Drawings& drawings, const MethodCall& call, PredictionList& list);

// A value above M is reflected at M; a computed 0 becomes 1.
inline int Reflect(int v, int largestNumber) {
  if (v == 0) v = 1;
  if (v > largestNumber) v = 2 * largestNumber - v;
  return v;
}

// The integer nearest to the square root of x (0 <= x < 2^30). The root of an integer never
// lies halfway between two integers, so there is no tie to break: it rounds up exactly when x
// lies above r^2 + r, r its integer part.
inline int RoundedRoot(int x) {
  const int r = static_cast<int>(std::sqrt(static_cast<double>(x)));
  return x > r * r + r ? r + 1 : r;
}

// What families D, E and H fill: up to five blocks, while K asks for them and the block's
// drawing is not before drawing 1; slots 1..`slots` (at most K) of blocks 0..`blocks` - 1.
struct CombinationBlocks {
  int blocks = 1;
  int slots = 0;
};
inline CombinationBlocks CombinationSlots(const MethodCall& call) {
  CombinationBlocks fill;
  while (fill.blocks < 5 && call.amount > fill.blocks * call.positions && call.start - fill.blocks >= 1)
    ++fill.blocks;
  fill.slots = std::min(call.amount, fill.blocks * call.positions);
  return fill;
}

// The number family D, E or H gives position p from the block's drawing i, reading the drawings
// through read(p, d).
template <char Family>
struct CombinationNumber {
  static_assert(Family == 'D' || Family == 'E' || Family == 'H');
  int last;     // the latest drawing of a window starting at i is i + last
  int largest;  // M

  explicit CombinationNumber(const MethodCall& call) : last(call.depth - 1), largest(call.largestNumber) {}

  template <class Read>
  int operator()(const Read& read, int i, int p) const {
    if constexpr (Family == 'D') {
      return read(p, i);
    } else if constexpr (Family == 'E') {
      // The earliest and the latest drawing.
      return RoundedRoot(read(p, i + last) * read(p, i));
    } else {
      // The earliest, the second and the latest drawing.
      return Reflect(std::abs(read(p, i + 1) + read(p, i + last) - read(p, i)), largest);
    }
  }

  // The drawings it reads for the blocks' drawings lowest..highest.
  std::pair<int, int> Reach(int lowest, int highest) const {
    if constexpr (Family == 'D') return {lowest, highest};
    if constexpr (Family == 'E') return {lowest + std::min(last, 0), highest + std::max(last, 0)};
    return {lowest + std::min(last, 0), highest + std::max(last, 1)};
  }
};

// Family F: the earlier drawing of slot s's pair (s = 1, 2, ...). The index moves from the
// window start one drawing back before every slot, and forward instead when it stands at
// drawing 1, so from there on it takes 2 and 1 by turns.
inline int ExtrapolationIndex(int start, int s) {
  const int toOne = start >= 1 ? start - 1 : 1 - start;  // the slot at which it reaches drawing 1
  if (s <= toOne) return start >= 1 ? start - s : start + s;
  return 1 + ((s - toOne) & 1);
}

// How many slots family F fills: up to five blocks, while K asks for them and the index has not
// come to stand at drawing 1 at the end of a block; at most K.
inline int ExtrapolationSlots(const MethodCall& call) {
  int blocks = 1;
  while (blocks < 5 && call.amount > blocks * call.positions &&
         ExtrapolationIndex(call.start, blocks * call.positions) > 1)
    ++blocks;
  return std::min(call.amount, blocks * call.positions);
}

// Family F's number for position p from index i: twice the latest drawing of the window that
// starts at i, less the earliest.
template <class Read>
int ExtrapolationNumber(const Read& read, int i, int p, int last, int largest) {
  return Reflect(std::abs(2 * read(p, i + last) - read(p, i)), largest);
}

}  // namespace qv
