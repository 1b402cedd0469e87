#pragma once
// One method run for target after target, as the analysis runs it: every call gives the list
// RunMethod gives, slot for slot, but what one call has worked out is kept for the next where
// the window has only moved on by one drawing.
//  - Families B, C and G keep the count of every number in the window: the drawing that enters
//    is added and the one that leaves is taken off, and the numbers are kept in one set per
//    count (a bit set), so the candidates are taken a whole set at a time instead of sorted.
//    Families B and C also keep, for every number, the latest drawing (and the first position
//    there) that holds it, which is what the elimination by recency looks for; with many
//    candidates they look at the latest drawings' numbers first.
//  - Family I keeps the first levels of its root search as a tree grown once for the game (the
//    midpoints the search takes depend on M alone) with the powers for its depth, and goes
//    down it without a branch.
//  - Family I also keeps, from one depth to the next, the product of each window: the window
//    one depth deeper from the same start is one factor longer.
//  - Family J keeps the quick pick of every window start: it depends on nothing else.
//  - Families A, D, E, F and H are run by a PositionSequence.
// Every other family, and any target that does not follow the one before, is run as RunMethod
// runs it (the kept tables are then built anew). An object works on one store, which must stay
// as it is while the object lives, and serves one thread; it allocates nothing after
// construction.

#include <array>
#include <cstdint>
#include <memory>

#include "methods/position_sequence.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

class MethodSequence {
 public:
  explicit MethodSequence(const DrawingStore& store);
  ~MethodSequence();
  MethodSequence(const MethodSequence&) = delete;
  MethodSequence& operator=(const MethodSequence&) = delete;

  // Starts the runs of one family at one depth, with K = amountOfNumbers.
  void Start(int amountOfNumbers, char family, int depth);
  // RunMethod(store, amountOfNumbers, list, generator, family, depth, target): the same 40
  // slots and the same lastDepth.
  bool Run(int target, PredictionList& list, QuickPickGenerator& generator);

 private:
  struct Tables;
  template <int kWords>
  void Frequency(int target, PredictionList& list);
  template <int kWords, bool kRecent>
  void Move(int in, int out);
  template <int kWords>
  void MostFrequent(PredictionList& list);
  template <int kWords>
  void LeastFrequent(int target, PredictionList& list);
  void GeometricAverages(int target, PredictionList& list);
  bool QuickPick(int target, PredictionList& list, QuickPickGenerator& generator);

  const DrawingStore* store_;
  int positions_;
  int largest_;
  int amount_ = 0;
  char family_ = 0;
  int depth_ = 0;
  int counted_ = -1;                      // the target whose window the tables hold; -1: none
  int written_ = PredictionList::kSlots;  // the list's slots above this are known to be empty
  // How the family started is run: by the literal method, by the position families, by the
  // counts (numbers below 64 or any), by the root tree, by the kept quick picks.
  enum class Way : uint8_t { kLiteral, kPositions, kCountsInOneWord, kCounts, kRoots, kQuickPicks };
  Way way_ = Way::kLiteral;
  std::unique_ptr<Tables> tables_;
  PositionSequence positionFamilies_;  // families A, D, E, F and H
};

}  // namespace qv
