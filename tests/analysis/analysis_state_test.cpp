#include "analysis/analysis_state.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace qv {
namespace {

// A Program made without start-up already has its tables, the heap block included, so an
// analysis can run on it.
class FreshProgram : public test::Session {};

TEST_F(FreshProgram, HasItsTablesWithoutStartUp) {
  ASSERT_NE(prog.tables.hitsByDrawing, nullptr);
  (*prog.tables.hitsByDrawing)[200][101] = {'J', 99, 10};
  prog.tables.ratingTable[3000] = {'A', 2, 5};
  prog.tables.voteCounts[99] = 4;
  prog.options.chosenMethods[10] = {'B', 7};
  prog.tables.Clear();
  EXPECT_EQ((*prog.tables.hitsByDrawing)[200][101], HitRecord{});
  EXPECT_EQ(prog.tables.ratingTable[3000], MethodRating{});
  EXPECT_EQ(prog.tables.voteCounts[99], 0);
}

// The option rules, as the Options screen and a load of a results file apply them.
TEST(OptionRules, KeepTheOptionsInRange) {
  struct Amount {
    int typed, picks, largest, amount;
  };
  const Amount amounts[] = {
      {3, 6, 49, 6}, {10, 6, 49, 10}, {40, 4, 49, 20}, {40, 7, 49, 30}, {25, 6, 20, 20}};
  for (const auto& c : amounts)
    EXPECT_EQ(AmountOfNumbersInRange(c.typed, c.picks, c.largest), c.amount) << c.typed << " " << c.picks;

  struct Hits {
    int typed, old, picks, forPicks, inRange;
  };
  // forPicks: the load's rule on `typed` alone; inRange: the screen's rule on the typed value.
  const Hits hits[] = {{1, 3, 4, 1, 1}, {1, 3, 5, 2, 2}, {1, 3, 7, 3, 3}, {2, 3, 6, 2, 2},
                       {2, 3, 7, 3, 3}, {5, 3, 3, 5, 3}, {0, 4, 6, 0, 4}};
  for (const auto& c : hits) {
    EXPECT_EQ(MinimumHitsForPicks(c.typed, c.picks), c.forPicks) << c.typed << " " << c.picks;
    EXPECT_EQ(MinimumHitsInRange(c.typed, c.old, c.picks), c.inRange) << c.typed << " " << c.picks;
  }
}

TEST(NumberedTable, NumbersItsItemsFromFirstToLast) {
  NumberedTable<int, 1, 3> t;
  t[1] = 10;
  t[3] = 30;
  EXPECT_EQ(*t.begin(), 10);
  EXPECT_EQ(*(t.end() - 1), 30);
  EXPECT_TRUE(t.Holds(3));
  EXPECT_FALSE(t.Holds(0));
  static_assert(sizeof(NumberedTable<char, 1, 101>) == 101);
#ifndef NDEBUG
  // Debug builds stop at an index outside the table.
  EXPECT_DEATH(t[0] = 1, "");
  EXPECT_DEATH(t[4] = 1, "");
#endif
}

}  // namespace
}  // namespace qv
