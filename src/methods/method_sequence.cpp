#include "methods/method_sequence.h"

#include <algorithm>
#include <bit>

#include "methods/catalogue.h"
#include "methods/method_window.h"
#include "methods/methods.h"
#include "methods/position_average.h"

namespace qv {

namespace {

constexpr int kByteValues = 256;
// A count never exceeds this: a number occurs at most once per position of each drawing of
// the deepest window.
constexpr int kCountCeiling = kLastAnalysedDepth * kMaxPositions;
constexpr int kCountLimitB = 220;  // family B takes counts up to this, family C below it
// From this many candidates on, those to take off by recency are looked for in the latest
// drawings first, up to this many of them.
constexpr int kScanFrom = 16;
constexpr int kScanDrawings = 8;

// Value v found at position p of drawing d, as a key that grows with recency and then with
// the value: (drawing x 16 + (15 - position)) x 256 + value. Drawing 1 gives 0: the
// elimination by recency looks back to drawing 2 only (the window before the target holds at
// least 3 drawings).
constexpr uint32_t RecencyKey(int d, int p, int v) {
  return d >= 2 ? static_cast<uint32_t>(d * 16 + (15 - p)) << 8 | static_cast<uint32_t>(v) : 0;
}

// A set of byte values. The numbers of most games are below 64 and lie in the first word:
// whoever walks the sets is given the number of words worth looking at (1 or all 4).
struct NumberSet {
  std::array<uint64_t, kByteValues / 64> words{};

