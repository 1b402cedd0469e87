#include "methods/position_sequence.h"

#include <algorithm>

#include "methods/catalogue.h"
#include "methods/combination.h"
#include "methods/frequency.h"
#include "methods/methods.h"

namespace qv {

PositionSequence::PositionSequence(const DrawingStore& store) : store_(&store) {
  call_.positions = std::min<int>(store.picksPerDrawing, kMaxPositions);
  call_.largestNumber = store.largestNumber;
}

void PositionSequence::Start(int amountOfNumbers, char family, int depth) {
  const bool served = family == 'A' || family == 'D' || family == 'E' || family == 'F' || family == 'H';
  family_ = served ? family : 0;
  call_.amount = std::clamp(amountOfNumbers, 0, PredictionList::kSlots);
  call_.depth = depth;
  counted_ = -1;
  known_ = 1;
  latest_ = 0;
}

bool PositionSequence::Run(int target, PredictionList& list, QuickPickGenerator& generator) {
  const int depth = call_.depth;
  if (depth < kFirstAnalysedDepth || target - depth < 1 || target > kDrawingSlots) {
    counted_ = -1;
    return RunMethod(*store_, call_.amount, list, generator, family_, depth, target);
  }
  // From here on every drawing a method reads lies in the store, and every path writes all 40
  // slots.
  call_.start = target - depth;
  call_.target = target;
  switch (family_) {
    case 'A':
      if (depth <= kLastAverageDepth) {
        Averages(target, list);
      } else {
        list.Clear();
        if (depth < kCatalogue[0].lastVisitedDepth) LongNotShown(StoreDrawings{*store_}, call_, list);
      }
      return depth >= kCatalogue[0].lastVisitedDepth;
    case 'D': Blocks<'D'>(list); return false;
    case 'E': Blocks<'E'>(list); return false;
    case 'H': Blocks<'H'>(list); return false;
    case 'F': Extrapolations(list); return false;
    default: return false;
  }
}

void PositionSequence::Averages(int target, PredictionList& list) {
  const auto& numbers = store_->numbers;
  const int positions = call_.positions;
  if (counted_ >= 0 && target == counted_ + 1) {
    const int enters = target - 1, leaves = target - 1 - call_.depth;
    for (int p = 1; p <= positions; ++p) sums_[p] += numbers[p][enters] - numbers[p][leaves];
  } else {
    for (int p = 1; p <= positions; ++p) {
      int sum = 0;
      for (int d = call_.start; d < target; ++d) sum += numbers[p][d];
      sums_[p] = sum;
    }
  }
  counted_ = target;
  PutAverages(sums_, call_, list);
}

namespace {
constexpr int kBlockStretch = 16;  // drawings whose blocks are worked out in one go
}  // namespace

template <char Family>
void PositionSequence::Blocks(PredictionList& list) {
  const int positions = call_.positions;
  const int start = call_.start;
  // Five blocks back from a start of 5 or later: only K and P limit them.
  const CombinationBlocks fill = call_.depth > kLastCombinationDepth ? CombinationBlocks{}
                                 : start >= 5 ? CombinationBlocks{5, std::min(call_.amount, 5 * positions)}
                                              : CombinationSlots(call_);
  if (fill.slots <= 0 || positions <= 0) {
    list.Clear();
    return;
  }
  const int lowest = std::max(start - 4, 1);
  // The blocks of drawings lowest..start: the known ones stay while those to work out join on.
  if (lowest < known_ || lowest > latest_ + 1) {
    known_ = lowest;
    latest_ = lowest - 1;
  }
  if (start > latest_) {
    const CombinationNumber<Family> number(call_);
    // Ahead of the window start as far as the drawings read stay in the store (and they do up
    // to the start: the window ends before the target).
    const int reach = number.Reach(1, 1).second - 1;
    const int until = std::max(start, std::min(latest_ + kBlockStretch, kDrawingSlots - reach));
    const auto& numbers = store_->numbers;
    const auto read = [&numbers](int p, int d) -> int { return numbers[p][d]; };
    for (int p = 1; p <= positions; ++p) {
      const int first = (kDrawingSlots - latest_ - 1) * positions + p - 1;
      int16_t* at = &blocks_[static_cast<size_t>(first)];
      for (int i = latest_ + 1; i <= until; ++i, at -= positions)
        *at = static_cast<int16_t>(number(read, i, p));
    }
    latest_ = until;
  }
  const int laid = (kDrawingSlots - start) * positions;
  PutLaid(list, &blocks_[static_cast<size_t>(laid)], fill.slots);
}

void PositionSequence::Extrapolations(PredictionList& list) {
  const int positions = call_.positions;
  const int start = call_.start;
  if (call_.depth > kLastCombinationDepth || positions <= 0) {
    list.Clear();
    return;
  }
  // From a start beyond 5 P + 1 the index runs start - 1, start - 2, ... for every slot, and
  // only K and P limit the blocks.
  if (start <= 5 * positions + 1) {
    list.Clear();
    Extrapolation(StoreDrawings{*store_}, call_, list);
    return;
  }
  const int slots = std::min(call_.amount, 5 * positions);
  const int last = call_.depth - 1;
  const int largest = call_.largestNumber;
  const auto& numbers = store_->numbers;
  const auto read = [&numbers](int p, int d) -> int { return numbers[p][d]; };
  std::array<int16_t, PredictionList::kSlots> laid{};
  for (int s = 0, i = start - 1; s < slots; s += positions, i -= positions) {
    const int n = std::min(positions, slots - s);
    for (int p = 1; p <= n; ++p)
      laid[static_cast<size_t>(s + p - 1)] =
          static_cast<int16_t>(ExtrapolationNumber(read, i - p + 1, p, last, largest));
  }
  PutLaid(list, laid.data(), slots);
}

}  // namespace qv
