#include "methods/combination.h"

#include <cstdlib>

namespace qv {

namespace {

// A value above M is reflected at M; a computed 0 becomes 1.
int Reflect(int v, int largestNumber) {
  if (v == 0) v = 1;
  if (v > largestNumber) v = 2 * largestNumber - v;
  return v;
}

// Block 0 from the window start; each further block, while K asks for it, one drawing further
// back, never before drawing 1. value(i, p) gives the number for position p at drawing index i.
template <class Value>
void FillBlocks(const MethodCall& call, PredictionList& list, Value value) {
  const int positions = call.positions;
  int i = call.start;
  for (int p = 1; p <= positions; ++p) PutKept(list, call, p, value(i, p));
  for (int k = 1; k <= 4; ++k) {
    if (call.amount <= k * positions || i <= 1) break;
    --i;
    for (int p = 1; p <= positions; ++p) PutKept(list, call, k * positions + p, value(i, p));
  }
}

}  // namespace

template <class Drawings>
void RepeatedBet(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  FillBlocks(call, list, [&](int i, int p) { return static_cast<int>(drawings.Number(p, i)); });
}

template <class Drawings>
void GeometricPair(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int last = call.depth - 1;
  FillBlocks(call, list, [&](int i, int p) {
    const int latest = drawings.Number(p, i + last);
    const int earliest = drawings.Number(p, i);
    return RoundHalfEven(std::sqrt(static_cast<double>(latest * earliest)));
  });
}

template <class Drawings>
void ThreeDrawings(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int last = call.depth - 1;
  const int largest = call.largestNumber;
  FillBlocks(call, list, [&](int i, int p) {
    const int earliest = drawings.Number(p, i);
    const int second = drawings.Number(p, i + 1);
    const int latest = drawings.Number(p, i + last);
    return Reflect(std::abs(second + latest - earliest), largest);
  });
}

// Each position of each block uses its own pair of drawings: the index moves back before every
// position, and steps forward instead when it stands at drawing 1.
template <class Drawings>
void Extrapolation(const Drawings& drawings, const MethodCall& call, PredictionList& list) {
  const int positions = call.positions;
  const int last = call.depth - 1;
  const int largest = call.largestNumber;
  int i = call.start;
  auto fill = [&](int block) {
    for (int p = 1; p <= positions; ++p) {
      i = i > 1 ? i - 1 : i + 1;
      const int earliest = drawings.Number(p, i);
      const int latest = drawings.Number(p, i + last);
      PutKept(list, call, block * positions + p, Reflect(std::abs(2 * latest - earliest), largest));
    }
  };
  fill(0);
  for (int k = 1; k <= 4; ++k) {
    if (call.amount <= k * positions || i <= 1) break;
    fill(k);
  }
}

template void RepeatedBet(const StoreDrawings&, const MethodCall&, PredictionList&);
template void RepeatedBet(const TracedDrawings&, const MethodCall&, PredictionList&);
template void GeometricPair(const StoreDrawings&, const MethodCall&, PredictionList&);
template void GeometricPair(const TracedDrawings&, const MethodCall&, PredictionList&);
template void Extrapolation(const StoreDrawings&, const MethodCall&, PredictionList&);
template void Extrapolation(const TracedDrawings&, const MethodCall&, PredictionList&);
template void ThreeDrawings(const StoreDrawings&, const MethodCall&, PredictionList&);
template void ThreeDrawings(const TracedDrawings&, const MethodCall&, PredictionList&);

}  // namespace qv
