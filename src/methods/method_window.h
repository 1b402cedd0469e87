#pragma once
// What every method family works with: the window of drawings it looks at, the sizes taken from
// the store and the options, and the one accessor through which it reads the drawings.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

// One call of a method: the drawings start .. target - 1 predict the drawing target.
struct MethodCall {
  int positions = 0;      // P, the positions 1..P of a drawing (0..10)
  int largestNumber = 0;  // M, the numbers run 1..M
  int amount = 0;         // K, how many numbers the method predicts (0..40)
  int depth = 0;          // how many past drawings the method looks at
  int start = 0;          // o = target - depth, the earliest drawing of the window
  int target = 0;         // t, the drawing predicted
};

// Whether drawings from..to of position p all lie in the store: then Row may be used for them.
inline bool InStore(int p, int from, int to) {
  return p >= 1 && p <= kMaxPositions && from >= 1 && to <= kDrawingSlots;
}

// Reads the drawings of the store; a drawing outside 1..201 reads as 0.
struct StoreDrawings {
  const DrawingStore& store;
  uint8_t Number(int p, int d) const { return store.Number(p, d); }
  // Position p of every drawing, indexed by drawing; only drawings from..to (InStore) are read.
  const uint8_t* Row(int p, int /*from*/, int /*to*/) const { return store.numbers[p].data(); }
  // Every row, indexed by position and drawing; only positions 1..positions of drawings
  // from..to (InStore) are read.
  const auto& Rows(int /*positions*/, int /*from*/, int /*to*/) const { return store.numbers; }
};

// Reads like StoreDrawings and keeps the range of drawings and positions asked for, so that a
// check can see how far a method reaches.
struct TracedDrawings {
  const DrawingStore& store;
  mutable int reads = 0;
  mutable int lowestDrawing = INT_MAX;
  mutable int highestDrawing = INT_MIN;
  mutable int lowestPosition = INT_MAX;
  mutable int highestPosition = INT_MIN;

  uint8_t Number(int p, int d) const {
    ++reads;
    if (d < lowestDrawing) lowestDrawing = d;
    if (d > highestDrawing) highestDrawing = d;
    if (p < lowestPosition) lowestPosition = p;
    if (p > highestPosition) highestPosition = p;
    return store.Number(p, d);
  }
  // A row is read from `from` to `to`: both ends are recorded.
  const uint8_t* Row(int p, int from, int to) const {
    if (from <= to) {
      Number(p, from);
      Number(p, to);
      reads += to - from - 1;
    }
    return store.numbers[p].data();
  }
  const auto& Rows(int positions, int from, int to) const {
    for (int p = 1; p <= positions; ++p) Row(p, from, to);
    return store.numbers;
  }
};

// Calls fill(read) with read(p, d) the number at position p (1..positions) of drawing d
// (from..to): straight from the rows where all of those drawings lie in the store, through
// Number otherwise.
template <class Drawings, class Fill>
void ReadDrawings(const Drawings& drawings, int positions, int from, int to, Fill&& fill) {
  if (from >= 1 && to <= kDrawingSlots) {
    const auto& numbers = drawings.Rows(positions, from, to);
    fill([&numbers](int p, int d) -> int { return numbers[static_cast<size_t>(p)][static_cast<size_t>(d)]; });
  } else {
    fill([&drawings](int p, int d) -> int { return drawings.Number(p, d); });
  }
}

// 40 entries of all ones, then 40 of 0: from entry 40 - n on, a mask that keeps the first n of
// 40 slots.
inline constexpr std::array<int16_t, 2 * PredictionList::kSlots> kKeepFirst = [] {
  std::array<int16_t, 2 * PredictionList::kSlots> keep{};
  for (int i = 0; i < PredictionList::kSlots; ++i) keep[static_cast<size_t>(i)] = -1;
  return keep;
}();

// Writes all 40 slots: slot s from laid[s - 1] for s up to `slots` (0..40), the rest emptied.
// laid holds at least 40 entries; those from `slots` on are never kept. One pass over every
// slot through a mask, with no branch on the count.
inline void PutLaid(PredictionList& list, const int16_t* laid, int slots) {
  const int16_t* keep = &kKeepFirst[static_cast<size_t>(PredictionList::kSlots - slots)];
  std::array<int16_t, PredictionList::kSlots> kept;
  for (size_t s = 0; s < kept.size(); ++s) kept[s] = static_cast<int16_t>(laid[s] & keep[s]);
  std::memcpy(&list.slot[1], kept.data(), sizeof kept);
}

// Real to integer: to the nearest integer, halves to the even neighbour.
inline int RoundHalfEven(double x) {
  return static_cast<int>(std::nearbyint(x));
}

// Writes a value into a slot that the method keeps (1..K); later slots are emptied by the method
// anyway, so they are never written.
inline void PutKept(PredictionList& list, const MethodCall& call, int slot, int value) {
  if (slot <= call.amount) list[slot] = static_cast<int16_t>(value);
}

}  // namespace qv
