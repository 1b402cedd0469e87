#include "methods/frequency.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

// A stored number is one byte, so every table indexed by a number has a slot for each byte
// value; only the numbers 1..M are ever ranked.
constexpr int kByteValues = 256;

// How often each number occurs in the window, over all positions.
template <class Drawings>
void CountWindow(const Drawings& drawings, const MethodCall& call, std::array<int, kByteValues>& count) {
  count.fill(0);
  for (int p = 1; p <= call.positions; ++p) {
    for (int d = call.start; d < call.target; ++d) ++count[drawings.Number(p, d)];
  }
}

// Ranking keys: a number in the low byte, what it is ranked by above it; the smallest key ranks
// first.
constexpr int Key(int rank, int v) {
  return rank * kByteValues + v;
}
constexpr int KeyNumber(int key) {
  return key % kByteValues;
}

// Sorts the first `wanted` of keys[0..n) into place; returns how many are in place.
int RankFirst(std::array<int, kByteValues>& keys, int n, int wanted) {
  const int taken = std::min(n, std::max(wanted, 0));
  std::partial_sort(keys.begin(), keys.begin() + taken, keys.begin() + n);
  return taken;
}

}  // namespace

template <class Drawings>
void LongNotShown(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  std::array<int, kByteValues> last{};
  for (int d = call.start; d < call.target; ++d) {
    for (int p = 1; p <= call.positions; ++p) last[drawings.Number(p, d)] = d;
  }
  // Absent numbers (last 0) first in increasing order, then from the one drawn longest ago.
  std::array<int, kByteValues> keys{};
  int n = 0;
  for (int v = 1; v <= call.largestNumber; ++v) keys[n++] = Key(last[v], v);
  const int firstRank = call.depth - 30;
  const int ranked = RankFirst(keys, n, firstRank + call.amount - 1);
  for (int j = 1; j <= call.amount; ++j) {
    const int rank = firstRank + j - 1;
    if (rank > ranked) break;
    list[j] = static_cast<int16_t>(KeyNumber(keys[rank - 1]));
  }
}

template <class Drawings>
void LeastFrequent(const Drawings& drawings, const MethodCall& call, PredictionList& list,
                   bool largerOnTies) {
  std::array<int, kByteValues> count;
  CountWindow(drawings, call, count);
  const int countLimit = largerOnTies ? 220 : 219;
  std::array<int, kByteValues> keys{};
  int n = 0;
  for (int v = 1; v <= call.largestNumber; ++v) {
    if (count[v] <= countLimit) keys[n++] = Key(count[v], largerOnTies ? kByteValues - 1 - v : v);
  }
  const int amount = call.amount;
  const int picked = RankFirst(keys, n, amount + 2);
  std::array<uint8_t, PredictionList::kSlots + 2> candidates{};
  std::array<uint8_t, kByteValues> candidateSlot{};  // 1 + index into candidates, 0: none
  for (int i = 0; i < picked; ++i) {
    const int key = KeyNumber(keys[i]);
    const int v = largerOnTies ? kByteValues - 1 - key : key;
    candidates[i] = static_cast<uint8_t>(v);
    candidateSlot[v] = static_cast<uint8_t>(i + 1);
  }

  // Eliminate by recency, from the latest drawing of the window back to drawing 2, until K
  // candidates are left.
  int left = picked;
  if (left > amount) {
    int j = call.target - 1;
    do {
      for (int p = 1; p <= call.positions && left > amount; ++p) {
        const int slot = candidateSlot[drawings.Number(p, j)];
        if (slot != 0 && candidates[slot - 1] != 0) {
          candidates[slot - 1] = 0;
          --left;
        }
      }
      --j;
    } while (left > amount && j > 1);
  }

  int out = 0;
  for (int i = 0; i < picked && out < PredictionList::kSlots; ++i) {
    if (candidates[i] != 0) list[++out] = candidates[i];
  }
}

template <class Drawings>
void MostFrequent(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  std::array<int, kByteValues> count;
  CountWindow(drawings, call, count);
  // Largest count first; equal counts in increasing order.
  constexpr int kCountCeiling = 1 << 16;
  std::array<int, kByteValues> keys{};
  int n = 0;
  for (int v = 1; v <= call.largestNumber; ++v) {
    if (count[v] > 0) keys[n++] = Key(kCountCeiling - count[v], v);
  }
  const int taken = RankFirst(keys, n, call.amount);
  for (int i = 0; i < taken; ++i) list[i + 1] = static_cast<int16_t>(KeyNumber(keys[i]));
}

template void LongNotShown(const StoreDrawings&, const MethodCall&, PredictionList&);
template void LongNotShown(const TracedDrawings&, const MethodCall&, PredictionList&);
template void LeastFrequent(const StoreDrawings&, const MethodCall&, PredictionList&, bool);
template void LeastFrequent(const TracedDrawings&, const MethodCall&, PredictionList&, bool);
template void MostFrequent(const StoreDrawings&, const MethodCall&, PredictionList&);
template void MostFrequent(const TracedDrawings&, const MethodCall&, PredictionList&);

}  // namespace qv
