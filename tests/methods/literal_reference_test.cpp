// Every family against a plain reference written step by step from the description of each
// method: straight scans for the rankings, the elimination loop drawing by drawing, blocks filled
// into a scratch list and cut after K. The fast paths of the methods (counting-sort rankings, the
// elimination skipped when no more than K candidates exist, window rows read directly) must give
// the same 40 slots on any store a results file can give.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "method_test_support.h"
#include "methods/method_sequence.h"
#include "methods/methods.h"

namespace qv {
namespace {

// The reference's own view of the store and the call.
struct Ref {
  const DrawingStore& store;
  int P, M, K, depth, o, t;

  // numbers[p][d]; a drawing outside 1..201 reads as 0.
  int N(int p, int d) const { return d >= 1 && d <= kDrawingSlots ? store.numbers[p][d] : 0; }
};

using Slots40 = std::array<int, PredictionList::kSlots + 1>;  // [0] unused

// To the nearest integer, halves to the even neighbour.
int RoundRef(double x) {
  const double f = std::floor(x);
  const double frac = x - f;
  if (frac < 0.5) return static_cast<int>(f);
  if (frac > 0.5) return static_cast<int>(f) + 1;
  const int fi = static_cast<int>(f);
  return fi % 2 == 0 ? fi : fi + 1;
}

int TruncRef(double x) {
  return static_cast<int>(x);  // toward zero
}

// Copies a scratch list of any length into slots 1..40 and empties the slots after K.
template <size_t N>
void KeepFirstK(const std::array<int, N>& scratch, int K, Slots40& out) {
  for (int s = 1; s <= PredictionList::kSlots && s < static_cast<int>(N); ++s)
    out[s] = s <= K ? scratch[s] : 0;
}

// Family A, depths 2..30.
void AveragesRef(const Ref& r, Slots40& out) {
  std::array<int, 51> slot{};
  for (int p = 1; p <= r.P; ++p) {
    int S = 0;
    for (int d = r.o; d <= r.t - 1; ++d) S += r.N(p, d);
    const double m = static_cast<double>(S) / r.depth;
    const int rr = RoundRef(m);
    const int f = TruncRef(m);
    slot[p] = rr;
    if (r.K > r.P) {
      if (rr == f) {
        slot[r.P + p] = f + 1;
        slot[2 * r.P + p] = f - 1;
        slot[3 * r.P + p] = f + 2;
        slot[4 * r.P + p] = f - 2;
      } else {
        slot[r.P + p] = f;
        slot[2 * r.P + p] = f + 2;
        slot[3 * r.P + p] = f - 1;
        slot[4 * r.P + p] = f + 3;
      }
    }
  }
  KeepFirstK(slot, r.K, out);
}

// Family A, depth 1: the slots after K are not emptied.
void AverageOfOneRef(const Ref& r, Slots40& out) {
  const int o = r.t - 1;
  for (int p = 1; p <= r.P; ++p) out[p] = r.N(p, o);
  if (r.K > r.P) {
    const int o2 = o > 1 ? o - 1 : o + 1;
    for (int p = 1; p <= r.P; ++p) out[r.P + p] = r.N(p, o2);
  }
}

int IntegerRootRef(int n, double x, int M) {
  double lo = 1, hi = M;
  for (;;) {
    const double mid = lo + (hi - lo) / 2;
    double pw = mid;
    for (int i = 2; i <= n; ++i) pw *= mid;
    const double oldLo = lo, oldHi = hi;
    if (pw <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (RoundRef(lo) == RoundRef(hi)) break;
    if (lo == oldLo && hi == oldHi) break;  // the midpoint no longer moves
  }
  return RoundRef(hi);
}

// Family I.
void GeometricRef(const Ref& r, Slots40& out) {
  std::array<int, 51> slot{};
  for (int p = 1; p <= r.P; ++p) {
    double X = 1.0;
    for (int d = r.o; d <= r.t - 1; ++d) X *= r.N(p, d);
    slot[p] = IntegerRootRef(r.depth, X, r.M);
  }
  if (r.K > r.P)
    for (int p = 1; p <= r.P; ++p)
      if (slot[p] < r.M) slot[r.P + p] = slot[p] + 1;
  if (r.K > 2 * r.P)
    for (int p = 1; p <= r.P; ++p) slot[2 * r.P + p] = slot[p] - 1;
  if (r.K > 3 * r.P)
    for (int p = 1; p <= r.P; ++p)
      if (slot[p] < r.M - 1) slot[3 * r.P + p] = slot[p] + 2;
  if (r.K > 4 * r.P)
    for (int p = 1; p <= r.P; ++p)
      if (slot[p] < r.M - 1) slot[4 * r.P + p] = slot[p] - 2;
  KeepFirstK(slot, r.K, out);
}

// Family A, depths 31..37.
void LongNotShownRef(const Ref& r, Slots40& out) {
  std::array<int, 256> last{};
  for (int d = r.o; d <= r.t - 1; ++d)
    for (int p = 1; p <= r.P; ++p) last[r.N(p, d)] = d;
  std::array<bool, 256> taken{};
  std::array<int, 257> rank{};  // rank[1..M]
  for (int s = 1; s <= r.M; ++s) {
    int best = 0;
    for (int v = 1; v <= r.M; ++v)
      if (!taken[v] && (best == 0 || last[v] < last[best])) best = v;
    taken[best] = true;
    rank[s] = best;
  }
  const int s = r.depth - 30;
  for (int j = 1; j <= r.K && j <= PredictionList::kSlots; ++j) {
    const int at = s + j - 1;
    if (at <= r.M) out[j] = rank[at];
  }
}

std::array<int, 256> CountRef(const Ref& r) {
  std::array<int, 256> count{};
  for (int d = r.o; d <= r.t - 1; ++d)
    for (int p = 1; p <= r.P; ++p) ++count[r.N(p, d)];
  return count;
}

// Family G.
void MostFrequentRef(const Ref& r, Slots40& out) {
  const auto count = CountRef(r);
  std::array<bool, 256> taken{};
  for (int i = 1; i <= r.K && i <= PredictionList::kSlots; ++i) {
    int best = 0;
    for (int v = 1; v <= r.M; ++v)
      if (!taken[v] && count[v] > 0 && (best == 0 || count[v] > count[best])) best = v;
    if (best == 0) break;
    taken[best] = true;
    out[i] = best;
  }
}

// How the recency elimination of families B and C ended, over many calls.
struct EliminationStats {
  int endedAtK = 0;         // candidates were removed until K were left
  int reachedDrawing2 = 0;  // more than K were still left at drawing 2
};

// Families B (largerOnTies) and C.
void LeastFrequentRef(const Ref& r, Slots40& out, bool familyB, EliminationStats* stats) {
  const auto count = CountRef(r);
  std::array<bool, 256> taken{};
  std::array<int, 64> Q{};
  int q = 0;
  for (int i = 1; i <= r.K + 2; ++i) {
    int best = 0;
    for (int v = 1; v <= r.M; ++v) {
      const bool allowed = familyB ? count[v] <= 220 : count[v] < 220;
      if (taken[v] || !allowed) continue;
      if (best == 0 || count[v] < count[best] || (familyB && count[v] == count[best])) best = v;
    }
    if (best == 0) break;
    taken[best] = true;
    Q[++q] = best;
  }
  int n = q;
  int j = r.t - 1;
  do {
    for (int p = 1; p <= r.P; ++p) {
      for (int i = 1; i <= q; ++i) {
        // An emptied entry is no longer a candidate.
        if (Q[i] != 0 && Q[i] == r.N(p, j) && n > r.K) {
          Q[i] = 0;
          --n;
        }
      }
    }
    --j;
  } while (!(n == r.K || j == 1));
  if (stats && q > r.K) ++(n == r.K ? stats->endedAtK : stats->reachedDrawing2);
  int slot = 0;
  for (int i = 1; i <= q; ++i)
    if (Q[i] != 0 && slot < PredictionList::kSlots) out[++slot] = Q[i];
}

// Families D, E and H: block 0 at the window start, each further block one drawing back.
template <class Value>
void CommonFrameRef(const Ref& r, Slots40& out, Value value) {
  std::array<int, 51> slot{};
  int i = r.o;
  for (int p = 1; p <= r.P; ++p) slot[p] = value(i, p);
  for (int k = 1; k <= 4; ++k) {
    if (!(r.K > k * r.P && i > 1)) break;
    i = i - 1;
    for (int p = 1; p <= r.P; ++p) slot[k * r.P + p] = value(i, p);
  }
  KeepFirstK(slot, r.K, out);
}

void ExtrapolationRef(const Ref& r, Slots40& out) {
  std::array<int, 51> slot{};
  int i = r.o;
  auto v = [&](int p) {
    int x = std::abs(2 * r.N(p, i + r.depth - 1) - r.N(p, i));
    if (x == 0) x = 1;
    if (x > r.M) x = 2 * r.M - x;
    return x;
  };
  for (int p = 1; p <= r.P; ++p) {
    i = i > 1 ? i - 1 : i + 1;
    slot[p] = v(p);
  }
  for (int k = 1; k <= 4; ++k) {
    if (r.K > k * r.P && i > 1) {
      for (int p = 1; p <= r.P; ++p) {
        i = i > 1 ? i - 1 : i + 1;
        slot[k * r.P + p] = v(p);
      }
    }
  }
  KeepFirstK(slot, r.K, out);
}

// Family J: K distinct numbers while 1..M has numbers left.
void QuickPickRef(const Ref& r, Slots40& out) {
  int seed16 = (1000 * r.o) % 65536;
  if (seed16 >= 32768) seed16 -= 65536;
  uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(seed16));
  auto draw = [&](int n) {
    s = static_cast<uint32_t>((static_cast<uint64_t>(s) * 134775813u + 1u) % (uint64_t{1} << 32));
    return static_cast<int>(std::floor(static_cast<long double>(s) * n / 4294967296.0L));
  };
  for (int i = 1; i <= r.K && i <= r.M; ++i) {
    bool repeated;
    do {
      out[i] = draw(r.M) + 1;
      repeated = false;
      for (int j = 1; j < i; ++j) repeated = repeated || out[j] == out[i];
    } while (repeated);
  }
}

// RunMethod written out: returns lastDepth.
bool RunMethodRef(const DrawingStore& store, int K, char family, int depth, int t, Slots40& out,
                  EliminationStats* stats = nullptr) {
  out.fill(0);
  const Ref r{store, store.picksPerDrawing, store.largestNumber, K, depth, t - depth, t};
  switch (family) {
    case 'A':
      if (depth == 1) AverageOfOneRef(r, out);
      if (depth >= 2 && depth <= 30) AveragesRef(r, out);
      if (depth >= 31 && depth <= 37) LongNotShownRef(r, out);
      return depth >= 38;
    case 'B':
    case 'C':
      if (depth >= 3) LeastFrequentRef(r, out, family == 'B', stats);
      return false;
    case 'G':
      if (depth >= 3) MostFrequentRef(r, out);
      return false;
    case 'D':
      if (depth <= 99) CommonFrameRef(r, out, [&](int i, int p) { return r.N(p, i); });
      return false;
    case 'E':
      if (depth <= 99) {
        CommonFrameRef(r, out, [&](int i, int p) {
          return RoundRef(std::sqrt(static_cast<double>(r.N(p, i + depth - 1)) * r.N(p, i)));
        });
      }
      return false;
    case 'F':
      if (depth <= 99) ExtrapolationRef(r, out);
      return false;
    case 'H':
      if (depth <= 99) {
        CommonFrameRef(r, out, [&](int i, int p) {
          int v = std::abs(r.N(p, i + 1) + r.N(p, i + depth - 1) - r.N(p, i));
          if (v == 0) v = 1;
          if (v > r.M) v = 2 * r.M - v;
          return v;
        });
      }
      return false;
    case 'I': GeometricRef(r, out); return depth == 25;
    case 'J': QuickPickRef(r, out); return false;
    default: return false;
  }
}

void DeduplicateRef(Slots40& s, int K) {
  for (int i = 1; i <= K - 1; ++i) {
    bool later = false;
    for (int j = i + 1; j <= K; ++j) later = later || s[j] == s[i];
    if (later) s[i] = 0;
  }
}

// Stores of several kinds: real lotteries, byte values up to 255, stored 99s for drawn 0s, few
// distinct numbers (long ties and counts past 220), and untouched drawings after the last one.
DrawingStore RandomStore(std::mt19937& rng) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  DrawingStore store;
  store.resultsFileName = "RANDOM.DAT";
  store.drawingCount = static_cast<int16_t>(uniform(0, 4) == 0 ? 200 : uniform(1, 200));
  store.picksPerDrawing = static_cast<uint8_t>(uniform(0, 3) == 0 ? uniform(0, 10) : uniform(5, 7));
  const int kind = uniform(0, 4);
  const int largest = kind == 3 ? uniform(1, 8) : uniform(0, 5) == 0 ? uniform(0, 255) : uniform(6, 99);
  store.largestNumber = static_cast<uint8_t>(largest);
  const int drawn = std::max(largest, 1);
  for (int d = 1; d <= kDrawingSlots; ++d) {
    for (int p = 1; p <= kMaxPositions; ++p) {
      int v;
      switch (kind) {
        case 0: v = uniform(1, drawn); break;                            // a lottery 1..M
        case 1: v = uniform(0, 9) == 0 ? 99 : uniform(1, drawn); break;  // drawn 0s stored as 99
        case 2: v = uniform(1, 255); break;                              // any byte a file gives
        case 3: v = uniform(0, 3) == 0 ? uniform(1, 3) : 1; break;       // one number fills the window
        default: v = uniform(0, 1) ? uniform(1, std::min(drawn, 10)) : uniform(1, 255); break;
      }
      store.numbers[p][d] = static_cast<uint8_t>(v);
    }
  }
  // After a load the slots after the last drawing keep what they held: 0s since start-up here.
  if (uniform(0, 1)) {
    for (int d = store.drawingCount + 1; d <= kDrawingSlots; ++d)
      for (int p = 1; p <= kMaxPositions; ++p) store.numbers[p][d] = 0;
  }
  return store;
}

TEST(MethodsAgainstReference, EveryFamilyOnRandomStores) {
  std::mt19937 rng(19930324);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string families = "ABCDEFGHIJ";
  int compared = 0, filled = 0;
  EliminationStats stats;
  for (int round = 0; round < 400; ++round) {
    const DrawingStore store = RandomStore(rng);
    const int P = store.picksPerDrawing;
    const int M = store.largestNumber;
    for (int call = 0; call < 120; ++call) {
      const char family = families[uniform(0, 9)];
      const int depth = uniform(0, 3) == 0 ? uniform(0, 40) : uniform(0, 99);
      // Targets up to the target slot, sometimes up to 201, sometimes with the window at drawing 1.
      const int lastTarget = uniform(0, 2) == 0 ? kDrawingSlots : std::max(depth + 1, store.drawingCount + 1);
      const int target = uniform(0, 5) == 0 ? std::min(depth + uniform(1, 3), kDrawingSlots)
                                            : uniform(depth + 1, lastTarget);
      // Mostly the range the options allow (P..min(5P, 30, M)), sometimes any amount.
      const int high = std::max(std::min({5 * P, 30, M}), 0);
      const int amount = uniform(0, 3) == 0 ? uniform(0, 40) : uniform(std::min(P, high), high);

      PredictionList list;
      list.slot.fill(-7);
      QuickPickGenerator generator{static_cast<uint32_t>(uniform(0, 1000))};
      const bool lastDepth = RunMethod(store, amount, list, generator, family, depth, target);
      Slots40 expected;
      const bool expectedLast = RunMethodRef(store, amount, family, depth, target, expected, &stats);

      SCOPED_TRACE(std::string(1, family) + std::to_string(depth) + " target " + std::to_string(target) +
                   " K " + std::to_string(amount) + " P " + std::to_string(P) + " M " + std::to_string(M) +
                   " round " + std::to_string(round));
      ASSERT_EQ(lastDepth, expectedLast);
      for (int s = 1; s <= PredictionList::kSlots; ++s) ASSERT_EQ(list[s], expected[s]) << "slot " << s;

      DeduplicatePrediction(list, amount);
      DeduplicateRef(expected, std::min(amount, PredictionList::kSlots));
      for (int s = 1; s <= PredictionList::kSlots; ++s)
        ASSERT_EQ(list[s], expected[s]) << "deduplicated slot " << s;

      ++compared;
      if (list[1] != 0) ++filled;
    }
  }
  // The mix reaches both ends of the elimination and mostly gives non-empty lists.
  EXPECT_GT(stats.endedAtK, 3000);
  EXPECT_GT(stats.reachedDrawing2, 500);
  EXPECT_GT(filled, compared / 2);
}

// Counts right at the limit of 220 and the long ties of a game with few numbers: one number
// fills the window but for a few places, so that its count runs from 216 to 224.
TEST(MethodsAgainstReference, CountLimitAndLongTies) {
  std::mt19937 rng(220);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    DrawingStore store = testing::MakeStore(10, uniform(2, 12), 200);
    const int M = store.largestNumber;
    const int few = uniform(1, M);
    for (int d = 1; d <= kDrawingSlots; ++d)
      for (int p = 1; p <= kMaxPositions; ++p) store.numbers[p][d] = static_cast<uint8_t>(few);
    const int depth = uniform(22, 37);
    const int target = uniform(depth + 2, kDrawingSlots);
    const int others = std::max(depth * 10 - uniform(216, 224), 0);
    for (int placed = 0; placed < others;) {
      const int p = uniform(1, 10), d = uniform(target - depth, target - 1);
      if (store.numbers[p][d] != few) continue;
      const int other = uniform(1, M - 1);
      store.numbers[p][d] = static_cast<uint8_t>(other >= few ? other + 1 : other);
      ++placed;
    }
    // Drawings before the window are mixed, for the recency elimination.
    for (int d = 1; d < target - depth; ++d)
      for (int p = 1; p <= kMaxPositions; ++p) store.numbers[p][d] = static_cast<uint8_t>(uniform(1, M));
    for (char family : {'A', 'B', 'C', 'G'}) {
      const int amount = uniform(1, M);
      PredictionList list;
      QuickPickGenerator generator;
      RunMethod(store, amount, list, generator, family, depth, target);
      Slots40 expected;
      RunMethodRef(store, amount, family, depth, target, expected);
      for (int s = 1; s <= PredictionList::kSlots; ++s)
        ASSERT_EQ(list[s], expected[s])
            << family << depth << " target " << target << " K " << amount << " slot " << s;
    }
  }
}

