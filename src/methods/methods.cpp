/*
 * Turns one family letter, depth and target into a filled prediction list. The sizes and the
 * window are worked out once into a MethodCall, and a switch on the letter hands it to the method,
 * which reads drawings only through the accessor passed in. That lets the same dispatch serve
 * plain runs and traced ones. The bet variant runs the method first and removes repeats
 * afterwards, since a repeat shows only once the slots are filled.
 */
#include "methods/methods.h"

#include <algorithm>
#include <array>

#include "methods/combination.h"
#include "methods/frequency.h"
#include "methods/position_average.h"
#include "methods/quick_pick.h"

namespace qv {

template <class Drawings>
bool RunMethodOn(const Drawings& drawings, int amountOfNumbers, PredictionList& list,
                 QuickPickGenerator& generator, char family, int depth, int target) {
  // Several paths below return without writing, and PutKept skips slots, so old numbers would
  // otherwise survive.
  list.Clear();
  const DrawingStore& store = drawings.store;
  MethodCall call;
  call.positions = std::min<int>(store.picksPerDrawing, kMaxPositions);
  call.largestNumber = store.largestNumber;
  // The cap at 40 also protects PutLaid, whose mask index is 40 minus the slot count.
  call.amount = std::clamp(amountOfNumbers, 0, PredictionList::kSlots);
  call.depth = depth;
  // Target 50 at depth 3 gives start 47, so drawings 47, 48 and 49 are read.
  call.start = target - depth;
  call.target = target;

  switch (family) {
    case 'A':
      // A0 would average an empty window: it predicts nothing.
      if (depth == 1) {
        PositionAveragesOfOne(drawings, call, list);
      } else if (depth >= 2 && depth <= kLastAverageDepth) {
        PositionAverages(drawings, call, list);
      } else if (depth > kLastAverageDepth && depth < FamilyOf('A').lastVisitedDepth) {
        LongNotShown(drawings, call, list);
      }
      return depth >= FamilyOf('A').lastVisitedDepth;
    case 'B':
    case 'C':
      if (depth >= FamilyOf(family).firstPredictingDepth) LeastFrequent(drawings, call, list, family == 'B');
      return false;
    case 'G':
      if (depth >= FamilyOf(family).firstPredictingDepth) MostFrequent(drawings, call, list);
      return false;
    case 'D':
    case 'E':
    case 'F':
    case 'H':
      if (depth > kLastCombinationDepth) return false;
      if (family == 'D') RepeatedBet(drawings, call, list);
      if (family == 'E') GeometricPair(drawings, call, list);
      if (family == 'F') Extrapolation(drawings, call, list);
      if (family == 'H') ThreeDrawings(drawings, call, list);
      return false;
    case 'I': GeometricAverages(drawings, call, list); return depth == FamilyOf('I').lastVisitedDepth;
    case 'J': QuickPick(call, list, generator); return false;
    default: return false;
  }
}

bool RunMethod(const DrawingStore& store, int amountOfNumbers, PredictionList& list,
               QuickPickGenerator& generator, char family, int depth, int target) {
  return RunMethodOn(StoreDrawings{store}, amountOfNumbers, list, generator, family, depth, target);
}

void DeduplicatePrediction(PredictionList& list, int amountOfNumbers) {
  DeduplicatePrediction(list, amountOfNumbers, [](int, int) {});
}

bool RunMethodAsBet(const DrawingStore& store, int amountOfNumbers, PredictionList& list,
                    QuickPickGenerator& generator, char family, int depth, int target) {
  const bool lastDepth = RunMethod(store, amountOfNumbers, list, generator, family, depth, target);
  // With K = 4, slots 7 3 7 9 become 0 3 7 9.
  if (!store.repeatsInDrawings) DeduplicatePrediction(list, amountOfNumbers);
  return lastDepth;
}

// The header only declares the template, so other source files link against these two
// instantiations.
template bool RunMethodOn(const StoreDrawings&, int, PredictionList&, QuickPickGenerator&, char, int, int);
template bool RunMethodOn(const TracedDrawings&, int, PredictionList&, QuickPickGenerator&, char, int, int);

}  // namespace qv
