#pragma once
// Running a method: RunMethod fills the prediction list for one family, depth and target;
// DeduplicatePrediction empties earlier copies of repeated numbers.

#include <algorithm>
#include <array>
#include <cstdint>

#include "methods/catalogue.h"
#include "methods/method_window.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

// Empties the list, then lets the family predict the drawing `target` from the `depth` drawings
// before it (target - depth >= 1), with M = store.largestNumber, P = store.picksPerDrawing and
// K = amountOfNumbers. Returns lastDepth: true when the family has no methods beyond this depth
// (family A at depth 38 or more, family I at depth 25). A letter outside 'A'..'J' leaves the list
// empty. Family J seeds the generator. Allocates nothing.
bool RunMethod(const DrawingStore& store, int amountOfNumbers, PredictionList& list,
               QuickPickGenerator& generator, char family, int depth, int target);

// RunMethod reading the drawings through `drawings` (StoreDrawings or TracedDrawings).
template <class Drawings>
bool RunMethodOn(const Drawings& drawings, int amountOfNumbers, PredictionList& list,
                 QuickPickGenerator& generator, char family, int depth, int target);

// For i = 1..K-1: slot i is emptied when a later slot up to K holds the same value, so only the
// highest copy stays. Slots above K are not touched.
void DeduplicatePrediction(PredictionList& list, int amountOfNumbers);

// DeduplicatePrediction telling kept(i, v) each slot's value as it leaves it, from slot K down to
// slot 1 (0 for an emptied slot), for a caller that reads the bet in the same pass.
template <class Kept>
void DeduplicatePrediction(PredictionList& list, int amountOfNumbers, Kept&& kept) {
  // A slot is emptied exactly when its value stands in a later slot up to K: emptying only
  // touches earlier slots, so going from slot K down with the set of values seen so far gives
  // the same list in one pass. Values outside 0..255 are looked for among the later slots.
  const int amount = std::min(amountOfNumbers, PredictionList::kSlots);
  // The values seen so far, one bit each; those below 64 (all numbers of most games) in a word
  // of their own, which stays in a register.
  uint64_t seenLow = 0;
  std::array<uint64_t, 4> seen{};
  for (int i = amount; i >= 1; --i) {
    const int v = list[i];
    bool later = false;
    if (v >= 0 && v < 64) {
      const uint64_t bit = uint64_t{1} << v;
      later = (seenLow & bit) != 0;
      seenLow |= bit;
    } else if (v >= 0 && v < 256) {
      uint64_t& word = seen[static_cast<size_t>(v >> 6)];
      const uint64_t bit = uint64_t{1} << (v & 63);
      later = (word & bit) != 0;
      word |= bit;
    } else {
      for (int j = i + 1; j <= amount && !later; ++j) later = list[j] == v;
    }
    // Written whether emptied or not, so that no branch waits on the comparison.
    const int stays = later ? 0 : v;
    list[i] = static_cast<int16_t>(stays);
    kept(i, stays);
  }
}

// A method's bet for a target, as the analysis, the prediction and the wheel's fill-by-method
// key use it: RunMethod, then, unless the drawings repeat numbers (digit games), the repeated
// numbers of slots 1..K dropped by DeduplicatePrediction. Returns RunMethod's lastDepth.
bool RunMethodAsBet(const DrawingStore& store, int amountOfNumbers, PredictionList& list,
                    QuickPickGenerator& generator, char family, int depth, int target);

}  // namespace qv
