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
//  - Family F keeps, for the depth, the numbers of every block that can stand in a list once the
//    window starts far enough from drawing 1 that the index never turns there: a block is a
//    row of positions whose earlier drawings step back one by one from the block's first.
//    Nearer to drawing 1 it is worked out afresh, straight from the rows of the store.
//  - Family A from depth 31 on keeps every number in the order of its latest drawing (those of
//    one drawing in increasing order): the drawing that enters moves its numbers to the end,
//    and the numbers not in the window are those that lead the order.
// A depth below 2 or a window outside the store is run by RunMethod itself. An object works on
// one store, which must stay as it is while the object lives; it allocates nothing after
// construction.

#include <array>
#include <cstdint>
#include <memory>

#include "methods/method_window.h"
#include "methods/position_average.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

class PositionSequence {
 public:
  explicit PositionSequence(const DrawingStore& store);
  ~PositionSequence();
  PositionSequence(const PositionSequence&) = delete;
  PositionSequence& operator=(const PositionSequence&) = delete;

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
  void LongNotShown(int target, PredictionList& list);
  void Enter(int drawing);
  // The blocks from drawing `lowest` on are wanted: those known stay while they join on, and
  // the first drawing from `lowest` on whose block is not known is returned.
  int Know(int lowest);

  struct Tables;
  const DrawingStore* store_;
  MethodCall call_;
  char family_ = 0;
  int counted_ = -1;  // the target whose window sums_ holds; -1: none
  PositionSums sums_{};
  // The drawings whose blocks (families D, E, F and H) the tables hold for the depth started:
  // known_ .. latest_, none while known_ > latest_.
  int known_ = 1;
  int latest_ = 0;
  std::unique_ptr<Tables> tables_;
};

}  // namespace qv
