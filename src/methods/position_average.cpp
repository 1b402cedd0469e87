#include "methods/position_average.h"

#include <array>

namespace qv {

template <class Drawings>
void PositionAverages(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int positions = call.positions;
  for (int p = 1; p <= positions; ++p) {
    int sum = 0;
    for (int d = call.start; d < call.target; ++d) sum += drawings.Number(p, d);
    const double mean = static_cast<double>(sum) / call.depth;
    const int rounded = RoundHalfEven(mean);
    const int cut = static_cast<int>(std::trunc(mean));
    PutKept(list, call, p, rounded);
    if (call.amount <= positions) continue;
    // The five integers nearest to the mean, nearest first, one per block.
    const std::array<int, 4> next = rounded == cut ? std::array<int, 4>{cut + 1, cut - 1, cut + 2, cut - 2}
                                                   : std::array<int, 4>{cut, cut + 2, cut - 1, cut + 3};
    for (int k = 1; k <= 4; ++k) PutKept(list, call, k * positions + p, next[k - 1]);
  }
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
  const int positions = call.positions;
  const int largest = call.largestNumber;
  const int amount = call.amount;
  for (int p = 1; p <= positions; ++p) {
    double product = 1.0;
    for (int d = call.start; d < call.target; ++d) product *= drawings.Number(p, d);
    const int root = IntegerRoot(call.depth, product, largest);
    PutKept(list, call, p, root);
    if (amount > positions && root < largest) PutKept(list, call, positions + p, root + 1);
    if (amount > 2 * positions) PutKept(list, call, 2 * positions + p, root - 1);
    if (amount > 3 * positions && root < largest - 1) PutKept(list, call, 3 * positions + p, root + 2);
    // Block 4 has the same upper bound as block 3, not a lower one.
    if (amount > 4 * positions && root < largest - 1) PutKept(list, call, 4 * positions + p, root - 2);
  }
}

int IntegerRoot(int n, double x, int largestNumber) {
  double lo = 1.0;
  double hi = largestNumber;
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
