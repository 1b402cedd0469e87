// The back test's statistics against hand-worked values and brute force.

#include "analysis/backtest_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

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

// A number's count over many positions (6 of 1..49 with repeats over 171 drawings is 1026
// tries): the distribution stays whole where binomial coefficients leave the doubles.
TEST(BacktestStats, BinomialOfManyTriesStaysADistribution) {
  for (const int n : {1020, 1026, 2000, 4000})
    for (const double p : {1 / 49.0, 1 / 10.0, 1 / 80.0, 0.5}) {
      SCOPED_TRACE(std::to_string(n) + " tries of " + std::to_string(p));
      const CountDistribution d = Binomial(n, p);
      for (const double v : d) ASSERT_TRUE(std::isfinite(v));
      EXPECT_NEAR(std::accumulate(d.begin(), d.end(), 0.0), 1, 1e-12);
      EXPECT_NEAR(MeanOf(d), n * p, 1e-9 * n);
      // One entry near the middle against its value from log-gamma.
      const int k = static_cast<int>(n * p) + 2;
      const double exact = std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                                    k * std::log(p) + (n - k) * std::log1p(-p));
      EXPECT_NEAR(d[static_cast<size_t>(k)] / exact, 1, 1e-9);
      const CountRange range = Central95(d);
      EXPECT_LT(range.low, n * p);
      EXPECT_GT(range.high, n * p);
    }
}

TEST(BacktestStats, TwoSidedTails) {
  const CountDistribution coin = Binomial(3, 0.5);
  EXPECT_DOUBLE_EQ(AtMost(coin, 0), 0.125);
  EXPECT_DOUBLE_EQ(AtMost(coin, -1), 0);
  EXPECT_DOUBLE_EQ(AtMost(coin, 7), 1);
  EXPECT_DOUBLE_EQ(TwoSidedP(coin, 0), 0.25);
  EXPECT_DOUBLE_EQ(TwoSidedP(coin, 3), 0.25);
  EXPECT_DOUBLE_EQ(TwoSidedP(coin, 1), 1);  // twice 0.5, at most 1
  // A number never drawn in 150 drawings of 6 of 49: (43/49)^150 one way, doubled.
  EXPECT_NEAR(TwoSidedP(Binomial(150, 6 / 49.0), 0) / (2 * std::pow(43 / 49.0, 150)), 1, 1e-9);
}

TEST(BacktestStats, HolmAdjustedOnKnownLists) {
  struct Case {
    std::vector<double> p, adjusted;
  } const cases[] = {
      // Sorted 0.005, 0.01, 0.03, 0.04 times 4, 3, 2, 1: 0.02, 0.03, 0.06, then 0.04 kept at 0.06.
      {{0.01, 0.04, 0.03, 0.005}, {0.03, 0.06, 0.06, 0.02}},
      // Three figures each at 0.04: none survives the family, every one at 0.12.
      {{0.04, 0.04, 0.04}, {0.12, 0.12, 0.12}},
      {{0.5, 0.9}, {1, 1}},
      {{0.02}, {0.02}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = HolmAdjusted(c.p);
    ASSERT_EQ(got.size(), c.adjusted.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.adjusted[i], 1e-12) << i;
  }
}

TEST(BacktestStats, MaxTOnAHandWorkedTable) {
  // Four histories, three methods, the file counted with them for mean and spread. Method 0
  // scores 0, 2, 4, 6 and 6 on the file (mean 3.6, spread sqrt(6.8): the file at 0.92, the
  // histories at -1.38, -0.61, 0.15, 0.92); method 1 always 10 (0 everywhere); method 2 never
  // scores in a history and 3 on the file (the file at 1.79, every history at -0.45).
  const std::vector<int> fair = {0, 10, 0, 2, 10, 0, 4, 10, 0, 6, 10, 0};
  const std::vector<double> p = MaxTAdjusted({6, 10, 3}, fair, 4);
  // Method 2 first: of the histories' maxima (0, 0, 0.15, 0.92) none reaches 1.79, 1 / 5.
  // Method 0 next: one reaches 0.92, 2 / 5. Method 1 last: every history, 5 / 5.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[2], 0.2);
  EXPECT_DOUBLE_EQ(p[0], 0.4);
  EXPECT_DOUBLE_EQ(p[1], 1);
}

// Files made as every history is, of fifty tied methods (a shared part and one of their own),
// and then with fifty more that score once in 256 histories (as deep methods of a short file
// do, where a file's lone hit must not stand out beyond what a history's lone hit does): at
// most 5 in 100 files get a survivor at 0.05. Among the tied ones alone a method pushed up on
// the file survives.
TEST(BacktestStats, MaxTHoldsTheFamilyAtFivePercent) {
  constexpr int kTied = 50, kTrials = 199, kFiles = 400;
  for (const int methods : {kTied, 2 * kTied}) {
    SCOPED_TRACE(std::to_string(methods) + " methods");
    uint64_t state = 2027;
    auto next = [&] {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<int>(state >> 59);  // 0..31
    };
    auto history = [&](int* scores) {
      const int shared = next();
      for (int j = 0; j < kTied; ++j) scores[j] = shared + next() / (1 + j % 4);
      for (int j = kTied; j < methods; ++j) scores[j] = next() == 0 && next() < 4 ? 5 : 0;
    };
    int withSurvivor = 0, found = 0;
    for (int f = 0; f < kFiles; ++f) {
      std::vector<int> observed(static_cast<size_t>(methods)), fair(static_cast<size_t>(kTrials * methods));
      history(observed.data());
      for (int t = 0; t < kTrials; ++t) history(&fair[static_cast<size_t>(t * methods)]);
      const std::vector<double> p = MaxTAdjusted(observed, fair, kTrials);
      withSurvivor += std::any_of(p.begin(), p.end(), [](double v) { return v <= 0.05; });
      observed[7] += 40;
      found += MaxTAdjusted(observed, fair, kTrials)[7] <= 0.05;
    }
    EXPECT_LE(withSurvivor, 0.05 * kFiles + 3 * std::sqrt(kFiles * 0.05 * 0.95));
    if (methods == kTied) {
      EXPECT_GE(withSurvivor, 1);       // and not so strict that nothing ever passes
      EXPECT_GE(found, 0.95 * kFiles);  // the push is found nearly always
    }
  }
}

TEST(BacktestStats, ChanceBelowCountsSetEachHistoryBesideTheOthers) {
  // 20 histories and the file, two methods. Method 0: history 0 alone scores 5, the rest and
  // the file 1: history 0 has none of its 20 others as high, p = 1 / 21 < 0.05; the tied ones
  // do not. Method 1 is rated (above 0) only in history 3, and on the file.
  constexpr int kTrials = 20;
  std::vector<int> fair(2 * kTrials, 0);
  for (int t = 0; t < kTrials; ++t) fair[static_cast<size_t>(2 * t)] = t == 0 ? 5 : 1;
  fair[2 * 3 + 1] = 4;
  std::vector<int> expected(kTrials, 0);
  expected[0] = 1;
  expected[3] = 1;
  EXPECT_EQ(ChanceBelowCounts({1, 0}, fair, kTrials, 0.05), expected);
  // The file is one of the others: when it scores as high, history 3 has p = 2 / 21.
  expected[3] = 0;
  EXPECT_EQ(ChanceBelowCounts({1, 4}, fair, kTrials, 0.05), expected);
  // With 19 histories the lone best has p = 1 / 20, not below 0.05.
  fair.resize(2 * 19);
  EXPECT_EQ(ChanceBelowCounts({1, 0}, fair, 19, 0.05), std::vector<int>(19, 0));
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
