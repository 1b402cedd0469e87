/*
 * Writes the prediction slots of four method families from past drawings. Each family's slot count
 * is worked out first, then ReadDrawings is given the range of drawings the formula touches, and
 * its callback writes the slots. D, E and H share FillBlocks, while F steps to another drawing at
 * every slot.
 */
#include "methods/combination.h"

namespace qv {

namespace {

// Families D, E and H: the slots 1..CombinationSlots, block by block.
template <char Family, class Drawings>
void FillBlocks(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const CombinationBlocks fill = CombinationSlots(call);
  if (fill.slots <= 0) return;
  const int positions = call.positions;
  const int start = call.start;
  const int slots = fill.slots;
  const CombinationNumber<Family> number(call);
  // The last block stands blocks - 1 drawings before start: three blocks from start 10 cover
  // drawings 8..10, which Reach widens by what the formula reads.
  const auto [from, to] = number.Reach(start - (fill.blocks - 1), start);
  ReadDrawings(drawings, positions, from, to, [&](const auto& read) {
    int16_t* out = &list[1];
    for (int s = 0, i = start; s < slots; s += positions, --i) {
      // K may end inside a block: with P = 6 and K = 8 the second block writes only slots 7 and 8.
      const int n = std::min(positions, slots - s);
      for (int p = 1; p <= n; ++p) out[s + p - 1] = static_cast<int16_t>(number(read, i, p));
    }
  });
}

}  // namespace

template <class Drawings>
void RepeatedBet(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  FillBlocks<'D'>(drawings, call, list);
}

template <class Drawings>
void GeometricPair(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  FillBlocks<'E'>(drawings, call, list);
}

// With 12 in the earliest drawing, 20 in the second and 45 in the latest, 20 + 45 - 12 = 53, which
// M = 49 reflects to 45.
template <class Drawings>
void ThreeDrawings(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  FillBlocks<'H'>(drawings, call, list);
}

template <class Drawings>
void Extrapolation(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int slots = ExtrapolationSlots(call);
  if (slots <= 0) return;
  const int positions = call.positions;
  const int start = call.start;
  // The indices run from start - 1 down, and once at drawing 1 between 1 and 2.
  int lowest = start - slots, highest = start - 1;
  if (start < 1) {
    lowest = start;  // read through Number
  } else if (slots >= start) {
    // The index turns at drawing 1: start 3 with six slots takes 2, 1, 2, 1, 2, 1. The max serves
    // start 1, whose first step goes to 2.
    lowest = 1;
    highest = std::max(start - 1, 2);
  }
  const int last = call.depth - 1;
  const int largest = call.largestNumber;
  ReadDrawings(drawings, positions, lowest + std::min(last, 0), highest + std::max(last, 0),
               [&](const auto& read) {
                 int16_t* out = &list[1];
                 for (int s = 0, i = start; s < slots; s += positions) {
                   const int n = std::min(positions, slots - s);
                   for (int p = 1; p <= n; ++p) {
                     i = i > 1 ? i - 1 : i + 1;
                     out[s + p - 1] = static_cast<int16_t>(ExtrapolationNumber(read, i, p, last, largest));
                   }
                 }
               });
}

// The template bodies stand only in this file, so each kind of drawings a caller passes needs its
// instantiation here to link.
template void RepeatedBet(const StoreDrawings&, const MethodCall&, PredictionList&);
template void RepeatedBet(const TracedDrawings&, const MethodCall&, PredictionList&);
template void GeometricPair(const StoreDrawings&, const MethodCall&, PredictionList&);
template void GeometricPair(const TracedDrawings&, const MethodCall&, PredictionList&);
template void Extrapolation(const StoreDrawings&, const MethodCall&, PredictionList&);
template void Extrapolation(const TracedDrawings&, const MethodCall&, PredictionList&);
template void ThreeDrawings(const StoreDrawings&, const MethodCall&, PredictionList&);
template void ThreeDrawings(const TracedDrawings&, const MethodCall&, PredictionList&);

}  // namespace qv
