#pragma once
// Families A, D, E, F and H run target after target, as the analysis runs them: every call gives
// the list RunMethod gives, slot for slot, with what the call before has worked out kept where
// the window has only moved on by one drawing.
//  - Family A up to depth 30 keeps each position's sum over the window: the drawing that enters
//    is added and the one that leaves is taken off.
//  - Families D, E and H keep, for the depth, the numbers of the block of every drawing worked
//    out so far: a block depends only on its drawing and the depth, not on the target. They
//    are worked out a stretch of drawings at a time, position by position along the rows, and
//    laid out latest drawing first, so that the blocks of a call stand one after the other.
//  - Family F is worked out afresh at every call, straight from the rows of the store; once the
//    window starts far enough from drawing 1 that its index never turns, without the turns.
//  - Family A beyond depth 30 is worked out afresh at every call, without RunMethod's dispatch.
// A depth below 2 or a window outside the store is run by RunMethod itself. An object works on
// one store, which must stay as it is while the object lives; it allocates nothing after
// construction.

#include <array>
#include <cstdint>

#include "methods/method_window.h"
#include "methods/position_average.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

class PositionSequence {
 public:
  explicit PositionSequence(const DrawingStore& store);

  // Starts the runs of one family at one depth, with K = amountOfNumbers.
  void Start(int amountOfNumbers, char family, int depth);
  // Whether the family started is one of A, D, E, F and H.
  bool Serves() const { return family_ != 0; }
  // RunMethod(store, amountOfNumbers, list, generator, family, depth, target) for the family
  // started: the same 40 slots and the same lastDepth.
  bool Run(int target, PredictionList& list, QuickPickGenerator& generator);

 private:
  void Averages(int target, PredictionList& list);
  template <char Family>
  void Blocks(PredictionList& list);
  void Extrapolations(PredictionList& list);

  const DrawingStore* store_;
  MethodCall call_;
  char family_ = 0;
  int counted_ = -1;  // the target whose window sums_ holds; -1: none
  PositionSums sums_{};
  // The numbers of the block of each drawing for the depth started, drawing i's position p at
  // (kDrawingSlots - i) P + p - 1, so that the blocks of drawings i, i - 1, ... follow one
  // another; drawings known_ .. latest_ hold them (none while known_ > latest_). Room for the
  // 40 slots a call copies from drawing 1's block on.
  std::array<int16_t, kDrawingSlots * kMaxPositions + PredictionList::kSlots> blocks_{};
  int known_ = 1;
  int latest_ = 0;
};

}  // namespace qv
