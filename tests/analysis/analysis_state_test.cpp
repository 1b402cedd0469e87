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
