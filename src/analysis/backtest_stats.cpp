/*
 * Builds probability vectors and tests that put a figure beside pure chance. Hypergeometric and
 * Binomial give the vector of one count, SumOf joins vectors of independent counts, and MeanOf,
 * AtLeast and Central95 read figures off the result. TrialP, HolmRejected and Percentile work on
 * plain counts, p-values and values instead. No state is shared, so the calls need no order beyond
 * building a vector before reading it.
 */
#include "analysis/backtest_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qv {

namespace {

// The sums of probabilities carry rounding errors of this order; a cumulative chance that
// misses a bound by less still reaches it.
constexpr double kRoundingSlack = 1e-12;

// The binomial coefficient n over k in double precision (exact up to 2^53, and to 15 digits
// beyond, which the lottery sizes here never leave).
double Choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  k = std::min(k, n - k);
  double c = 1;
  // Multiplying before dividing keeps each step a whole number. 5 over 2 runs 1 * 4 / 1 = 4, then
  // 4 * 5 / 2 = 10.
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

}  // namespace

CountDistribution Hypergeometric(int population, int picked, int drawn) {
  CountDistribution d(static_cast<size_t>(std::max(drawn, 0)) + 1, 0.0);
  // An impossible drawing yields zeros, and the division by Choose(population, drawn) is never
  // reached with 0.
  if (population <= 0 || drawn > population) return d;
  picked = std::clamp(picked, 0, population);
  const double all = Choose(population, drawn);
  for (int k = 0; k <= drawn; ++k)
    d[static_cast<size_t>(k)] = Choose(picked, k) * Choose(population - picked, drawn - k) / all;
  return d;
}

CountDistribution Binomial(int trials, double p) {
  CountDistribution d(static_cast<size_t>(std::max(trials, 0)) + 1, 0.0);
  p = std::clamp(p, 0.0, 1.0);
  for (int k = 0; k <= trials; ++k)
    d[static_cast<size_t>(k)] = Choose(trials, k) * std::pow(p, k) * std::pow(1 - p, trials - k);
  return d;
}

CountDistribution SumOf(const CountDistribution& a, const CountDistribution& b) {
  // An empty vector is neutral, so a running sum may start from one.
  if (a.empty()) return b;
  if (b.empty()) return a;
  CountDistribution sum(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0) continue;
    for (size_t j = 0; j < b.size(); ++j) sum[i + j] += a[i] * b[j];
  }
  return sum;
}

double MeanOf(const CountDistribution& d) {
  double mean = 0;
  for (size_t k = 0; k < d.size(); ++k) mean += static_cast<double>(k) * d[k];
  return mean;
}

double AtLeast(const CountDistribution& d, int k) {
  if (k <= 0) return 1;
  double tail = 0;
  for (size_t i = static_cast<size_t>(k); i < d.size(); ++i) tail += d[i];
  return std::min(tail, 1.0);
}

CountRange Central95(const CountDistribution& d) {
  CountRange range;
  if (d.empty()) return range;
  double cumulative = 0;
  bool lowFound = false;
  // Stands when the cumulative chance never reaches 97.5 %, as with a vector of zeros.
  range.high = static_cast<int>(d.size()) - 1;
  for (size_t k = 0; k < d.size(); ++k) {
    cumulative += d[k];
    if (!lowFound && cumulative >= 0.025 - kRoundingSlack) {
      range.low = static_cast<int>(k);
      lowFound = true;
    }
    if (cumulative >= 0.975 - kRoundingSlack) {
      range.high = static_cast<int>(k);
      break;
    }
  }
  return range;
}

double TrialP(int atLeastAsHigh, int trials) {
  return (std::clamp(atLeastAsHigh, 0, std::max(trials, 0)) + 1.0) / (std::max(trials, 0) + 1.0);
}

std::vector<bool> HolmRejected(const std::vector<double>& p, int tested, double alpha) {
  std::vector<bool> rejected(p.size(), false);
  const int m = std::max(tested, static_cast<int>(p.size()));
  std::vector<size_t> order(p.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
  for (size_t i = 0; i < order.size(); ++i) {
    // The first failure ends the walk. With p = 0.01, 0.04, 0.03, m = 3 and alpha = 0.05, 0.01
    // passes 0.0167, 0.03 fails 0.025, and 0.04 stays unrejected too.
    if (p[order[i]] > alpha / static_cast<double>(m - static_cast<int>(i))) break;
    rejected[order[i]] = true;
  }
  return rejected;
}

int Percentile(std::vector<int> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  // The slack stops a product a hair above a whole number from moving up a rank.
  size_t rank = static_cast<size_t>(std::ceil(q * n - kRoundingSlack));
  rank = std::clamp<size_t>(rank, 1, values.size());
  return values[rank - 1];
}

}  // namespace qv
