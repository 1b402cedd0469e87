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

// DeduplicatePrediction telling kept(i, v) each slot's value as it leaves it, from slot 1 up to
// slot K (0 for an emptied slot), for a caller that reads the bet in the same pass.
template <class Kept>
void DeduplicatePrediction(PredictionList& list, int amountOfNumbers, Kept&& kept) {
  // A slot is emptied exactly when its value stands in a later slot up to K: the copy that
  // stays is the last, found by a first pass that notes for every value the last slot holding
  // it. Only the entries of values in slots 1..K are read, each after the first pass wrote it.
  const int amount = std::min(amountOfNumbers, PredictionList::kSlots);
  std::array<uint8_t, 256> lastSlot;
  unsigned values = 0;  // all values together, to see whether one lies outside 0..255
  for (int i = 1; i <= amount; ++i) {
    const unsigned v = static_cast<unsigned>(list[i]);
    lastSlot[v & 255u] = static_cast<uint8_t>(i);
    values |= v;
  }
  if (values < 256u) {
    for (int i = 1; i <= amount; ++i) {
      const int v = list[i];
      // Written whether emptied or not, and the value masked, so that no branch waits on the
      // comparison.
      const int stays = v & -static_cast<int>(lastSlot[static_cast<size_t>(v)] == i);
      list[i] = static_cast<int16_t>(stays);
      kept(i, stays);
    }
    return;
  }
  // With a value outside 0..255, each slot's value looked for among the later slots, which are
  // not emptied yet.
  for (int i = 1; i <= amount; ++i) {
    const int v = list[i];
    bool later = false;
    for (int j = i + 1; j <= amount && !later; ++j) later = list[j] == v;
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
