#include "methods/frequency.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

// A stored number is one byte, so every table indexed by a number has a slot for each byte
// value; only the numbers 1..M are ever ranked.
constexpr int kByteValues = 256;
// A count, a drawing index or a ranking key for every byte value.
using NumberTable = std::array<int, kByteValues>;

// How often each number occurs in the window, over all positions.
template <class Drawings>
void CountWindow(const Drawings& drawings, const MethodCall& call, NumberTable& count) {
  count.fill(0);
  const int from = call.start, to = call.target - 1;
  for (int p = 1; p <= call.positions; ++p) {
    if (InStore(p, from, to)) {
      const uint8_t* row = drawings.Row(p, from, to);
      for (int d = from; d <= to; ++d) ++count[row[d]];
    } else {
      for (int d = from; d <= to; ++d) ++count[drawings.Number(p, d)];
    }
  }
}

// Every count of a number fits below this: a number occurs at most once per position of each of
// the 201 drawings.
constexpr int kCountCeiling = kDrawingSlots * kMaxPositions + 1;
constexpr int kUnranked = -1;

// Orders the numbers 1..M by key (0..maxKey, smallest first; kUnranked leaves a number out) with
// a counting sort; equal keys go in increasing order of the numbers, or decreasing with
// largerFirst. Returns how many numbers were ranked into order[0..).
int RankNumbers(const NumberTable& key, int largest, int maxKey, bool largerFirst,
                std::array<uint8_t, kByteValues>& order) {
  std::array<int, kCountCeiling + 2> first;  // first[k + 1]: how many keys come before key k + 1
  std::fill(first.begin(), first.begin() + maxKey + 2, 0);
  int ranked = 0;
  for (int v = 1; v <= largest; ++v) {
    if (key[v] != kUnranked) {
      ++first[key[v] + 1];
      ++ranked;
    }
  }
  for (int k = 1; k <= maxKey; ++k) first[k] += first[k - 1];
  for (int i = 1; i <= largest; ++i) {
    const int v = largerFirst ? largest + 1 - i : i;
    if (key[v] != kUnranked) order[first[key[v]]++] = static_cast<uint8_t>(v);
  }
  return ranked;
}

}  // namespace

template <class Drawings>
void LongNotShown(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  NumberTable last{};
  ReadDrawings(drawings, call.positions, call.start, call.target - 1, [&](const auto& read) {
    for (int d = call.start; d < call.target; ++d)
      for (int p = 1; p <= call.positions; ++p) last[static_cast<size_t>(read(p, d))] = d;
  });
  // Absent numbers (last 0) first in increasing order, then from the one drawn longest ago.
  NumberTable key;
  for (int v = 1; v <= call.largestNumber; ++v) key[v] = last[v] == 0 ? 0 : last[v] - call.start + 1;
  std::array<uint8_t, kByteValues> order;
  const int ranked = RankNumbers(key, call.largestNumber, std::max(call.depth, 0), false, order);
  const int firstRank = call.depth - 30;
  for (int j = 1; j <= call.amount; ++j) {
    const int rank = firstRank + j - 1;
    if (rank > ranked) break;
    list[j] = order[rank - 1];
  }
}

template <class Drawings>
void LeastFrequent(const Drawings& drawings, const MethodCall& call, PredictionList& list,
                   bool largerOnTies) {
  NumberTable count;
  CountWindow(drawings, call, count);
  const int countLimit = largerOnTies ? 220 : 219;
  NumberTable key;
  int maxKey = 0;
  for (int v = 1; v <= call.largestNumber; ++v) {
    key[v] = count[v] <= countLimit ? count[v] : kUnranked;
    maxKey = std::max(maxKey, key[v]);
  }
  std::array<uint8_t, kByteValues> order;
  const int amount = call.amount;
  const int picked = std::min(RankNumbers(key, call.largestNumber, maxKey, largerOnTies, order), amount + 2);
  std::array<uint8_t, PredictionList::kSlots + 2> candidates{};
  std::array<uint8_t, kByteValues> candidateSlot{};  // 1 + index into candidates, 0: none
  for (int i = 0; i < picked; ++i) {
    candidates[i] = order[i];
    candidateSlot[order[i]] = static_cast<uint8_t>(i + 1);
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
  NumberTable count;
  CountWindow(drawings, call, count);
  // Largest count first; equal counts in increasing order.
  int maxCount = 0;
  for (int v = 1; v <= call.largestNumber; ++v) maxCount = std::max(maxCount, count[v]);
  NumberTable key;
  for (int v = 1; v <= call.largestNumber; ++v) key[v] = count[v] > 0 ? maxCount - count[v] : kUnranked;
  std::array<uint8_t, kByteValues> order;
  const int taken = std::min(RankNumbers(key, call.largestNumber, maxCount, false, order), call.amount);
  for (int i = 0; i < taken; ++i) list[i + 1] = order[i];
}

template void LongNotShown(const StoreDrawings&, const MethodCall&, PredictionList&);
template void LongNotShown(const TracedDrawings&, const MethodCall&, PredictionList&);
template void LeastFrequent(const StoreDrawings&, const MethodCall&, PredictionList&, bool);
template void LeastFrequent(const TracedDrawings&, const MethodCall&, PredictionList&, bool);
template void MostFrequent(const StoreDrawings&, const MethodCall&, PredictionList&);
template void MostFrequent(const TracedDrawings&, const MethodCall&, PredictionList&);

}  // namespace qv
