#pragma once
// The statistics of the back test, as pure functions: the exact chance of a pick's hits, the
// distribution of a sum of independent counts, p-values of trials, Holm's correction and
// percentiles.
//
// A distribution of a count is a vector of probabilities, entry k the chance of the count k.

#include <vector>

namespace qv {

using CountDistribution = std::vector<double>;

// The hits of `picked` distinct numbers among `population` when `drawn` distinct numbers are
// drawn (a lotto): hypergeometric, entries 0..drawn.
CountDistribution Hypergeometric(int population, int picked, int drawn);
// The successes of `trials` independent tries of probability p: binomial, entries 0..trials.
CountDistribution Binomial(int trials, double p);
// The distribution of the sum of two independent counts.
CountDistribution SumOf(const CountDistribution& a, const CountDistribution& b);

double MeanOf(const CountDistribution& d);
// The chance of a count of at least k (1 for k <= 0, 0 beyond the last entry).
double AtLeast(const CountDistribution& d, int k);

// The central 95 % of a count: low the 2.5th percentile (the least count whose cumulative
// chance reaches 2.5 %), high the 97.5th.
struct CountRange {
  int low = 0;
  int high = 0;
};
CountRange Central95(const CountDistribution& d);

// The p-value of a figure that `atLeastAsHigh` of `trials` fair trials reached or beat:
// (atLeastAsHigh + 1) / (trials + 1), never 0.
double TrialP(int atLeastAsHigh, int trials);

// Holm's step-down correction at level alpha for `tested` hypotheses, of which `p` lists some
// (the others count as p = 1): for each entry of p, whether it is rejected.
std::vector<bool> HolmRejected(const std::vector<double>& p, int tested, double alpha);

// The q-th percentile (0 < q <= 1) by the nearest rank: the least value that at least q of the
// values do not exceed. 0 for no values.
int Percentile(std::vector<int> values, double q);

}  // namespace qv
