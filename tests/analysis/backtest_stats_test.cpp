// The back test's statistics against hand-worked values and brute force.

#include "analysis/backtest_stats.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

void ExpectDistribution(const CountDistribution& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-12) << "count " << k;
}

TEST(BacktestStats, HypergeometricAgainstHandWorkedValues) {
  // 4 of 10 drawn, 3 picked: C(3,k) C(7,4-k) / C(10,4), C(10,4) = 210.
  ExpectDistribution(Hypergeometric(10, 3, 4), {35 / 210.0, 105 / 210.0, 63 / 210.0, 7 / 210.0, 0});
  // A ticket of 6 in a 6 of 49 lotto: C(43,6) = 6096454, C(6,3) C(43,3) = 20 x 12341,
  // C(49,6) = 13983816.
  const CountDistribution lotto = Hypergeometric(49, 6, 6);
  EXPECT_NEAR(lotto[0], 6096454 / 13983816.0, 1e-12);
  EXPECT_NEAR(lotto[3], 246820 / 13983816.0, 1e-12);
  EXPECT_NEAR(lotto[6], 1 / 13983816.0, 1e-18);
  EXPECT_NEAR(MeanOf(lotto), 6 * 6 / 49.0, 1e-12);
  // Nothing picked hits nothing; everything picked hits every drawn number.
  ExpectDistribution(Hypergeometric(20, 0, 3), {1, 0, 0, 0});
  ExpectDistribution(Hypergeometric(20, 20, 3), {0, 0, 0, 1});
}

TEST(BacktestStats, BinomialAgainstHandWorkedValues) {
  ExpectDistribution(Binomial(3, 0.5), {0.125, 0.375, 0.375, 0.125});
  ExpectDistribution(Binomial(4, 0.1), {0.6561, 0.2916, 0.0486, 0.0036, 0.0001});
  ExpectDistribution(Binomial(2, 0), {1, 0, 0});
  ExpectDistribution(Binomial(2, 1), {0, 0, 1});
  EXPECT_NEAR(MeanOf(Binomial(3, 0.3)), 0.9, 1e-12);
}

// The chance of every sum, by going through every combination of the counts.
CountDistribution BruteForceSum(const std::vector<CountDistribution>& parts) {
  size_t most = 0;
  for (const CountDistribution& d : parts) most += d.size() - 1;
  CountDistribution sum(most + 1, 0.0);
  std::function<void(size_t, size_t, double)> walk = [&](size_t i, size_t total, double chance) {
    if (i == parts.size()) {
      sum[total] += chance;
      return;
    }
    for (size_t k = 0; k < parts[i].size(); ++k) walk(i + 1, total + k, chance * parts[i][k]);
  };
  walk(0, 0, 1.0);
  return sum;
}

TEST(BacktestStats, SumOfIndependentCountsAgainstBruteForce) {
  const std::vector<std::vector<CountDistribution>> cases = {
      {Binomial(3, 0.5), Binomial(2, 0.25)},
      {Hypergeometric(10, 3, 4), Hypergeometric(10, 5, 4), Hypergeometric(10, 0, 4)},
      {Hypergeometric(49, 6, 6), Hypergeometric(49, 12, 6), Binomial(3, 0.2), Hypergeometric(13, 4, 4)},
      {Binomial(1, 0.3), Binomial(1, 0.3), Binomial(1, 0.3), Binomial(1, 0.3), Binomial(1, 0.9)},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    CountDistribution sum{1.0};
    for (const CountDistribution& d : cases[c]) sum = SumOf(sum, d);
    SCOPED_TRACE(c);
    ExpectDistribution(sum, BruteForceSum(cases[c]));
    double means = 0;
    for (const CountDistribution& d : cases[c]) means += MeanOf(d);
    EXPECT_NEAR(MeanOf(sum), means, 1e-12);
  }
}

TEST(BacktestStats, TailsAndRanges) {
  const CountDistribution coin = Binomial(3, 0.5);
  EXPECT_DOUBLE_EQ(AtLeast(coin, 0), 1);
  EXPECT_DOUBLE_EQ(AtLeast(coin, -2), 1);
  EXPECT_DOUBLE_EQ(AtLeast(coin, 2), 0.5);
  EXPECT_DOUBLE_EQ(AtLeast(coin, 3), 0.125);
  EXPECT_DOUBLE_EQ(AtLeast(coin, 4), 0);
  // Cumulative 0.125, 0.5, 0.875, 1: the 2.5th percentile is 0, the 97.5th 3.
  EXPECT_EQ(Central95(coin).low, 0);
  EXPECT_EQ(Central95(coin).high, 3);
  // 100 tosses: P(X <= 39) = 0.0176, P(X <= 40) = 0.0284, P(X <= 59) = 0.9716, P(X <= 60) = 0.9824.
  const CountRange hundred = Central95(Binomial(100, 0.5));
  EXPECT_EQ(hundred.low, 40);
  EXPECT_EQ(hundred.high, 60);
  // A certain count is its own range.
  EXPECT_EQ(Central95(Binomial(5, 1)).low, 5);
  EXPECT_EQ(Central95(Binomial(5, 1)).high, 5);
  EXPECT_EQ(Central95(Binomial(5, 0)).high, 0);
}

TEST(BacktestStats, TrialPAtItsEdges) {
  struct Case {
    int atLeast, trials;
    double p;
  } const cases[] = {
      {0, 1000, 1 / 1001.0},  // no fair trial came near: the smallest p the trials can give
      {1000, 1000, 1},        // every fair trial did as well
      {5, 99, 0.06},
      {0, 0, 1},  // no trials: nothing to compare with
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TrialP(c.atLeast, c.trials), c.p) << c.atLeast << " of " << c.trials;
}

TEST(BacktestStats, HolmOnAKnownList) {
  // Sorted 0.005, 0.01, 0.03, 0.04 against 0.05/4, 0.05/3, 0.05/2, 0.05/1: the first two pass,
  // 0.03 > 0.025 stops the steps, so 0.04 fails though it is below 0.05.
  EXPECT_EQ(HolmRejected({0.01, 0.04, 0.03, 0.005}, 4, 0.05), (std::vector<bool>{true, false, false, true}));
  // Among 10 tests (6 of them not listed, p = 1): 0.005 = 0.05/10 passes, 0.01 > 0.05/9 does not.
  EXPECT_EQ(HolmRejected({0.01, 0.04, 0.03, 0.005}, 10, 0.05),
            (std::vector<bool>{false, false, false, true}));
  // Nothing below the first step: nothing passes.
  EXPECT_EQ(HolmRejected({0.02, 0.001}, 841, 0.05), (std::vector<bool>{false, false}));
  EXPECT_TRUE(HolmRejected({}, 841, 0.05).empty());
}

TEST(BacktestStats, PercentileByNearestRank) {
  std::vector<int> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  EXPECT_EQ(Percentile(hundred, 0.95), 95);
  EXPECT_EQ(Percentile(hundred, 1), 100);
  EXPECT_EQ(Percentile({5, 1, 3}, 0.95), 5);
  EXPECT_EQ(Percentile({1, 2, 3, 4}, 0.5), 2);
  EXPECT_EQ(Percentile({7}, 0.95), 7);
  EXPECT_EQ(Percentile({}, 0.95), 0);
}

}  // namespace
}  // namespace qv
