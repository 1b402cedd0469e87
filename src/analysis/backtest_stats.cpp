#include "analysis/backtest_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
  const int n = std::max(trials, 0);
  CountDistribution d(static_cast<size_t>(n) + 1, 0.0);
  p = std::clamp(p, 0.0, 1.0);
  if (p == 0 || p == 1) {
    d[p == 0 ? 0 : static_cast<size_t>(n)] = 1;
    return d;
  }
  // From the most likely count outwards: entry k + 1 is entry k times (n - k) p / ((k + 1) q).
  // The entries far out fall below the smallest double and stay 0; the sum puts them in scale.
  const int mode = std::clamp(static_cast<int>(std::floor((n + 1) * p)), 0, n);
  const double odds = p / (1 - p);
  d[static_cast<size_t>(mode)] = 1;
  for (int k = mode; k < n; ++k)
    d[static_cast<size_t>(k) + 1] = d[static_cast<size_t>(k)] * (n - k) / (k + 1.0) * odds;
  for (int k = mode; k > 0; --k)
    d[static_cast<size_t>(k) - 1] = d[static_cast<size_t>(k)] * k / ((n - k + 1.0) * odds);
  const double sum = std::accumulate(d.begin(), d.end(), 0.0);
  for (double& v : d) v /= sum;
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

double AtMost(const CountDistribution& d, int k) {
  if (k < 0) return 0;
  double tail = 0;
  for (size_t i = 0; i <= static_cast<size_t>(k) && i < d.size(); ++i) tail += d[i];
  return std::min(tail, 1.0);
}

double TwoSidedP(const CountDistribution& d, int k) {
  return std::min(1.0, 2 * std::min(AtMost(d, k), AtLeast(d, k)));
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

std::vector<double> HolmAdjusted(const std::vector<double>& p) {
  const size_t m = p.size();
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(m, 1.0);
  double floor = 0;
  for (size_t i = 0; i < m; ++i) {
    floor = std::max(floor, std::min(1.0, static_cast<double>(m - i) * p[order[i]]));
    adjusted[order[i]] = floor;
  }
  return adjusted;
}

std::vector<double> MaxTAdjusted(const std::vector<int>& observed, const std::vector<int>& fair, int trials) {
  const size_t m = observed.size();
  const size_t r = static_cast<size_t>(std::max(trials, 0));
  // Mean and spread over the file and the histories together, so that the file is standardised
  // exactly as each history is and stands among them on equal terms. The sums are whole numbers,
  // and a score's standing (n s - S1) / sqrt(n (n S2 - S1^2) / (n - 1)) is computed from them the
  // same way everywhere: equal standings are equal to the last bit, whatever the method.
  const int64_t n = static_cast<int64_t>(r) + 1;
  std::vector<int64_t> sum(m, 0), squares(m, 0);
  auto add = [&](size_t j, int score) {
    sum[j] += score;
    squares[j] += static_cast<int64_t>(score) * score;
  };
  for (size_t j = 0; j < m; ++j) add(j, observed[j]);
  for (size_t t = 0; t < r; ++t)
    for (size_t j = 0; j < m; ++j) add(j, fair[t * m + j]);
  std::vector<double> scale(m, 0.0);  // 0: the method scores the same everywhere
  for (size_t j = 0; j < m && n > 1; ++j) {
    const int64_t spread = n * squares[j] - sum[j] * sum[j];
    if (spread > 0)
      scale[j] =
          std::sqrt(static_cast<double>(n - 1) / (static_cast<double>(n) * static_cast<double>(spread)));
  }
  constexpr double kLowest = -std::numeric_limits<double>::infinity();
  auto standardised = [&](size_t j, int score) { return static_cast<double>(n * score - sum[j]) * scale[j]; };
  std::vector<double> z(m);
  for (size_t j = 0; j < m; ++j) z[j] = standardised(j, observed[j]);
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return z[a] > z[b]; });
  std::vector<int> reached(m, 0);
  for (size_t t = 0; t < r; ++t) {
    double most = kLowest;
    for (size_t i = m; i-- > 0;) {
      most = std::max(most, standardised(order[i], fair[t * m + order[i]]));
      reached[i] += most >= z[order[i]];
    }
  }
  std::vector<double> adjusted(m, 1.0);
  double floor = 0;
  for (size_t i = 0; i < m; ++i) {
    floor = std::max(floor, TrialP(reached[i], trials));
    adjusted[order[i]] = floor;
  }
  return adjusted;
}

std::vector<int> ChanceBelowCounts(const std::vector<int>& observed, const std::vector<int>& fair, int trials,
                                   double alpha) {
  const size_t m = observed.size();
  const size_t r = static_cast<size_t>(std::max(trials, 0));
  std::vector<int> counts(r, 0);
  std::vector<int> column(r), sorted(r + 1);
  for (size_t j = 0; j < m; ++j) {
    for (size_t t = 0; t < r; ++t) column[t] = fair[t * m + j];
    std::copy(column.begin(), column.end(), sorted.begin());
    sorted[r] = observed[j];
    std::sort(sorted.begin(), sorted.end());
    for (size_t t = 0; t < r; ++t) {
      if (column[t] <= 0) continue;
      // The others at least as high plus one, over the others plus one: the scores at least as
      // high among all, this history's own among them, over all.
      const auto asHigh = sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), column[t]);
      counts[t] += static_cast<double>(asHigh) / static_cast<double>(r + 1) < alpha;
    }
  }
  return counts;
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
