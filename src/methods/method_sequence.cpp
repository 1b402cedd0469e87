#include "methods/method_sequence.h"

#include <algorithm>
#include <bit>

#include "methods/catalogue.h"
#include "methods/method_window.h"
#include "methods/methods.h"

namespace qv {

namespace {

constexpr int kByteValues = 256;
constexpr int kFirstFrequencyDepth = 3;  // families B, C and G predict nothing below it
// A count never exceeds this: a number occurs at most once per position of each drawing of
// the deepest window.
constexpr int kCountCeiling = kLastAnalysedDepth * kMaxPositions;
constexpr int kCountLimitB = 220;  // family B takes counts up to this, family C below it

// A set of byte values.
struct NumberSet {
  std::array<uint64_t, kByteValues / 64> words{};

  void Insert(int v) { words[static_cast<size_t>(v >> 6)] |= uint64_t{1} << (v & 63); }
  void Erase(int v) { words[static_cast<size_t>(v >> 6)] &= ~(uint64_t{1} << (v & 63)); }
  bool Empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }

  // Calls take(v) for the members in increasing order (decreasing with largerFirst) until it
  // returns false; returns false when it did.
  template <class Take>
  bool Walk(bool largerFirst, Take&& take) const {
    if (largerFirst) {
      for (int w = 3; w >= 0; --w) {
        for (uint64_t bits = words[static_cast<size_t>(w)]; bits != 0;) {
          const int b = 63 - std::countl_zero(bits);
          bits &= ~(uint64_t{1} << b);
          if (!take(w * 64 + b)) return false;
        }
      }
    } else {
      for (int w = 0; w <= 3; ++w) {
        for (uint64_t bits = words[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1)
          if (!take(w * 64 + std::countr_zero(bits))) return false;
      }
    }
    return true;
  }
};

// The root search of family I at one depth: a node of its binary tree is the path of
// comparisons that led to it (heap numbering, the root 1). The first levels are kept.
constexpr int kKeptLevels = 12;
constexpr size_t kKeptNodes = size_t{1} << kKeptLevels;
constexpr int16_t kGoOn = -1;

struct RootNode {
  double power = 0;  // mid to the n-th power, as the search computes it; -1: the search ends
  // For the comparison's two outcomes (power above x, power at most x): the root when the
  // search ends there, kGoOn when it goes on at the child node.
  std::array<int16_t, 2> result{};
};

}  // namespace

struct MethodSequence::Tables {
  // Families B, C and G: the count of every byte value in the window, and the numbers 1..M
  // with each count.
  std::array<int, kByteValues> count{};
  std::array<NumberSet, kCountCeiling + 2> withCount{};
  int highest = 0;  // no number 1..M has a higher count
  // Families B and C: for every byte value the latest drawing before the target that holds it
  // and the first position there, as one key that grows with recency: drawing x 16 + (15 -
  // position); 0 for a value in no drawing.
  std::array<int, kByteValues> recency{};
  // Family I: the product of each position's numbers over the window from each start, kept
  // from one depth to the next (the window from a start one drawing longer: one more factor,
  // multiplied in the same order as the whole product).
  std::array<std::array<double, kDrawingSlots + 2>, kMaxPositions + 1> products{};
  int productsDepth = 0;  // the depth the products are for; 0: none
  // Family J: the list and the generator's state after it for each window start, for the
  // amount and store in force (a quick pick depends on nothing else).
  std::array<std::array<uint8_t, PredictionList::kSlots>, kDrawingSlots + 2> picks{};
  std::array<uint32_t, kDrawingSlots + 2> picksState{};
  std::array<bool, kDrawingSlots + 2> picked{};
  int picksAmount = -1;
  // Family I.
  std::array<RootNode, kKeptNodes> nodes{};
  std::array<uint64_t, kKeptNodes / 64> nodeKnown{};
};

MethodSequence::MethodSequence(const DrawingStore& store)
    : store_(&store),
      positions_(std::min<int>(store.picksPerDrawing, kMaxPositions)),
      largest_(store.largestNumber),
      tables_(std::make_unique<Tables>()),
      positionFamilies_(store) {}
MethodSequence::~MethodSequence() = default;

void MethodSequence::Start(int amountOfNumbers, char family, int depth) {
  amount_ = std::clamp(amountOfNumbers, 0, PredictionList::kSlots);
  family_ = family;
  depth_ = depth;
  counted_ = -1;
  written_ = PredictionList::kSlots;
  positionFamilies_.Start(amountOfNumbers, family, depth);
  if (family == 'I') tables_->nodeKnown.fill(0);
}

bool MethodSequence::Run(int target, PredictionList& list, QuickPickGenerator& generator) {
  if (positionFamilies_.Serves()) return positionFamilies_.Run(target, list, generator);
  const bool frequency = (family_ == 'B' || family_ == 'C' || family_ == 'G') &&
                         depth_ >= kFirstFrequencyDepth && depth_ <= kLastAnalysedDepth;
  const bool geometric = family_ == 'I' && depth_ >= 1 && depth_ <= kCatalogue['I' - 'A'].lastVisitedDepth;
  const bool quickPick = family_ == 'J' && target - depth_ >= 1 && target - depth_ <= kDrawingSlots + 1;
  if (!frequency && !geometric && !quickPick) {
    written_ = PredictionList::kSlots;
    return RunMethod(*store_, amount_, list, generator, family_, depth_, target);
  }
  // Only the slots an earlier call may have filled are emptied.
  std::fill(list.slot.begin() + 1, list.slot.begin() + 1 + written_, int16_t{0});
  written_ = std::min(amount_ + 2, PredictionList::kSlots);
  if (quickPick) return QuickPick(target, list, generator);
  if (geometric) {
    GeometricAverages(target, list);
    return depth_ == kCatalogue['I' - 'A'].lastVisitedDepth;
  }
  if (counted_ >= 0 && target == counted_ + 1)
    Slide(target);
  else
    Recount(target);
  if (family_ == 'G')
    MostFrequent(list);
  else
    LeastFrequent(target, list);
  return false;
}

namespace {

// The recency key of a value found at position p of drawing d.
constexpr int RecencyKey(int d, int p) {
  return d * 16 + (15 - p);
}

}  // namespace

void MethodSequence::Move(int v, int step) {
  Tables& t = *tables_;
  int& c = t.count[static_cast<size_t>(v)];
  if (v >= 1 && v <= largest_) {
    const int moved = c + step;
    t.withCount[static_cast<size_t>(c)].Erase(v);
    t.withCount[static_cast<size_t>(moved)].Insert(v);
    if (moved > t.highest) t.highest = moved;
  }
  c += step;
}

void MethodSequence::Recount(int target) {
  Tables& t = *tables_;
  for (int c = 0; c <= t.highest; ++c) t.withCount[static_cast<size_t>(c)] = {};
  t.count.fill(0);
  t.highest = 0;
  for (int v = 1; v <= largest_; ++v) t.withCount[0].Insert(v);
  for (int d = target - depth_; d < target; ++d)
    for (int p = 1; p <= positions_; ++p) Move(store_->Number(p, d), +1);
  while (t.highest > 0 && t.withCount[static_cast<size_t>(t.highest)].Empty()) --t.highest;
  if (family_ != 'G') {
    // Drawing by drawing from the first, the positions from the last, so that the latest
    // drawing and its first position stay.
    t.recency.fill(0);
    for (int d = 1; d < target; ++d)
      for (int p = positions_; p >= 1; --p) t.recency[store_->Number(p, d)] = RecencyKey(d, p);
  }
  counted_ = target;
}

void MethodSequence::Slide(int target) {
  Tables& t = *tables_;
  const int in = target - 1, out = target - 1 - depth_;
  for (int p = 1; p <= positions_; ++p) {
    const int enters = store_->Number(p, in), leaves = store_->Number(p, out);
    if (enters == leaves) continue;
    Move(enters, +1);
    Move(leaves, -1);
  }
  while (t.highest > 0 && t.withCount[static_cast<size_t>(t.highest)].Empty()) --t.highest;
  if (family_ != 'G')
    for (int p = positions_; p >= 1; --p) t.recency[store_->Number(p, in)] = RecencyKey(in, p);
  counted_ = target;
}

// The numbers with the largest counts above 0, equal counts in increasing order, K of them.
void MethodSequence::MostFrequent(PredictionList& list) const {
  const Tables& t = *tables_;
  int taken = 0;
  for (int c = t.highest; c >= 1 && taken < amount_; --c) {
    t.withCount[static_cast<size_t>(c)].Walk(false, [&](int v) {
      list[++taken] = static_cast<int16_t>(v);
      return taken < amount_;
    });
  }
}

// K + 2 candidates of the smallest counts, then those drawn most recently taken off until K
// are left: the candidate whose latest drawing (from the target's last one back to drawing 2)
// is the latest goes first, of two in one drawing the one at the earlier position.
void MethodSequence::LeastFrequent(int target, PredictionList& list) const {
  const Tables& t = *tables_;
  const bool familyB = family_ == 'B';
  const int limit = std::min(familyB ? kCountLimitB : kCountLimitB - 1, t.highest);
  const int wanted = amount_ + 2;
  // The examination starts at drawing target - 1 and goes back to drawing 2 (it always looks at
  // drawing target - 1): a candidate drawn there or later has a key from this one up.
  const int lowestKey = std::max(RecencyKey(std::min(2, target - 1), kMaxPositions), 1);
  // The candidates, and the two drawn most recently among them, found as they are picked.
  std::array<uint8_t, PredictionList::kSlots + 2> candidates;
  int picked = 0;
  int first = -1, second = -1, firstKey = 0, secondKey = 0;
  for (int c = 0; c <= limit && picked < wanted; ++c) {
    t.withCount[static_cast<size_t>(c)].Walk(familyB, [&](int v) {
      const int key = t.recency[static_cast<size_t>(v)];
      if (key >= lowestKey) {
        if (key > firstKey) {
          second = first;
          secondKey = firstKey;
          first = picked;
          firstKey = key;
        } else if (key > secondKey) {
          second = picked;
          secondKey = key;
        }
      }
      candidates[static_cast<size_t>(picked++)] = static_cast<uint8_t>(v);
      return picked < wanted;
    });
  }
  // At most two go: as many as there are candidates beyond K.
  const int removed = std::max(picked - amount_, 0);
  if (removed < 2) second = -1;
  if (removed < 1) first = -1;

  int out = 0;
  for (int i = 0; i < picked && out < PredictionList::kSlots; ++i)
    if (i != first && i != second) list[++out] = candidates[static_cast<size_t>(i)];
}

// Family J: the quick pick of the window start, drawn once.
bool MethodSequence::QuickPick(int target, PredictionList& list, QuickPickGenerator& generator) {
  Tables& t = *tables_;
  if (t.picksAmount != amount_) {
    t.picked.fill(false);
    t.picksAmount = amount_;
  }
  const auto start = static_cast<size_t>(target - depth_);
  if (!t.picked[start]) {
    PredictionList fresh;
    RunMethod(*store_, amount_, fresh, generator, 'J', depth_, target);
    for (int i = 1; i <= PredictionList::kSlots; ++i)
      t.picks[start][static_cast<size_t>(i - 1)] = static_cast<uint8_t>(fresh[i]);
    t.picksState[start] = generator.state;
    t.picked[start] = true;
  }
  for (int i = 1; i <= amount_; ++i) list[i] = t.picks[start][static_cast<size_t>(i - 1)];
  generator.state = t.picksState[start];
  return false;
}

// Each position's geometric mean and its neighbours, as GeometricAverages writes them; the
// products come from the depth before where it kept them, the root search takes its powers from
// the kept tree.
void MethodSequence::GeometricAverages(int target, PredictionList& list) {
  Tables& t = *tables_;
  const int positions = positions_;
  const int largest = largest_;
  const int amount = amount_;
  const int n = depth_;
  const int start = target - depth_;
  // The products of the depth before hold for every start up to the last target's; a start in
  // the store's range has its slot.
  const bool kept = start >= 1 && start <= kDrawingSlots;
  if (kept && t.productsDepth != depth_) {
    if (t.productsDepth == depth_ - 1 && depth_ > 1) {
      // One factor more for every start, in the order the whole product takes them.
      for (int p = 1; p <= positions; ++p)
        for (int o = 1; o <= kDrawingSlots; ++o) t.products[p][o] *= store_->Number(p, o + depth_ - 1);
    } else {
      for (int p = 1; p <= positions; ++p)
        for (int o = 1; o <= kDrawingSlots; ++o) {
          double product = 1.0;
          for (int d = o; d < o + depth_; ++d) product *= store_->Number(p, d);
          t.products[p][o] = product;
        }
    }
    t.productsDepth = depth_;
  }
  MethodCall call;
  call.amount = amount;
  for (int p = 1; p <= positions; ++p) {
    double product = 1.0;
    if (kept) {
      product = t.products[p][start];
    } else {
      for (int d = start; d < target; ++d) product *= store_->Number(p, d);
    }

    double lo = 1.0;
    double hi = largest;
    size_t node = 1;
    int root = -1;
    while (root < 0) {
      if (node < kKeptNodes) {
        RootNode& kept = t.nodes[node];
        uint64_t& known = t.nodeKnown[node >> 6];
        const uint64_t bit = uint64_t{1} << (node & 63);
        if ((known & bit) == 0) {
          // The node as the search meets it the first time, with both outcomes worked out.
          const double mid = lo + (hi - lo) / 2;
          if (mid == lo || mid == hi) {
            // The midpoint no longer moves: the search ends here (a power is never negative).
            kept.power = -1;
            kept.result = {static_cast<int16_t>(RoundHalfEven(hi)), static_cast<int16_t>(RoundHalfEven(hi))};
          } else {
            double power = mid;
            for (int i = 1; i < n; ++i) power *= mid;
            kept.power = power;
            // Above x: hi becomes mid; at most x: lo becomes mid.
            kept.result[0] =
                RoundHalfEven(lo) == RoundHalfEven(mid) ? static_cast<int16_t>(RoundHalfEven(mid)) : kGoOn;
            kept.result[1] =
                RoundHalfEven(mid) == RoundHalfEven(hi) ? static_cast<int16_t>(RoundHalfEven(hi)) : kGoOn;
          }
          known |= bit;
        }
        if (kept.power < 0) {
          root = kept.result[0];
          break;
        }
        const int way = kept.power <= product ? 1 : 0;
        if (kept.result[static_cast<size_t>(way)] != kGoOn) {
          root = kept.result[static_cast<size_t>(way)];
          break;
        }
        const double mid = lo + (hi - lo) / 2;
        if (way == 1)
          lo = mid;
        else
          hi = mid;
        node = 2 * node + static_cast<size_t>(way);
      } else {
        // Deeper than the kept levels: the search as IntegerRoot does it.
        const double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) {
          root = RoundHalfEven(hi);
          break;
        }
        double power = mid;
        for (int i = 1; i < n; ++i) power *= mid;
        if (power <= product)
          lo = mid;
        else
          hi = mid;
        if (RoundHalfEven(lo) == RoundHalfEven(hi)) root = RoundHalfEven(hi);
      }
    }

    PutKept(list, call, p, root);
    if (amount > positions && root < largest) PutKept(list, call, positions + p, root + 1);
    if (amount > 2 * positions) PutKept(list, call, 2 * positions + p, root - 1);
    if (amount > 3 * positions && root < largest - 1) PutKept(list, call, 3 * positions + p, root + 2);
    // Block 4 has the same upper bound as block 3, not a lower one.
    if (amount > 4 * positions && root < largest - 1) PutKept(list, call, 4 * positions + p, root - 2);
  }
}

}  // namespace qv
