#pragma once
// Running a method: RunMethod fills the prediction list for one family, depth and target;
// DeduplicatePrediction empties earlier copies of repeated numbers.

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

// A method's bet for a target, as the analysis, the prediction and the wheel's fill-by-method
// key use it: RunMethod, then, unless the drawings repeat numbers (digit games), the repeated
// numbers of slots 1..K dropped by DeduplicatePrediction. Returns RunMethod's lastDepth.
bool RunMethodAsBet(const DrawingStore& store, int amountOfNumbers, PredictionList& list,
                    QuickPickGenerator& generator, char family, int depth, int target);

}  // namespace qv
