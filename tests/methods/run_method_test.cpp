#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "method_test_support.h"
#include "methods/methods.h"

namespace qv {
namespace {

using Slots = std::vector<int>;

TEST(RunMethod, EndsOfFamiliesAndUnknownLetters) {
  const DrawingStore store = testing::LottoStore(6, 49, 150, 3);
  struct Case {
    char family;
    int depth;
    bool predicts, lastDepth;
  };
  const Case cases[] = {
      {'A', 37, true, false},  {'A', 38, false, true}, {'A', 39, false, true}, {'A', 99, false, true},
      {'A', 0, false, false},  // an empty window predicts nothing
      {'A', 1, true, false},   {'I', 24, true, false}, {'I', 25, true, true},  {'I', 26, true, false},
      {'I', 0, true, false},   {'B', 2, false, false}, {'C', 2, false, false}, {'G', 2, false, false},
      {'B', 1, false, false},  {'G', 0, false, false}, {'B', 3, true, false},  {'C', 3, true, false},
      {'G', 3, true, false},   {'D', 0, true, false},  {'J', 0, true, false},  {'K', 5, false, false},
      {'*', 5, false, false},  {'@', 5, false, false}, {'a', 5, false, false}, {' ', 0, false, false},
      {'\0', 5, false, false},
  };
  for (const Case& c : cases) {
    const auto result = testing::Run(store, 6, c.family, c.depth, 140);
    EXPECT_EQ(!result.slots.empty(), c.predicts) << "'" << c.family << "'" << c.depth;
    EXPECT_EQ(result.lastDepth, c.lastDepth) << "'" << c.family << "'" << c.depth;
  }
}

TEST(DeduplicatePrediction, OnlyTheHighestCopyStays) {
  struct Case {
    int amount;
    Slots before, after;
  };
  const Case cases[] = {
      {4, {5, 7, 5, 9}, {0, 7, 5, 9}},
      {4, {3, 3, 3, 8}, {0, 0, 3, 8}},
      {4, {1, 2, 3, 4, 1, 2}, {1, 2, 3, 4, 1, 2}},  // slots above K are not touched
      {6, {1, 2, 3, 4, 1, 2}, {0, 0, 3, 4, 1, 2}},
      {3, {0, 4, 0, 4}, {0, 4, 0, 4}},
      {1, {6, 6}, {6, 6}},
      {6, {-3, 300, -3, 300, 7, 300}, {0, 0, -3, 0, 7, 300}},  // values no drawing holds
      {5, {255, 256, -1, 255, 256}, {0, 0, -1, 255, 256}},
      {40, std::vector<int>(40, 9),
       [] {
         Slots s(40, 0);
         s[39] = 9;
         return s;
       }()},
  };
  for (const Case& c : cases) {
    PredictionList list;
    for (size_t i = 0; i < c.before.size(); ++i)
      list[static_cast<int>(i) + 1] = static_cast<int16_t>(c.before[i]);
    DeduplicatePrediction(list, c.amount);
    const Slots after(list.slot.begin() + 1, list.slot.begin() + 1 + c.after.size());
    EXPECT_EQ(after, c.after) << "K " << c.amount;
  }
}

// Any list and K: the same as emptying, for i = 1..K-1 in turn, slot i when a later slot up to
// K holds its value.
TEST(DeduplicatePrediction, AgreesWithTheSlotBySlotRuleOnRandomLists) {
  std::mt19937 rng(41);
  for (int round = 0; round < 2000; ++round) {
    PredictionList list;
    const int spread = round % 3 == 0 ? 600 : 12;
    for (int i = 1; i <= PredictionList::kSlots; ++i)
      list[i] = static_cast<int16_t>(static_cast<int>(rng() % static_cast<unsigned>(spread)) - spread / 4);
    const int amount = static_cast<int>(rng() % 45);
    PredictionList want = list;
    for (int i = 1; i < std::min(amount, PredictionList::kSlots); ++i)
      for (int j = i + 1; j <= std::min(amount, PredictionList::kSlots); ++j)
        if (want[j] == want[i]) {
          want[i] = 0;
          break;
        }
    // The form that tells each slot as it leaves it: slots 1..K in order, with their values in
    // the deduplicated list.
    PredictionList told = list;
    std::vector<std::pair<int, int>> kept, wantKept;
    DeduplicatePrediction(told, amount, [&](int i, int v) { kept.emplace_back(i, v); });
    for (int i = 1; i <= std::min(amount, PredictionList::kSlots); ++i) wantKept.emplace_back(i, want[i]);
    DeduplicatePrediction(list, amount);
    ASSERT_EQ(list.slot, want.slot) << "round " << round << " K " << amount;
    ASSERT_EQ(told.slot, want.slot) << "round " << round << " K " << amount;
    ASSERT_EQ(kept, wantKept) << "round " << round << " K " << amount;
  }
}

// The bet drops repeated numbers, keeping the last copy, unless the drawings repeat numbers.
TEST(RunMethodAsBet, DropsRepeatsUnlessTheGameRepeatsDigits) {
  DrawingStore store = testing::LottoStore(3, 9, 40, 5);
  int listsWithRepeats = 0;
  for (const bool repeats : {false, true}) {
    store.repeatsInDrawings = repeats;
    for (const char family : std::string_view("ABCDEFGHIJ")) {
      for (const int depth : {2, 5, 12}) {
        PredictionList plain, bet;
        QuickPickGenerator g1, g2;
        const bool last = RunMethod(store, 9, plain, g1, family, depth, 35);
        const std::vector<int> raw = testing::Slots(plain);
        if (!repeats) DeduplicatePrediction(plain, 9);
        EXPECT_EQ(RunMethodAsBet(store, 9, bet, g2, family, depth, 35), last);
        EXPECT_EQ(testing::Slots(bet), testing::Slots(plain)) << family << depth << " repeats " << repeats;
        if (testing::Slots(plain) != raw) ++listsWithRepeats;
      }
    }
  }
  EXPECT_GT(listsWithRepeats, 0);  // the store makes some methods repeat a number
}

// Any store a results file can give (every byte value, any largest number and count of numbers)
// and any typed-in method: the methods read only positions 1..P and drawings 1..201, and nothing
// after the target. The one exception is depth 0, whose formulas reach one drawing beyond the
// window on either side (0 or 202 at the ends), which read as 0.
TEST(RunMethod, ReadsOnlyTheDrawingsItMayOnAnyStore) {
  std::mt19937 rng(2024);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string letters = "ABCDEFGHIJ@K*a ";
  for (int round = 0; round < 400; ++round) {
    DrawingStore store;
    store.resultsFileName = "RANDOM.DAT";
    store.drawingCount = static_cast<int16_t>(uniform(1, 200));
    store.picksPerDrawing = static_cast<uint8_t>(uniform(0, 10));
    store.largestNumber = static_cast<uint8_t>(uniform(0, 255));
    for (int p = 1; p <= kMaxPositions; ++p) {
      for (int d = 1; d <= kDrawingSlots; ++d) store.numbers[p][d] = static_cast<uint8_t>(uniform(0, 255));
    }
    for (int call = 0; call < 100; ++call) {
      const char family = uniform(0, 3) == 0 ? static_cast<char>(uniform(0, 255)) : letters[uniform(0, 14)];
      const int depth = uniform(0, 99);
      const int target = uniform(std::max(depth + 1, 1), kDrawingSlots);
      const int amount = uniform(0, 40);
      PredictionList traced, plain;
      QuickPickGenerator generator;
      const TracedDrawings drawings{store};
      const bool lastDepth = RunMethodOn(drawings, amount, traced, generator, family, depth, target);
      EXPECT_EQ(RunMethod(store, amount, plain, generator, family, depth, target), lastDepth);
      EXPECT_EQ(traced.slot, plain.slot);
      if (drawings.reads == 0) continue;
      const int reach = depth == 0 ? 1 : 0;
      EXPECT_GE(drawings.lowestDrawing, 1 - reach) << family << depth << " target " << target;
      EXPECT_LE(drawings.highestDrawing, std::min(target + reach, kDrawingSlots + reach))
          << family << depth << " target " << target;
      EXPECT_GE(drawings.lowestPosition, 1) << family << depth;
      EXPECT_LE(drawings.highestPosition, store.picksPerDrawing) << family << depth;
    }
  }
}

}  // namespace
}  // namespace qv
