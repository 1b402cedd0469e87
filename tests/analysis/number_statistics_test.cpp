#include "analysis/number_statistics.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(BinomialQuantile, AgainstHandWorkedDistributions) {
  struct Case {
    int n;
    double p, q;
    int k;
  };
  const Case cases[] = {
      // Binomial (10, 1/2): P(X <= 1) = 11/1024, P(X <= 2) = 56/1024, P(X <= 7) = 968/1024,
      // P(X <= 8) = 1013/1024.
      {10, 0.5, 0.025, 2},
      {10, 0.5, 0.975, 8},
      {10, 0.5, 56.0 / 1024, 2},  // exactly at a step: that k
      // Binomial (4, 1/4): P(X = 0) = 81/256 = 0.316, P(X <= 1) = 189/256 = 0.738.
      {4, 0.25, 0.3, 0},
      {4, 0.25, 0.5, 1},
      {4, 0.25, 1, 4},
      {0, 0.5, 0.975, 0},
      {7, 0, 0.975, 0},
      {7, 1, 0.025, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BinomialQuantile(c.n, c.p, c.q), c.k) << c.n << " " << c.p << " " << c.q;
}

DrawingStore Store(int picks, const std::vector<std::vector<int>>& drawings, bool repeats = false) {
  DrawingStore s;
  s.resultsFileName = "T.TXT";
  s.picksPerDrawing = static_cast<uint8_t>(picks);
  s.drawingCount = static_cast<int16_t>(drawings.size());
  s.repeatsInDrawings = repeats;
  for (size_t d = 0; d < drawings.size(); ++d)
    for (size_t p = 0; p < drawings[d].size(); ++p)
      s.numbers[p + 1][d + 1] = static_cast<uint8_t>(drawings[d][p]);
  return s;
}

TEST(NumberStatistics, CountsAndLastSeenOfALotto) {
  // Three drawings of 2 of 1..5: a number is in a fair drawing with probability 2/5, so its
  // count is binomial (3, 0.4): P(0) = 0.216, P(X <= 2) = 0.936, expectation 1.2.
  const DrawingStore s = Store(2, {{1, 2}, {2, 3}, {2, 5}});
  const std::vector<NumberStatistic> got = NumberStatistics(s, 5);
  const std::vector<NumberStatistic> expected = {
      {1, 1, 1.2, 0, 3, 2, true},  {2, 3, 1.2, 0, 3, 0, true}, {3, 1, 1.2, 0, 3, 1, true},
      {4, 0, 1.2, 0, 3, 3, false}, {5, 1, 1.2, 0, 3, 0, true},
  };
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].number, expected[i].number);
    EXPECT_EQ(got[i].drawn, expected[i].drawn) << got[i].number;
    EXPECT_DOUBLE_EQ(got[i].expected, expected[i].expected);
    EXPECT_EQ(got[i].low95, expected[i].low95);
    EXPECT_EQ(got[i].high95, expected[i].high95);
    EXPECT_EQ(got[i].sinceLast, expected[i].sinceLast) << got[i].number;
    EXPECT_EQ(got[i].everDrawn, expected[i].everDrawn) << got[i].number;
  }
}

TEST(NumberStatistics, WithRepeatsEveryPositionCounts) {
  // A digit game, 3 of 1..10 with repeats: 2 drawings are 6 positions, each any digit alike.
  const DrawingStore s = Store(3, {{7, 7, 1}, {10, 7, 2}}, true);
  const std::vector<NumberStatistic> got = NumberStatistics(s, 10);
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[6].drawn, 3);
  EXPECT_EQ(got[9].drawn, 1);
  EXPECT_DOUBLE_EQ(got[0].expected, 0.6);
  EXPECT_EQ(got[0].high95, BinomialQuantile(6, 0.1, 0.975));
  int total = 0;
  for (const NumberStatistic& n : got) total += n.drawn;
  EXPECT_EQ(total, 6);
}

TEST(NumberStatistics, NumbersBeyondTheRangeAndAnEmptyGame) {
  // A range below the largest number drawn (a wrong --range) leaves the numbers above it out.
  const std::vector<NumberStatistic> got = NumberStatistics(Store(2, {{1, 9}, {2, 3}}), 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].drawn + got[1].drawn + got[2].drawn + got[3].drawn, 3);
  EXPECT_TRUE(NumberStatistics(Store(2, {{1, 2}}), 0).empty());
  const std::vector<NumberStatistic> none = NumberStatistics(Store(2, {}), 3);
  ASSERT_EQ(none.size(), 3u);
  EXPECT_EQ(none[0].drawn, 0);
  EXPECT_FALSE(none[0].everDrawn);
  EXPECT_EQ(none[0].high95, 0);
}

}  // namespace
}  // namespace qv
