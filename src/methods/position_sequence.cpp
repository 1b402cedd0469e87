#include "methods/position_sequence.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "methods/catalogue.h"
#include "methods/combination.h"
#include "methods/frequency.h"
#include "methods/methods.h"

namespace qv {

namespace {
constexpr int kBlockStretch = 16;  // drawings whose blocks are worked out in one go
constexpr int kByteValues = 256;
}  // namespace

struct PositionSequence::Tables {
  // Families D, E and H: the block of each drawing, drawing i's position p at (kDrawingSlots -
  // i) P + p - 1, so that the blocks of drawings i, i - 1, ... follow one another. Room for the
  // 40 slots a call copies from drawing 1's block on.
  std::array<int16_t, kDrawingSlots * kMaxPositions + PredictionList::kSlots> blocks{};
  // Family F: the block whose first slot takes its pair from drawing i: position q + 1 from
  // drawing i - q, at [i][q].
  std::array<std::array<int16_t, 16>, kDrawingSlots + 1> steps{};
  // Family A from depth 31 on: the latest drawing before the target holding each number (0:
  // none), and the numbers 1..M in that order, as a ring through 0 (next[0] the first).
  std::array<int16_t, kByteValues> latest{};
  std::array<uint8_t, kByteValues> next{};
  std::array<uint8_t, kByteValues> previous{};
};

PositionSequence::PositionSequence(const DrawingStore& store)
    : store_(&store), tables_(std::make_unique<Tables>()) {
  call_.positions = std::min<int>(store.picksPerDrawing, kMaxPositions);
  call_.largestNumber = store.largestNumber;
}
PositionSequence::~PositionSequence() = default;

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
      } else if (depth < kCatalogue[0].lastVisitedDepth) {
        LongNotShown(target, list);
      } else {
        list.Clear();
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

int PositionSequence::Know(int lowest) {
  if (lowest < known_ || lowest > latest_ + 1) {
    known_ = lowest;
    latest_ = lowest - 1;
  }
  return std::max(latest_ + 1, lowest);
}

template <char Family>
void PositionSequence::Blocks(PredictionList& list) {
  Tables& t = *tables_;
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
  const int first = Know(std::max(start - 4, 1));
  if (first <= start) {
    const CombinationNumber<Family> number(call_);
    // Ahead of the window start as far as the drawings read stay in the store (and they do up
    // to the start: the window ends before the target).
    const int reach = number.Reach(1, 1).second - 1;
    const int until = std::max(start, std::min(first - 1 + kBlockStretch, kDrawingSlots - reach));
    const auto& numbers = store_->numbers;
    const auto read = [&numbers](int p, int d) -> int { return numbers[p][d]; };
    for (int p = 1; p <= positions; ++p) {
      const int at = (kDrawingSlots - first) * positions + p - 1;
      int16_t* to = &t.blocks[static_cast<size_t>(at)];
      for (int i = first; i <= until; ++i, to -= positions) *to = static_cast<int16_t>(number(read, i, p));
    }
    latest_ = until;
  }
  const int laid = (kDrawingSlots - start) * positions;
  PutLaid(list, &t.blocks[static_cast<size_t>(laid)], fill.slots);
}

void PositionSequence::Extrapolations(PredictionList& list) {
  Tables& t = *tables_;
  const int positions = call_.positions;
  const int start = call_.start;
  if (call_.depth > kLastCombinationDepth || positions <= 0) {
    list.Clear();
    return;
  }
  // From a start beyond 5 P + 1 the index runs start - 1, start - 2, ... for every slot, and
  // only K and P limit the blocks: block k's pairs begin at drawing start - 1 - k P.
  if (start <= 5 * positions + 1) {
    list.Clear();
    Extrapolation(StoreDrawings{*store_}, call_, list);
    return;
  }
  const int slots = std::min(call_.amount, 5 * positions);
  int lowest = start - 1;
  for (int at = positions; at < slots; at += positions) lowest -= positions;
  const int first = Know(lowest);
  if (first <= start - 1) {
    const int last = call_.depth - 1;
    const int largest = call_.largestNumber;
    // Ahead as far as the drawings read stay in the store (up to start - 1 they do: the
    // latest one read is the target's last).
    const int until = std::max(start - 1, std::min(first - 1 + kBlockStretch, kDrawingSlots - last));
    const auto& numbers = store_->numbers;
    const auto read = [&numbers](int p, int d) -> int { return numbers[p][d]; };
    for (int q = 0; q < positions; ++q)
      for (int i = first; i <= until; ++i)
        t.steps[static_cast<size_t>(i)][static_cast<size_t>(q)] =
            static_cast<int16_t>(ExtrapolationNumber(read, i - q, q + 1, last, largest));
    latest_ = until;
  }
  // Each block copied whole, the next one over the room after it.
  std::array<int16_t, PredictionList::kSlots + 16> laid{};
  for (int at = 0, i = start - 1; at < slots; at += positions, i -= positions)
    std::memcpy(&laid[static_cast<size_t>(at)], t.steps[static_cast<size_t>(i)].data(), sizeof t.steps[0]);
  PutLaid(list, laid.data(), slots);
}

// The numbers 1..M of the drawing, each once, move to the end of the order, in increasing order.
void PositionSequence::Enter(int drawing) {
  Tables& t = *tables_;
  const int largest = call_.largestNumber;
  std::array<int, kMaxPositions> drawn;
  int n = 0;
  for (int p = 1; p <= call_.positions; ++p) {
    const int v = store_->numbers[static_cast<size_t>(p)][static_cast<size_t>(drawing)];
    if (v < 1 || v > largest) continue;
    int at = n;
    while (at > 0 && drawn[static_cast<size_t>(at - 1)] > v) --at;
    if (at > 0 && drawn[static_cast<size_t>(at - 1)] == v) continue;
    for (int k = n; k > at; --k) drawn[static_cast<size_t>(k)] = drawn[static_cast<size_t>(k - 1)];
    drawn[static_cast<size_t>(at)] = v;
    ++n;
  }
  for (int k = 0; k < n; ++k) {
    const auto v = static_cast<size_t>(drawn[static_cast<size_t>(k)]);
    t.next[t.previous[v]] = t.next[v];
    t.previous[t.next[v]] = t.previous[v];
    t.previous[v] = t.previous[0];
    t.next[v] = 0;
    t.next[t.previous[0]] = static_cast<uint8_t>(v);
    t.previous[0] = static_cast<uint8_t>(v);
    t.latest[v] = static_cast<int16_t>(drawing);
  }
}

// The numbers not drawn for the longest time: those not in the window first, in increasing
// order, then from the one drawn longest ago; from rank depth - 30 on.
void PositionSequence::LongNotShown(int target, PredictionList& list) {
  Tables& t = *tables_;
  const int start = call_.start;
  if (counted_ >= 0 && target == counted_ + 1) {
    Enter(target - 1);
  } else {
    // Every number as never drawn, in increasing order, then the window's drawings in turn.
    const int largest = call_.largestNumber;
    t.latest.fill(0);
    for (int v = 0; v <= largest; ++v) {
      t.next[static_cast<size_t>(v)] = static_cast<uint8_t>(v < largest ? v + 1 : 0);
      t.previous[static_cast<size_t>(v)] = static_cast<uint8_t>(v > 0 ? v - 1 : largest);
    }
    for (int d = start; d < target; ++d) Enter(d);
  }
  counted_ = target;
  // Those not in the window lead the order.
  std::array<uint64_t, kByteValues / 64> absent{};
  int v = t.next[0];
  while (v != 0 && t.latest[static_cast<size_t>(v)] < start) {
    absent[static_cast<size_t>(v >> 6)] |= uint64_t{1} << (v & 63);
    v = t.next[static_cast<size_t>(v)];
  }
  const int firstRank = call_.depth - kLastAverageDepth;
  const int amount = call_.amount;
  std::array<int16_t, PredictionList::kSlots> laid{};
  int taken = 0, rank = 0;
  for (size_t w = 0; w < absent.size() && taken < amount; ++w) {
    for (uint64_t bits = absent[w]; bits != 0 && taken < amount; bits &= bits - 1)
      if (++rank >= firstRank)
        laid[static_cast<size_t>(taken++)] = static_cast<int16_t>(w * 64 + std::countr_zero(bits));
  }
  for (; v != 0 && taken < amount; v = t.next[static_cast<size_t>(v)])
    if (++rank >= firstRank) laid[static_cast<size_t>(taken++)] = static_cast<int16_t>(v);
  PutLaid(list, laid.data(), taken);
}

}  // namespace qv
