#include "methods/frequency.h"

#include <gtest/gtest.h>

#include "method_test_support.h"

namespace qv {
namespace {

using testing::MakeStore;
using testing::Predict;
using testing::SetDrawing;
using Slots = std::vector<int>;

// M = 6, two numbers a drawing; the window of target 11 at depth 3 is drawings 8..10 with the
// counts 1:1, 2:2, 3:2, 4:1, 5:0, 6:0.
DrawingStore SixNumberExample() {
  DrawingStore store = MakeStore(2, 6, 10);
  SetDrawing(store, 8, {1, 2});
  SetDrawing(store, 9, {2, 3});
  SetDrawing(store, 10, {3, 4});
  return store;
}

TEST(FrequencyMethods, RankTheWindowsCounts) {
  const DrawingStore store = SixNumberExample();
  struct Case {
    char family;
    int depth;
    Slots expected;
  };
  const Case cases[] = {
      {'B', 3, {6, 5}},  // picks 6, 5, 4, 1; drawing 10 removes 4, drawing 8 removes 1
      {'C', 3, {5, 6}},  // picks 5, 6, 1, 4; removes 4, then 1
      {'G', 3, {2, 3}},  // ties to the smaller number
      {'B', 2, {}},     {'C', 2, {}}, {'G', 2, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Predict(store, 2, c.family, c.depth, 11), c.expected) << c.family << c.depth;
}

TEST(FrequencyMethods, RecencyEliminationLooksBackToDrawingTwoOnly) {
  // Numbers 5..10 never occur in the window (drawings 8..10); the candidates are 5..8 (C) and
  // 10..7 (B). Drawings 1..7 hold 1 and 2 unless a case changes drawing 1 or 2.
  struct Case {
    Slots drawing1, drawing2;
    Slots b, c;
  };
  const Case cases[] = {
      {{1, 2}, {1, 2}, {10, 9, 8, 7}, {5, 6, 7, 8}},  // nothing removed: all K + 2 written
      {{5, 6}, {1, 2}, {10, 9, 8, 7}, {5, 6, 7, 8}},  // drawing 1 is never examined
      {{1, 2}, {7, 1}, {10, 9, 8}, {5, 6, 8}},        // drawing 2 is
  };
  for (const Case& c : cases) {
    DrawingStore store = MakeStore(2, 10, 10);
    SetDrawing(store, 8, {1, 2});
    SetDrawing(store, 9, {2, 3});
    SetDrawing(store, 10, {3, 4});
    SetDrawing(store, 1, {c.drawing1[0], c.drawing1[1]});
    SetDrawing(store, 2, {c.drawing2[0], c.drawing2[1]});
    EXPECT_EQ(Predict(store, 2, 'B', 3, 11), c.b);
    EXPECT_EQ(Predict(store, 2, 'C', 3, 11), c.c);
  }
}

TEST(FrequencyMethods, EliminationStopsAtKEvenWithinOneDrawing) {
  // The window (drawings 8..10) holds only 2 and 3: B picks 6, 5, 4, 1, 3 and drawing 10 removes
  // 3. Drawing 7, before the window, holds 4 and 1: only the one at the lower position goes.
  DrawingStore store = MakeStore(2, 6, 10);
  for (int d = 8; d <= 10; ++d) SetDrawing(store, d, {2, 3});
  SetDrawing(store, 7, {4, 1});
  EXPECT_EQ(Predict(store, 3, 'B', 3, 11), (Slots{6, 5, 1}));
  SetDrawing(store, 7, {1, 4});
  EXPECT_EQ(Predict(store, 3, 'B', 3, 11), (Slots{6, 5, 4}));
}

TEST(FrequencyMethods, CountLimitsOfBAndC) {
  // Ten positions, M = 3, K = 3: the number 1 fills the window but for `twos` places of 2.
  struct Case {
    int depth, twos;
    Slots b, c;
  };
  const Case cases[] = {
      {22, 0, {3, 2, 1}, {2, 3}},     // count of 1 is 220: B may take it, C may not
      {22, 1, {3, 2, 1}, {3, 2, 1}},  // 219
      {23, 9, {3, 2}, {3, 2}},        // 221
  };
  for (const Case& c : cases) {
    DrawingStore store = MakeStore(10, 3, c.depth);
    for (int d = 1; d <= c.depth; ++d) {
      for (int p = 1; p <= 10; ++p) store.numbers[p][d] = 1;
    }
    for (int p = 10; p > 10 - c.twos; --p) store.numbers[p][c.depth] = 2;
    EXPECT_EQ(Predict(store, 3, 'B', c.depth, c.depth + 1), c.b) << "twos " << c.twos;
    EXPECT_EQ(Predict(store, 3, 'C', c.depth, c.depth + 1), c.c) << "twos " << c.twos;
  }
}

TEST(FrequencyMethods, MostFrequentStopsWhenNoDrawnNumberIsLeft) {
  DrawingStore store = MakeStore(6, 49, 3);
  SetDrawing(store, 1, {1, 2, 3, 4, 5, 6});
  SetDrawing(store, 2, {7, 8, 9, 10, 11, 12});
  SetDrawing(store, 3, {13, 14, 15, 16, 17, 18});
  EXPECT_EQ(Predict(store, 20, 'G', 3, 4),
            (Slots{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  SetDrawing(store, 3, {12, 2, 7, 1, 2, 7});
  EXPECT_EQ(Predict(store, 20, 'G', 3, 4), (Slots{2, 7, 1, 12, 3, 4, 5, 6, 8, 9, 10, 11}));
}

TEST(FrequencyMethods, NumbersAboveMAreCountedButNeverRanked) {
  // A stored 99 stands for a drawn 0; a results file's "-5" stores 251.
  DrawingStore store = MakeStore(2, 49, 3);
  SetDrawing(store, 1, {99, 5});
  SetDrawing(store, 2, {251, 6});
  SetDrawing(store, 3, {99, 251});
  EXPECT_EQ(Predict(store, 2, 'G', 3, 4), (Slots{5, 6}));
  store.largestNumber = 6;
  EXPECT_EQ(Predict(store, 4, 'B', 3, 4), (Slots{4, 3, 2, 1, 5}));  // drawing 2 removes 6
  EXPECT_EQ(Predict(store, 4, 'C', 3, 4), (Slots{1, 2, 3, 4, 5}));
}

// Drawings 1..32 hold 1 and 2; drawings 33..37 hold every number 1..10 once, so by last
// appearance the ranking is 3, 7, 1, 9, 2, 10, 4, 5, 6, 8 after the numbers absent (above 10).
DrawingStore LongNotShownExample(int largest) {
  DrawingStore store = MakeStore(2, largest, 37);
  SetDrawing(store, 33, {3, 7});
  SetDrawing(store, 34, {1, 9});
  SetDrawing(store, 35, {10, 2});
  SetDrawing(store, 36, {5, 4});
  SetDrawing(store, 37, {8, 6});
  SetDrawing(store, 20, {251, 99});  // above M: never ranked
  return store;
}

TEST(LongNotShown, RanksByLastAppearanceFromRankDepthMinusThirty) {
  struct Case {
    int largest, depth, amount;
    Slots expected;
  };
  const Case cases[] = {
      {10, 31, 4, {3, 7, 1, 9}},   {10, 34, 3, {9, 2, 10}},
      {10, 37, 4, {4, 5, 6, 8}},    // the six drawn longest ago are skipped
      {10, 37, 5, {4, 5, 6, 8}},    // rank 11 is beyond M: its slot stays empty
      {12, 31, 4, {11, 12, 3, 7}},  // absent numbers first, in increasing order
      {12, 37, 4, {2, 10, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Predict(LongNotShownExample(c.largest), c.amount, 'A', c.depth, 38), c.expected)
        << "M " << c.largest << " A" << c.depth;
  }
}

}  // namespace
}  // namespace qv
