/*
 * Checks the method family 'J', whose numbers follow from where the drawing window starts, that is
 * target minus depth. One test pins the seed worked out from that start; the others run the method
 * through RunMethod or Predict and compare the lists with fixed numbers, with each other and with
 * the allowed range.
 */
#include "methods/quick_pick.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "method_test_support.h"

namespace qv {
namespace {

using testing::MakeStore;
using testing::Predict;
using Slots = std::vector<int>;

TEST(QuickPick, SeedIsTheSignExtendedSixteenBitWindowStart) {
  struct Case {
    int start;
    uint32_t seed;
  };
  // The seed is 1000 times the start, cut to 16 bits and sign-extended: 33 gives 33000 - 65536 =
  // -32536, unsigned 4294934760, while 66 wraps round to 464.
  const Case cases[] = {{1, 1000}, {32, 32000}, {33, 4294934760u}, {65, 4294966760u}, {66, 464}, {200, 3392}};
  for (const Case& c : cases) EXPECT_EQ(QuickPickSeed(c.start), c.seed) << "o " << c.start;
}

TEST(QuickPick, SixOfFortyNineByWindowStart) {
  const DrawingStore store = MakeStore(6, 49, 200);
  struct Case {
    int start;
    Slots expected;
  };
  const Case cases[] = {
      {1, {19, 35, 20, 27, 1, 21}},
      {2, {38, 19, 46, 44, 37, 26}},
      {33, {2, 46, 38, 30, 5, 34}},
      {66, {28, 49, 17, 42, 14, 44}},
  };
  for (const Case& c : cases) {
    for (int depth : {2, 7, 99}) {
      if (c.start + depth > 201) continue;
      EXPECT_EQ(Predict(store, 6, 'J', depth, c.start + depth), c.expected)
          << "o " << c.start << " J" << depth;
    }
  }
}

TEST(QuickPick, DependsOnTheWindowStartOnly) {
  const DrawingStore store = MakeStore(6, 49, 200);
  // Windows starting at 8 and 7 must differ; 10 - 3 and 9 - 2 on the next line both start at 7.
  EXPECT_NE(Predict(store, 6, 'J', 2, 10), Predict(store, 6, 'J', 3, 10));
  EXPECT_EQ(Predict(store, 6, 'J', 3, 10), Predict(store, 6, 'J', 2, 9));

  // The same method again gives the same list, whatever the generator did in between.
  PredictionList first, again;
  QuickPickGenerator generator;
  RunMethod(store, 6, first, generator, 'J', 5, 50);
  RunMethod(store, 6, again, generator, 'J', 9, 120);
  // Moves the generator on, so the last run matches only if its numbers do not hang on the state
  // left here.
  generator.Draw(1000);
  RunMethod(store, 6, again, generator, 'J', 5, 50);
  EXPECT_EQ(first.slot, again.slot);
}

TEST(QuickPick, DrawsDistinctNumbersWhileAnyAreLeft) {
  struct Case {
    int largest, amount;
  };
  // K above M happens when the largest number is lowered after a load.
  const Case cases[] = {{49, 30}, {30, 30}, {6, 6}, {5, 8}, {1, 6}, {0, 6}, {255, 30}, {0, 0}, {49, 0}};
  for (const Case& c : cases) {
    const DrawingStore store = MakeStore(6, std::max(c.largest, 1), 100);
    DrawingStore lowered = store;
    // Set directly because MakeStore raises a largest number of 0 to 1.
    lowered.largestNumber = static_cast<uint8_t>(c.largest);
    for (int start = 1; start <= 60; ++start) {
      const Slots slots = Predict(lowered, c.amount, 'J', 2, start + 2);
      // Asking for 8 numbers out of 1..5 gives 5, and the slots after them must be 0 for Slots to
      // trim them.
      const int drawn = std::min(c.amount, c.largest);
      ASSERT_EQ(static_cast<int>(slots.size()), drawn) << "M " << c.largest << " K " << c.amount;
      Slots sorted = slots;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
      if (drawn > 0) {
        EXPECT_GE(sorted.front(), 1);
        EXPECT_LE(sorted.back(), c.largest);
      }
    }
  }
}

}  // namespace
}  // namespace qv