  void Insert(int v) { words[static_cast<size_t>(v >> 6)] |= uint64_t{1} << (v & 63); }
  void Erase(int v) { words[static_cast<size_t>(v >> 6)] &= ~(uint64_t{1} << (v & 63)); }
  bool Has(int v) const { return (words[static_cast<size_t>(v >> 6)] >> (v & 63) & 1) != 0; }
};

// The number of members of bits, without the popcount instruction the baseline processor
// lacks (the library call would cost more than this).
int Members(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// How many numbers have count c, in the sets laid out as MethodSequence keeps them: word w of
// count c at sets[w][c].
template <int kWords, class Sets>
int InSet(const Sets& sets, int c) {
  int members = 0;
  for (int w = 0; w < kWords; ++w) members += Members(sets[static_cast<size_t>(w)][static_cast<size_t>(c)]);
  return members;
}

// Whether any number has count c.
template <int kWords, class Sets>
bool AnyIn(const Sets& sets, int c) {
  uint64_t any = 0;
  for (int w = 0; w < kWords; ++w) any |= sets[static_cast<size_t>(w)][static_cast<size_t>(c)];
  return any != 0;
}

// The lowest r members of bits (all of them when it has no more), and the highest r; `taken`
// goes up by as many.
uint64_t LowestOf(uint64_t bits, int r, int& taken) {
  uint64_t kept = 0;
  for (; r > 0 && bits != 0; --r, ++taken, bits &= bits - 1) kept |= bits & (~bits + 1);
  return kept;
}
uint64_t HighestOf(uint64_t bits, int r, int& taken) {
  uint64_t kept = 0;
  for (; r > 0 && bits != 0; --r, ++taken) {
    const uint64_t top = uint64_t{1} << (63 - std::countl_zero(bits));
    kept |= top;
    bits ^= top;
  }
  return kept;
}

// The root search of family I (a bisection for the n-th root of the product), its first
// levels laid out as a full binary tree in heap numbering, the root 1: the search goes to the
// child 2 x node + 1 where the node's power is at most the product, else to 2 x node. Which
// midpoints the search takes and where it ends depends on M alone; only the powers depend on
// n. Where the search ends above the last level, every leaf below holds its result.
constexpr int kTreeLevels = 10;
constexpr size_t kTreeLeaves = size_t{1} << kTreeLevels;
constexpr int16_t kGoOn = -1;

struct RootTree {
  int depth = 0;  // the n of the powers; 0: the tree is not grown yet
  // At nodes 1 .. kTreeLeaves - 1: the midpoint, and its n-th power as the search multiplies
  // it; both 0 below the end of the search.
  std::array<double, kTreeLeaves> mid{};
  std::array<double, kTreeLeaves> power{};
  // At leaf i (node kTreeLeaves + i): the root, or kGoOn where the search goes on from lo, hi.
  std::array<int16_t, kTreeLeaves> result{};
  std::array<double, kTreeLeaves> lo{};
  std::array<double, kTreeLeaves> hi{};
};

// Mid to the n-th power, multiplied as the search multiplies it.
double Power(double mid, int n) {
  double power = mid;
  for (int i = 1; i < n; ++i) power *= mid;
  return power;
}

// The search's result for every leaf below `node` at `level` (0: the root) is `root`.
void EndAt(RootTree& tree, size_t node, int level, int root) {
  const int below = kTreeLevels - level;
  const size_t first = (node << below) - kTreeLeaves;
  std::fill(tree.result.begin() + static_cast<std::ptrdiff_t>(first),
            tree.result.begin() + static_cast<std::ptrdiff_t>(first + (size_t{1} << below)),
            static_cast<int16_t>(root));
}

// The search as it stands at `node` before it takes the midpoint of lo, hi.
void Grow(RootTree& tree, size_t node, int level, double lo, double hi) {
  if (level == kTreeLevels) {
    const size_t leaf = node - kTreeLeaves;
    tree.result[leaf] = kGoOn;
    tree.lo[leaf] = lo;
    tree.hi[leaf] = hi;
    return;
  }
  const double mid = lo + (hi - lo) / 2;
  // Within rounding distance of a half-integer the midpoint stops moving: the search ends.
  if (mid == lo || mid == hi) return EndAt(tree, node, level, RoundHalfEven(hi));
  tree.mid[node] = mid;
  // Above the product: hi becomes mid; at most the product: lo becomes mid. The search ends
  // where both round alike.
  if (RoundHalfEven(lo) == RoundHalfEven(mid))
    EndAt(tree, 2 * node, level + 1, RoundHalfEven(mid));
  else
    Grow(tree, 2 * node, level + 1, lo, mid);
  if (RoundHalfEven(mid) == RoundHalfEven(hi))
    EndAt(tree, 2 * node + 1, level + 1, RoundHalfEven(hi));
  else
    Grow(tree, 2 * node + 1, level + 1, mid, hi);
}

// The powers for n: one factor more than for n - 1, or multiplied afresh.
void PowersFor(RootTree& tree, int n) {
  if (tree.depth == n - 1 && n > 1) {
    for (size_t node = 1; node < kTreeLeaves; ++node) tree.power[node] *= tree.mid[node];
  } else {
    for (size_t node = 1; node < kTreeLeaves; ++node) tree.power[node] = Power(tree.mid[node], n);
  }
  tree.depth = n;
}

// The integer n-th root of each x[p] as the search finds it, into root[p], p = 1..positions.
// The positions go down the tree side by side.
void Roots(const RootTree& tree, int n, int positions, const std::array<double, kMaxPositions + 1>& x,
           std::array<int, kMaxPositions + 1>& root) {
  std::array<size_t, kMaxPositions + 1> node;
  std::fill(node.begin(), node.end(), size_t{1});
  for (int level = 0; level < kTreeLevels; ++level)
    for (int p = 1; p <= positions; ++p) {
      const auto i = static_cast<size_t>(p);
      node[i] = 2 * node[i] + (tree.power[node[i]] <= x[i] ? 1 : 0);
    }
  for (int p = 1; p <= positions; ++p) {
    const auto i = static_cast<size_t>(p);
    const size_t leaf = node[i] - kTreeLeaves;
    root[i] = tree.result[leaf];
    if (root[i] != kGoOn) continue;
    // Below the tree: the search goes on as it does everywhere.
    root[i] = IntegerRootBetween(n, x[i], tree.lo[leaf], tree.hi[leaf]);
  }
}

}  // namespace

struct MethodSequence::Tables {
  // Families B, C and G: the count of every byte value in the window, and the numbers 1..M
  // with each count.
  std::array<int, kByteValues> count{};
  // withCount[w][c]: word w of the set of numbers with count c (the numbers 64 w .. 64 w + 63),
  // so that a game's numbers below 64 find all their sets in one row.
  std::array<std::array<uint64_t, kCountCeiling + 2>, kByteValues / 64> withCount{};
  // Each byte value's bit in its word; 0 for a value outside 1..M.
  std::array<uint64_t, kByteValues> bit{};
  NumberSet all;    // the numbers 1..M
  int lowest = 0;   // no number 1..M has a lower count
  int highest = 0;  // no number 1..M has a higher count
  // Families B and C: for every number 1..M the latest drawing before the target that holds it
  // and the first position there, as RecencyKey gives it; 0 for a number in none of drawings
  // 2 .. target - 1.
  std::array<uint32_t, kByteValues> recency{};
  std::array<NumberSet, kDrawingSlots + 2> drawn{};  // the numbers 1..M of each drawing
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
  // Family I: the root search at the depth last run.
  RootTree tree;
};

MethodSequence::MethodSequence(const DrawingStore& store)
    : store_(&store),
      positions_(std::min<int>(store.picksPerDrawing, kMaxPositions)),
      largest_(store.largestNumber),
      tables_(std::make_unique<Tables>()),
      positionFamilies_(store) {
  Tables& t = *tables_;
  for (int v = 1; v <= largest_; ++v) {
    t.bit[static_cast<size_t>(v)] = uint64_t{1} << (v & 63);
    t.all.Insert(v);
  }
  for (int d = 1; d <= kDrawingSlots; ++d)
    for (int p = 1; p <= positions_; ++p) {
      const int v = store.numbers[static_cast<size_t>(p)][static_cast<size_t>(d)];
      if (v >= 1 && v <= largest_) t.drawn[static_cast<size_t>(d)].Insert(v);
    }
}
MethodSequence::~MethodSequence() = default;

void MethodSequence::Start(int amountOfNumbers, char family, int depth) {
  amount_ = std::clamp(amountOfNumbers, 0, PredictionList::kSlots);
  family_ = family;
  depth_ = depth;
  counted_ = -1;
  written_ = PredictionList::kSlots;
  positionFamilies_.Start(amountOfNumbers, family, depth);
  if (positionFamilies_.Serves())
    way_ = Way::kPositions;
  else if ((family == 'B' || family == 'C' || family == 'G') &&
           depth >= FamilyOf(family).firstPredictingDepth && depth <= kLastAnalysedDepth)
    way_ = largest_ < 64 ? Way::kCountsInOneWord : Way::kCounts;
  else if (family == 'I' && depth >= 1 && depth <= FamilyOf('I').lastVisitedDepth)
    way_ = Way::kRoots;
  else if (family == 'J')
    way_ = Way::kQuickPicks;
  else
    way_ = Way::kLiteral;
}

bool MethodSequence::Run(int target, PredictionList& list, QuickPickGenerator& generator) {
  if (way_ == Way::kPositions) return positionFamilies_.Run(target, list, generator);
  if (way_ == Way::kLiteral ||
      (way_ == Way::kQuickPicks && (target - depth_ < 1 || target - depth_ > kDrawingSlots + 1))) {
    written_ = PredictionList::kSlots;
    return RunMethod(*store_, amount_, list, generator, family_, depth_, target);
  }
  // Only the slots an earlier call may have filled are emptied.
  std::fill(list.slot.begin() + 1, list.slot.begin() + 1 + written_, int16_t{0});
  written_ = std::min(amount_ + 2, PredictionList::kSlots);
  switch (way_) {
    case Way::kQuickPicks: return QuickPick(target, list, generator);
    case Way::kRoots: GeometricAverages(target, list); return depth_ == FamilyOf('I').lastVisitedDepth;
    case Way::kCountsInOneWord: Frequency<1>(target, list); return false;
    default: Frequency<kByteValues / 64>(target, list); return false;
  }
}

template <int kWords>
void MethodSequence::Frequency(int target, PredictionList& list) {
  Tables& t = *tables_;
  const bool recent = family_ != 'G';
  if (counted_ >= 0 && target == counted_ + 1) {
    // The window moves on by one drawing.
    if (recent)
      Move<kWords, true>(target - 1, target - 1 - depth_);
    else
      Move<kWords, false>(target - 1, target - 1 - depth_);
  } else {
    // The window counted afresh, then every number put into the set of its count.
    for (auto& sets : t.withCount) std::fill(sets.begin(), sets.begin() + t.highest + 1, uint64_t{0});
    t.count.fill(0);
    const int first = target - depth_;
    if (recent) {
      t.recency.fill(0);
      for (int d = 1; d < target; ++d)
        for (int p = positions_; p >= 1; --p) {
          const int v = store_->numbers[static_cast<size_t>(p)][static_cast<size_t>(d)];
          t.recency[static_cast<size_t>(v)] = RecencyKey(d, p, v);
          if (d >= first) ++t.count[static_cast<size_t>(v)];
        }
    } else {
      for (int d = first; d < target; ++d)
        for (int p = 1; p <= positions_; ++p)
          ++t.count[store_->numbers[static_cast<size_t>(p)][static_cast<size_t>(d)]];
    }
    int lowest = kCountCeiling, highest = 0;
    for (int v = 1; v <= largest_; ++v) {
      const int c = t.count[static_cast<size_t>(v)];
      t.withCount[kWords == 1 ? 0 : static_cast<size_t>(v) >> 6][static_cast<size_t>(c)] |=
          t.bit[static_cast<size_t>(v)];
      lowest = std::min(lowest, c);
      highest = std::max(highest, c);
    }
    t.lowest = largest_ > 0 ? lowest : 0;
    t.highest = highest;
  }
  counted_ = target;
  if (family_ == 'G')
    MostFrequent<kWords>(list);
  else
    LeastFrequent<kWords>(target, list);
}

// Drawing `in` enters the window, and drawing `out` leaves it; both lie in the store. A value
// outside 1..M is in no set and is passed over (its count is never read). With kRecent the
// numbers of drawing `in` become the latest drawn, from its last position to its first.
template <int kWords, bool kRecent>
void MethodSequence::Move(int in, int out) {
  Tables& t = *tables_;
  const DrawingStore& store = *store_;
  const int positions = positions_;
  const auto largest = static_cast<unsigned>(largest_);
  int lowest = t.lowest, highest = t.highest;
  for (int p = positions; p >= 1; --p) {
    const auto& row = store.numbers[static_cast<size_t>(p)];
    const int enters = row[static_cast<size_t>(in)];
    if (static_cast<unsigned>(enters - 1) < largest) {
      const uint64_t b = t.bit[static_cast<size_t>(enters)];
      auto& sets = t.withCount[kWords == 1 ? 0 : static_cast<size_t>(enters) >> 6];
      const auto c = static_cast<size_t>(t.count[static_cast<size_t>(enters)]++);
      sets[c] &= ~b;
      sets[c + 1] |= b;
      highest = std::max(highest, static_cast<int>(c) + 1);
      if (kRecent) t.recency[static_cast<size_t>(enters)] = RecencyKey(in, p, enters);
    }
    const int leaves = row[static_cast<size_t>(out)];
    if (static_cast<unsigned>(leaves - 1) < largest) {
      const uint64_t b = t.bit[static_cast<size_t>(leaves)];
      auto& sets = t.withCount[kWords == 1 ? 0 : static_cast<size_t>(leaves) >> 6];
      const auto c = static_cast<size_t>(t.count[static_cast<size_t>(leaves)]--);
      sets[c] &= ~b;
      sets[c - 1] |= b;
      lowest = std::min(lowest, static_cast<int>(c) - 1);
    }
  }
  t.lowest = lowest;
  t.highest = highest;
}

// The numbers with the largest counts above 0, equal counts in increasing order, K of them.
template <int kWords>
void MethodSequence::MostFrequent(PredictionList& list) {
  Tables& t = *tables_;
  while (t.highest > 0 && !AnyIn<kWords>(t.withCount, t.highest)) --t.highest;
  const int amount = amount_;
  int taken = 0;
  for (int c = t.highest; c >= 1 && taken < amount; --c) {
    const bool whole = taken + InSet<kWords>(t.withCount, c) <= amount;
    for (int w = 0; w < kWords; ++w) {
      uint64_t bits = t.withCount[static_cast<size_t>(w)][static_cast<size_t>(c)];
      if (!whole) {
        int kept = taken;
        bits = LowestOf(bits, amount - taken, kept);
      }
      for (; bits != 0; bits &= bits - 1)
        list[++taken] = static_cast<int16_t>(w * 64 + std::countr_zero(bits));
    }
  }
}

// K + 2 candidates of the smallest counts (up to a limit), equal counts in decreasing order
// for family B, increasing for C; then those drawn most recently taken off until K are left:
// the candidate whose latest drawing (from the target's last one back to drawing 2) is the
// latest goes first, of two in one drawing the one at the earlier position.
template <int kWords>
void MethodSequence::LeastFrequent(int target, PredictionList& list) {
  Tables& t = *tables_;
  const bool familyB = family_ == 'B';
  const int limit = std::min(familyB ? kCountLimitB : kCountLimitB - 1, t.highest);
  // Every number 1..M is in one of the sets: once all are taken there is nothing more to find.
  const int wanted = std::min(amount_ + 2, largest_);
  while (t.lowest < limit && !AnyIn<kWords>(t.withCount, t.lowest)) ++t.lowest;
  const int lowest = t.lowest;

  // The candidates: whole sets of counts, then what is needed of the next one; how many of
  // each count.
  NumberSet chosen;
  std::array<int, kCountLimitB + 2> inChosen;
  int picked = 0;
  int last = lowest;  // one past the count of the last candidates
  for (; last <= limit && picked < wanted; ++last) {
    const int inSet = InSet<kWords>(t.withCount, last);
    if (picked + inSet <= wanted) {
      for (int w = 0; w < kWords; ++w)
        chosen.words[static_cast<size_t>(w)] |=
            t.withCount[static_cast<size_t>(w)][static_cast<size_t>(last)];
      inChosen[static_cast<size_t>(last - lowest)] = inSet;
      picked += inSet;
      continue;
    }
    inChosen[static_cast<size_t>(last - lowest)] = wanted - picked;
    for (int i = 0; i < kWords; ++i) {
      const int w = familyB ? kWords - 1 - i : i;
      const uint64_t bits = t.withCount[static_cast<size_t>(w)][static_cast<size_t>(last)];
      chosen.words[static_cast<size_t>(w)] |=
          familyB ? HighestOf(bits, wanted - picked, picked) : LowestOf(bits, wanted - picked, picked);
    }
    ++last;
    break;
  }

  // At most two go: as many as there are candidates beyond K, the most recent first, of those
  // drawn in drawings 2 .. target - 1.
  int left = picked;
  if (left > amount_) {
    const auto takeOff = [&](int v) {
      chosen.Erase(v);
      --inChosen[static_cast<size_t>(t.count[static_cast<size_t>(v)] - lowest)];
      --left;
    };
    int j = target - 1;  // the drawings after j are looked at
    if (picked >= kScanFrom) {
      // Many candidates are soon met: the latest drawings from their first positions.
      const int until = std::max(2, target - kScanDrawings);
      for (; j >= until && left > amount_; --j) {
        uint64_t meets = 0;
        for (int w = 0; w < kWords; ++w)
          meets |= t.drawn[static_cast<size_t>(j)].words[static_cast<size_t>(w)] &
                   chosen.words[static_cast<size_t>(w)];
        if (meets == 0) continue;
        unsigned holding = 0;  // the positions that hold a candidate
        for (int p = 1; p <= positions_; ++p)
          holding |= (chosen.Has(store_->numbers[static_cast<size_t>(p)][static_cast<size_t>(j)]) ? 1u : 0u)
                     << p;
        for (; holding != 0 && left > amount_; holding &= holding - 1) {
          const int v =
              store_->numbers[static_cast<size_t>(std::countr_zero(holding))][static_cast<size_t>(j)];
          if (chosen.Has(v)) takeOff(v);  // a number twice in the drawing goes once
        }
      }
    }
    if (left > amount_ && j >= 2) {
      // The candidates not met yet were drawn in drawing j or before, if at all: the latest two
      // by their keys (keys of different numbers differ).
      uint32_t latest = 0, nextLatest = 0;
      for (int w = 0; w < kWords; ++w) {
        for (uint64_t bits = chosen.words[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
          const int v = w * 64 + std::countr_zero(bits);
          const uint32_t key = t.recency[static_cast<size_t>(v)];
          nextLatest = std::max(nextLatest, std::min(latest, key));
          latest = std::max(latest, key);
        }
      }
      for (const uint32_t gone : {latest, nextLatest}) {
        if (left == amount_ || gone == 0) break;
        takeOff(static_cast<int>(gone & 255));
      }
    }
  }

  // The candidates left, in their order: each count's in increasing order, for family B
  // written from the end of its slots back.
  std::array<int16_t, PredictionList::kSlots + 3> more;  // when they are more than 40
  int16_t* slots = left <= PredictionList::kSlots ? list.slot.data() : more.data();
  int out = 0;
  for (int c = lowest; c < last; ++c) {
    const int n = inChosen[static_cast<size_t>(c - lowest)];
    int slot = familyB ? out + n : out + 1;
    const int step = familyB ? -1 : 1;
    for (int w = 0; w < kWords; ++w)
      for (uint64_t bits = t.withCount[static_cast<size_t>(w)][static_cast<size_t>(c)] &
                           chosen.words[static_cast<size_t>(w)];
           bits != 0; bits &= bits - 1, slot += step)
        slots[slot] = static_cast<int16_t>(w * 64 + std::countr_zero(bits));
    out += n;
  }
  // K 40 and fewer than two candidates drawn in drawings 2 .. target - 1: the list holds the
  // first 40.
  if (slots == more.data())
    std::copy(more.begin() + 1, more.begin() + 1 + PredictionList::kSlots, list.slot.begin() + 1);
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
// products come from the depth before where it kept them, the root search from the tree of
// its depth.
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
  if (t.tree.depth == 0) Grow(t.tree, 1, 0, 1.0, largest);
  if (t.tree.depth != n) PowersFor(t.tree, n);
  std::array<double, kMaxPositions + 1> product;
  for (int p = 1; p <= positions; ++p) {
    product[static_cast<size_t>(p)] = 1.0;
    if (kept) {
      product[static_cast<size_t>(p)] = t.products[p][start];
    } else {
      for (int d = start; d < target; ++d) product[static_cast<size_t>(p)] *= store_->Number(p, d);
    }
  }
  std::array<int, kMaxPositions + 1> roots;
  Roots(t.tree, n, positions, product, roots);
  MethodCall call;
  call.positions = positions;
  call.largestNumber = largest;
  call.amount = amount;
  for (int p = 1; p <= positions; ++p) PutRootBlocks(list, call, p, roots[static_cast<size_t>(p)]);
}

}  // namespace qv
