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
  // A slot is emptied exactly when its value stands in a later slot up to K. Each slot's value
  // is written whether emptied or not, and the value masked, so that no branch waits on the
  // comparison.
  const int amount = std::min(amountOfNumbers, PredictionList::kSlots);
  unsigned values = 0;  // all values together as 16 bits (a negative one lies above 255)
  for (int i = 1; i <= amount; ++i) values |= static_cast<uint16_t>(list[i]);
  if (values < 64u) {
    // The values of the later slots, one bit each, in a word that stays in a register: from
    // slot K down, emptying only touches the earlier slots.
    uint64_t later = 0;
    for (int i = amount; i >= 1; --i) {
      const int v = list[i];
      const uint64_t bit = uint64_t{1} << v;
      list[i] = static_cast<int16_t>(v & -static_cast<int>((later & bit) == 0));
      later |= bit;
    }
    for (int i = 1; i <= amount; ++i) kept(i, list[i]);
    return;
  }
  if (values < 256u) {
    // The copy that stays is the last, found by a first pass that notes for every value the last
    // slot holding it. Only the entries of values in slots 1..K are read, each after it is
    // written.
    std::array<uint8_t, 256> lastSlot;
    for (int i = 1; i <= amount; ++i) lastSlot[static_cast<size_t>(list[i])] = static_cast<uint8_t>(i);
    for (int i = 1; i <= amount; ++i) {
      const int v = list[i];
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