// A store of one game shape: a lotto (distinct numbers), a digit game (repeats, 0 stored as 10),
// numbers up to 99, or any of RandomStore's kinds; 1..10 numbers a drawing.
DrawingStore ShapedStore(std::mt19937& rng) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int count = uniform(0, 2) == 0 ? 200 : uniform(5, 200);
  switch (uniform(0, 3)) {
    case 0: {
      const int picks = uniform(1, 10);
      return testing::LottoStore(picks, uniform(std::max(picks, 6), 99), count, rng());
    }
    case 1: {  // a digit game: 3 or 4 digits, each 1..10, repeats within a drawing
      DrawingStore store = testing::MakeStore(uniform(3, 4), 10, count);
      for (int d = 1; d <= count; ++d)
        for (int p = 1; p <= store.picksPerDrawing; ++p)
          store.numbers[p][d] = static_cast<uint8_t>(uniform(1, 10));
      store.repeatsInDrawings = true;
      return store;
    }
    case 2: return testing::LottoStore(uniform(5, 7), 99, count, rng());
    default: return RandomStore(rng);
  }
}

// The analysis runs every family at every depth target after target through a MethodSequence,
// which keeps counts, recency, root-search powers, window sums and blocks from one call to the
// next: at every call its 40 slots and lastDepth are the literal method's. Between calls the
// list is deduplicated now and then, as the analysis does with a hit it shows; now and then the
// targets jump, so the kept tables are built anew.
TEST(MethodsAgainstReference, SequencesGiveTheLiteralListAtEveryCall) {
  std::mt19937 rng(20261224);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  long calls = 0, filled = 0;
  // Every family at every depth on one store, with K, predicting the drawings up to T - 1.
  const auto runAll = [&](const DrawingStore& store, int K, int T, int round) {
    MethodSequence sequence(store);
    const int P = store.picksPerDrawing, M = store.largestNumber;
    for (const char family : std::string("ABCDEFGHIJ")) {
      for (int depth = 2; depth <= std::min(T - 2, 99); ++depth) {
        sequence.Start(K, family, depth);
        PredictionList list;
        list.slot.fill(-7);
        QuickPickGenerator generator;
        bool last = false;
        for (int t = depth + 1; t <= T - 1; ++t) {
          if (uniform(0, 60) == 0) t = std::clamp(t + uniform(-5, 5), depth + 1, T - 1);
          const bool lastDepth = sequence.Run(t, list, generator);
          Slots40 expected;
          const bool expectedLast = RunMethodRef(store, K, family, depth, t, expected);
          SCOPED_TRACE(std::string(1, family) + std::to_string(depth) + " target " + std::to_string(t) +
                       " K " + std::to_string(K) + " P " + std::to_string(P) + " M " + std::to_string(M) +
                       " round " + std::to_string(round));
          ASSERT_EQ(lastDepth, expectedLast);
          for (int s = 1; s <= PredictionList::kSlots; ++s) ASSERT_EQ(list[s], expected[s]) << "slot " << s;
          last = lastDepth;
          if (uniform(0, 3) == 0) DeduplicatePrediction(list, K);
          ++calls;
          filled += list[1] != 0;
        }
        if (last) break;  // as the analysis leaves families A and I
      }
    }
  };
  for (int round = 0; round < 14; ++round) {
    const DrawingStore store = ShapedStore(rng);
    const int P = store.picksPerDrawing, M = store.largestNumber;
    // The next drawing, or a back test on an earlier one.
    const int T = uniform(0, 3) == 0 ? uniform(4, store.drawingCount + 1) : store.drawingCount + 1;
    const int high = std::max(std::min({5 * P, 30, M}), 1);
    const int K = uniform(0, 5) == 0 ? uniform(0, 40) : uniform(std::min(std::max(P, 1), high), high);
    runAll(store, K, T, round);
    if (HasFatalFailure()) return;
  }
  // The ends of K: none, one, and the whole list, where a game of many numbers drawn one at a
  // time leaves more than 40 candidates that no drawing takes off; and many candidates in a
  // game whose drawings repeat numbers, so that a drawing can hold one candidate twice.
  struct Edge {
    int picks, largest, drawings, K;
    bool repeats;
  };
  for (const Edge& edge : {Edge{6, 49, 120, 0, false}, Edge{6, 49, 120, 1, false}, Edge{1, 99, 80, 40, false},
                           Edge{2, 90, 80, 39, false}, Edge{10, 24, 100, 20, true}}) {
    DrawingStore store = testing::LottoStore(edge.picks, edge.largest, edge.drawings, rng());
    if (edge.repeats) {
      for (int d = 1; d <= edge.drawings; ++d)
        for (int p = 1; p <= edge.picks; ++p)
          store.numbers[p][d] = static_cast<uint8_t>(uniform(1, edge.largest));
      store.repeatsInDrawings = true;
    }
    runAll(store, edge.K, edge.drawings + 1, edge.K);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(calls, 200000);
  EXPECT_GT(filled, calls / 2);
}

}  // namespace
}  // namespace qv
