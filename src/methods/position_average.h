#pragma once
// Position-average methods: family A up to depth 30 (arithmetic mean of each position) and
// family I (geometric mean of each position).

#include <array>

#include "methods/method_window.h"

namespace qv {

// Family A, depths 2..30: each position's mean and the four integers next to it.
template <class Drawings>
void PositionAverages(const Drawings& drawings, const MethodCall& call, PredictionList& list);

// Each position's sum over the window, [p] for position p.
using PositionSums = std::array<int, kMaxPositions + 1>;

// Family A at depths 2..30 from each position's sum over the window (sums of stored bytes, so
// never negative): all 40 slots as PositionAverages leaves them.
void PutAverages(const PositionSums& sums, const MethodCall& call, PredictionList& list);

// Family A, depth 1 (typed-in methods only): the latest drawing, and the one before it.
template <class Drawings>
void PositionAveragesOfOne(const Drawings& drawings, const MethodCall& call, PredictionList& list);

// Family I: each position's geometric mean and its neighbours.
template <class Drawings>
void GeometricAverages(const Drawings& drawings, const MethodCall& call, PredictionList& list);

// The integer nearest to the n-th root of x (x >= 1), at most largestNumber, by bisection.
int IntegerRoot(int n, double x, int largestNumber);
// The same bisection gone on from the bounds lo and hi it has reached.
int IntegerRootBetween(int n, double x, double lo, double hi);

// Family I's numbers for position p of a geometric mean rounded to `root`: the root, then in
// the blocks after it root + 1, root - 1, root + 2 and root - 2, where they lie in the game and
// the list keeps them.
void PutRootBlocks(PredictionList& list, const MethodCall& call, int p, int root);

}  // namespace qv
