#include "methods/position_average.h"

#include <gtest/gtest.h>

#include "method_test_support.h"

namespace qv {
namespace {

using testing::MakeStore;
using testing::Predict;
using testing::SetDrawing;
using Slots = std::vector<int>;

// Three drawings of a two-number game: means 12.33 and 38.33.
DrawingStore ThreeDrawingExample() {
  DrawingStore store = MakeStore(2, 49, 3);
  SetDrawing(store, 1, {10, 31});
  SetDrawing(store, 2, {13, 40});
  SetDrawing(store, 3, {14, 44});
  return store;
}

TEST(PositionAverages, KeepsTheFirstKOfEachPositionsNearestIntegers) {
  const DrawingStore store = ThreeDrawingExample();
  struct Case {
    int amount;
    Slots expected;
  };
  const Case cases[] = {
      {6, {12, 38, 13, 39, 11, 37}},
      {2, {12, 38}},      // K = P: block 0 only
      {3, {12, 38, 13}},  // K = P + 1: position 1's second-nearest
      {10, {12, 38, 13, 39, 11, 37, 14, 40, 10, 36}},
      {1, {12}},  // K below P
  };
  for (const Case& c : cases) EXPECT_EQ(Predict(store, c.amount, 'A', 3, 4), c.expected) << "K " << c.amount;
}

TEST(PositionAverages, HalvesRoundToTheEvenNeighbour) {
  struct Case {
    int older, newer;
    Slots expected;
  };
  const Case cases[] = {
      {22, 23, {22, 23, 21, 24, 20}},  // 22.5 -> 22
      {23, 24, {24, 23, 25, 22, 26}},  // 23.5 -> 24
      {1, 2, {2, 1, 3, 0, 4}},         // 1.5 -> 2; f - 1 = 0 is written as it is
      {1, 1, {1, 2, 0, 3, -1}},        // not clamped below 1
      {49, 49, {49, 50, 48, 51, 47}},  // nor above M
  };
  for (const Case& c : cases) {
    DrawingStore store = MakeStore(1, 49, 2);
    SetDrawing(store, 1, {c.older});
    SetDrawing(store, 2, {c.newer});
    EXPECT_EQ(Predict(store, 5, 'A', 2, 3), c.expected) << c.older << ", " << c.newer;
  }
}

TEST(PositionAverages, TenPositionsKeepOnlyTheFirstThirtySlots) {
  DrawingStore store = MakeStore(10, 99, 30);
  const Slots slots = Predict(store, 30, 'A', 30, 31);
  ASSERT_EQ(slots.size(), 30u);
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[10], 2);  // block 1 of position 1
  EXPECT_EQ(slots[29], 9);  // block 2 of position 10: 10 - 1
}

TEST(PositionAverages, DepthOneRepeatsTheLatestDrawingAndTheOneBeforeIt) {
  DrawingStore store = MakeStore(3, 49, 5);
  for (int d = 1; d <= 5; ++d) SetDrawing(store, d, {d, 10 + d, 20 + d});
  struct Case {
    int amount, target;
    Slots expected;
  };
  const Case cases[] = {
      {3, 5, {4, 14, 24}},
      {4, 5, {4, 14, 24, 3, 13, 23}},  // the slots after K are kept
      {2, 5, {4, 14, 24}},
      {4, 2, {1, 11, 21, 2, 12, 22}},  // window at drawing 1: the drawing after it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Predict(store, c.amount, 'A', 1, c.target), c.expected)
        << "K " << c.amount << " t " << c.target;
  }
}

TEST(GeometricAverages, RootOfEachPositionAndItsNeighbours) {
  struct Case {
    int older, newer, amount;
    Slots expected;
  };
  const Case cases[] = {
      {4, 9, 1, {6}},
      {4, 9, 3, {6, 7, 5}},
      {4, 9, 5, {6, 7, 5, 8, 4}},
      {49, 49, 5, {49, 0, 48}},     // root M: no root + 1, root + 2 or root - 2
      {48, 48, 5, {48, 49, 47}},    // root M - 1: blocks 3 and 4 empty
      {2, 2, 5, {2, 3, 1, 4}},      // block 4 gets 0 for a root of 2
      {1, 1, 5, {1, 2, 0, 3, -1}},  // and -1 for a root of 1
  };
  for (const Case& c : cases) {
    DrawingStore store = MakeStore(1, 49, 2);
    SetDrawing(store, 1, {c.older});
    SetDrawing(store, 2, {c.newer});
    EXPECT_EQ(Predict(store, c.amount, 'I', 2, 3), c.expected)
        << c.older << ", " << c.newer << " K " << c.amount;
  }
}

TEST(GeometricAverages, BlocksFollowThePositions) {
  DrawingStore store = MakeStore(2, 49, 3);
  SetDrawing(store, 1, {4, 2});
  SetDrawing(store, 2, {2, 16});
  SetDrawing(store, 3, {1, 2});
  // Products 8 and 64 over three drawings: roots 2 and 4.
  EXPECT_EQ(Predict(store, 6, 'I', 3, 4), (Slots{2, 4, 3, 5, 1, 3}));
}

TEST(IntegerRoot, NearestIntegerRootAtMostM) {
  struct Case {
    int n;
    double x;
    int largest, expected;
  };
  const Case cases[] = {
      {2, 36, 49, 6},
      {2, 35, 49, 6},
      {2, 30, 49, 5},  // 5.48
      {2, 31, 49, 6},  // 5.57
      {3, 1000, 49, 10},
      {2, 2401, 49, 49},
      {2, 99.0 * 99.0, 49, 49},  // root above M gives M
      {25, 1, 49, 1},
      {0, 1, 49, 1},
      {1, 17, 49, 17},
      {1, 1, 1, 1},
      {2, 36, 0, 0},
      // Roots on a half-integer: the midpoint stops moving before lo and hi round alike.
      {2, 6.25, 49, 3},
      {1, 22.5, 49, 23},
      {1, 23.5, 49, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerRoot(c.n, c.x, c.largest), c.expected)
        << c.n << "-th root of " << c.x << ", M " << c.largest;
  }
}

TEST(IntegerRoot, MatchesTheRoundedRootForEveryProductOfTwentyFiveDrawings) {
  // Powers near the top of the range: the repeated products stay exact enough to round right.
  for (int root = 1; root <= 99; ++root) {
    double x = 1.0;
    for (int i = 0; i < 25; ++i) x *= root;
    EXPECT_EQ(IntegerRoot(25, x, 99), root);
  }
}

}  // namespace
}  // namespace qv
