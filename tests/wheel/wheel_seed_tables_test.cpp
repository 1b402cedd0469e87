/*
 * Checks the seed tables for shape, for agreement with the uses that refer to them, and, in three
 * cases, for the guarantee itself by brute force. Rows become bit masks, so repeats and overlaps
 * reduce to set inserts and bit counts.
 */
#include "wheel/wheel_seed_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

namespace qv {
namespace {

uint32_t PositionSet(std::span<const uint8_t> row) {
  uint32_t set = 0;
  // Positions count from 1, so {1, 3} gives binary 101; a 0 would make the shift negative, which
  // is undefined.
  for (uint8_t pos : row) set |= uint32_t{1} << (pos - 1);
  return set;
}

TEST(WheelSeedTables, RowsFitTheTriplesThatUseThem) {
  const int widths[] = {0, 6, 6, 6, 6, 6, 6, 5};
  const int counts[] = {0, 7, 16, 38, 39, 22, 20, 20};
  for (int t = 1; t <= kWheelSeedTables; ++t) {
    EXPECT_EQ(WheelSeedRowCount(t), counts[t]) << "table " << t;
    std::set<uint32_t> rows;
    for (int r = 1; r <= WheelSeedRowCount(t); ++r) {
      const auto row = WheelSeedRow(t, r);
      ASSERT_EQ(static_cast<int>(row.size()), widths[t]) << "table " << t << " row " << r;
      // A repeated position sets the same bit twice, leaving fewer bits than the width.
      EXPECT_EQ(std::popcount(PositionSet(row)), widths[t])
          << "repeated position, table " << t << " row " << r;
      EXPECT_TRUE(rows.insert(PositionSet(row)).second) << "repeated row, table " << t << " row " << r;
    }
  }
  for (const WheelSeedUse& use : kWheelSeedUses) {
    // Comparing addresses also fails if two uses share one triple.
    EXPECT_EQ(FindWheelSeed(use.numberCount, use.picks, use.guarantee), &use);
    // Must stop the test here, since the loop below reads rows up to rowsUsed.
    ASSERT_LE(use.rowsUsed, WheelSeedRowCount(use.table));
    EXPECT_EQ(static_cast<int>(WheelSeedRow(use.table, 1).size()), use.picks);
    for (int r = 1; r <= use.rowsUsed; ++r)
      for (uint8_t pos : WheelSeedRow(use.table, r)) EXPECT_LE(pos, use.numberCount);
  }
  EXPECT_EQ(FindWheelSeed(13, 6, 5), nullptr);
  EXPECT_EQ(FindWheelSeed(12, 6, 3), nullptr);
}

// Three seed uses give the guarantee on their own: every choice of picks of the numbers has
// guarantee numbers on one of the rows used.
TEST(WheelSeedTables, SomeTablesGiveTheGuaranteeAlone) {
  const struct { int v, p, g; } cases[] = {{10, 6, 5}, {15, 6, 4}, {17, 5, 3}};
  for (const auto& c : cases) {
    const WheelSeedUse* use = FindWheelSeed(c.v, c.p, c.g);
    ASSERT_NE(use, nullptr);
    int uncovered = 0;
    // Walks all subsets as masks; for 10/6, 210 of 1024 have six bits.
    for (uint32_t choice = 0; choice < (uint32_t{1} << c.v); ++choice) {
      if (std::popcount(choice) != c.p) continue;
      bool held = false;
      for (int r = 1; r <= use->rowsUsed && !held; ++r)
        held = std::popcount(choice & PositionSet(WheelSeedRow(use->table, r))) >= c.g;
      uncovered += held ? 0 : 1;
    }
    EXPECT_EQ(uncovered, 0) << c.v << "/" << c.p << "/" << c.g;
  }
}

}  // namespace
}  // namespace qv
