#include "methods/combination.h"

#include <gtest/gtest.h>

#include "method_test_support.h"

namespace qv {
namespace {

using testing::MakeStore;
using testing::Predict;
using testing::SetDrawing;
using Slots = std::vector<int>;

// numbers[p][d] = d + 10 p, so every value tells which drawing and position it came from.
DrawingStore RampStore(int picks, int count) {
  DrawingStore store = MakeStore(picks, 99, count);
  for (int d = 1; d <= count + 1; ++d) {
    for (int p = 1; p <= picks; ++p) store.numbers[p][d] = static_cast<uint8_t>(d + 10 * p);
  }
  return store;
}

TEST(CombinationMethods, BlocksMoveOneDrawingBackNeverBeforeDrawingOne) {
  struct Case {
    int picks, amount;
    char family;
    int depth, target;
    Slots expected;
  };
  const Case cases[] = {
      // D repeats drawing 15, then 14, then the first three numbers of 13; slots 16..18 emptied.
      {6, 15, 'D', 5, 20, {25, 35, 45, 55, 65, 75, 24, 34, 44, 54, 64, 74, 23, 33, 43}},
      {6, 15, 'D', 5, 6, {11, 21, 31, 41, 51, 61}},  // window at drawing 1: block 0 only
      {6, 4, 'D', 5, 20, {25, 35, 45, 55}},
      // E: sqrt(19 * 17) and sqrt(18 * 16), rounded.
      {1, 2, 'E', 3, 10, {18, 17}},
      // F: each position its own pair, one drawing further back (i + 4 + 10 p).
      {2, 4, 'F', 3, 10, {20, 29, 18, 27}},
      {2, 3, 'F', 3, 10, {20, 29, 18}},
      // F with the window at drawing 1 steps forward: the first pair ends at the target.
      {2, 4, 'F', 3, 4, {16, 25}},
      // H: latest + second - earliest = i + depth + 10 p.
      {1, 2, 'H', 3, 10, {20, 19}},
      {2, 2, 'H', 3, 10, {20, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Predict(RampStore(c.picks, 20), c.amount, c.family, c.depth, c.target), c.expected)
        << c.family << c.depth << " target " << c.target << " K " << c.amount;
  }
}

TEST(CombinationMethods, FormulasOfEachFamily) {
  // One position; the window of target 10 at depth 3 is drawings 7 (earliest), 8 (second) and
  // 9 (latest); F reads drawings 6 and 8.
  struct Case {
    char family;
    int largest, d6, d7, d8, d9;
    int expected;
  };
  const Case cases[] = {
      {'D', 49, 1, 18, 2, 8, 18},   {'E', 49, 1, 18, 2, 8, 12},   // sqrt(8 * 18)
      {'E', 49, 1, 10, 2, 40, 20},  {'F', 25, 12, 1, 20, 1, 22},  // |40 - 12| = 28, reflected at 25
      {'F', 49, 10, 1, 5, 1, 1},                                  // |10 - 10| = 0 becomes 1
      {'F', 49, 1, 1, 99, 1, -99},   // a stored 99 for a drawn 0: reflected below 1
      {'H', 49, 1, 30, 15, 10, 5},   // |15 + 10 - 30|
      {'H', 25, 1, 10, 20, 20, 20},  // 30 reflected at 25
      {'H', 49, 1, 20, 10, 10, 1},   // 0 becomes 1
      {'H', 49, 1, 40, 2, 3, 35},    // |2 + 3 - 40|
  };
  for (const Case& c : cases) {
    DrawingStore store = MakeStore(1, c.largest, 9);
    SetDrawing(store, 6, {c.d6});
    SetDrawing(store, 7, {c.d7});
    SetDrawing(store, 8, {c.d8});
    SetDrawing(store, 9, {c.d9});
    EXPECT_EQ(Predict(store, 1, c.family, 3, 10), Slots{c.expected}) << c.family;
  }
}

TEST(CombinationMethods, DepthTwoUsesTheLatestDrawingAsSecond) {
  DrawingStore store = MakeStore(1, 49, 9);
  SetDrawing(store, 8, {30});
  SetDrawing(store, 9, {20});
  EXPECT_EQ(Predict(store, 1, 'H', 2, 10), Slots{10});  // |2 * 20 - 30|
}

TEST(CombinationMethods, NothingAboveDepth99) {
  const DrawingStore store = RampStore(2, 149);
  for (char family : {'D', 'E', 'F', 'H'}) {
    EXPECT_EQ(Predict(store, 4, family, 100, 150), Slots{}) << family;
    EXPECT_FALSE(Predict(store, 4, family, 99, 150).empty()) << family;
  }
}

}  // namespace
}  // namespace qv
