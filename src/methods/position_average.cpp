#include "methods/position_average.h"

#include <array>

namespace qv {

template <class Drawings>
void PositionAverages(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  PositionSums sums{};
  ReadDrawings(drawings, call.positions, call.start, call.target - 1, [&](const auto& read) {
    for (int p = 1; p <= call.positions; ++p) {
      int sum = 0;
      for (int d = call.start; d < call.target; ++d) sum += read(p, d);
      sums[static_cast<size_t>(p)] = sum;
    }
  });
  PutAverages(sums, call, list);
}

void PutAverages(const PositionSums& sums, const MethodCall& call, PredictionList& list) {
  const int positions = call.positions;
  const int depth = call.depth;
  // Each position's mean cut to an integer, and whether it rounds up from there (halves to the
  // even neighbour): the mean is the fraction sum / depth. The quotient comes from multiplying
  // by 2^32 / depth rounded up, which is exact while sum * depth < 2^32 (a sum of bytes is at
  // most 255 depth).
  const uint64_t reciprocal =
      ((uint64_t{1} << 32) + static_cast<uint64_t>(depth) - 1) / static_cast<uint64_t>(depth);
  // Block 0 holds the rounded mean, blocks 1..4 the four integers next to it, nearest first.
  static constexpr int kOffset[2][5] = {{0, 1, -1, 2, -2}, {1, 0, 2, -1, 3}};
  const int slots = std::min(call.amount, call.amount > positions ? 5 * positions : positions);
  std::array<int16_t, PredictionList::kSlots> laid{};
  for (int p = 1; p <= positions; ++p) {
    const int sum = sums[static_cast<size_t>(p)];
    const int q = static_cast<int>((static_cast<uint64_t>(sum) * reciprocal) >> 32);
    const int twice = 2 * (sum - q * depth);
    const int up = twice > depth || (twice == depth && (q & 1) != 0) ? 1 : 0;
    for (int k = 0, at = p - 1; at < slots; ++k, at += positions)
      laid[static_cast<size_t>(at)] = static_cast<int16_t>(q + kOffset[up][k]);
  }
  PutLaid(list, laid.data(), slots);
}

template <class Drawings>
void PositionAveragesOfOne(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int positions = call.positions;
  const int latest = call.start;
  for (int p = 1; p <= positions; ++p) list[p] = drawings.Number(p, latest);
  if (call.amount <= positions) return;
  const int before = latest > 1 ? latest - 1 : latest + 1;
  for (int p = 1; p <= positions; ++p) list[positions + p] = drawings.Number(p, before);
}

template <class Drawings>
void GeometricAverages(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  for (int p = 1; p <= call.positions; ++p) {
    double product = 1.0;
    for (int d = call.start; d < call.target; ++d) product *= drawings.Number(p, d);
    PutRootBlocks(list, call, p, IntegerRoot(call.depth, product, call.largestNumber));
  }
}

void PutRootBlocks(PredictionList& list, const MethodCall& call, int p, int root) {
  const int positions = call.positions;
  const int largest = call.largestNumber;
  const int amount = call.amount;
  PutKept(list, call, p, root);
  if (amount > positions && root < largest) PutKept(list, call, positions + p, root + 1);
  if (amount > 2 * positions) PutKept(list, call, 2 * positions + p, root - 1);
  if (amount > 3 * positions && root < largest - 1) PutKept(list, call, 3 * positions + p, root + 2);
  // Block 4 has the same upper bound as block 3, not a lower one.
  if (amount > 4 * positions && root < largest - 1) PutKept(list, call, 4 * positions + p, root - 2);
}

int IntegerRoot(int n, double x, int largestNumber) {
  return IntegerRootBetween(n, x, 1.0, largestNumber);
}

int IntegerRootBetween(int n, double x, double lo, double hi) {
  for (;;) {
    const double mid = lo + (hi - lo) / 2;
    // Within rounding distance of a half-integer the midpoint stops moving: stop there.
    if (mid == lo || mid == hi) break;
    double power = mid;
    for (int i = 1; i < n; ++i) power *= mid;
    if (power <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (RoundHalfEven(lo) == RoundHalfEven(hi)) break;
  }
  return RoundHalfEven(hi);
}

template void PositionAverages(const StoreDrawings&, const MethodCall&, PredictionList&);
template void PositionAverages(const TracedDrawings&, const MethodCall&, PredictionList&);
template void PositionAveragesOfOne(const StoreDrawings&, const MethodCall&, PredictionList&);
template void PositionAveragesOfOne(const TracedDrawings&, const MethodCall&, PredictionList&);
template void GeometricAverages(const StoreDrawings&, const MethodCall&, PredictionList&);
template void GeometricAverages(const TracedDrawings&, const MethodCall&, PredictionList&);

}  // namespace qv
