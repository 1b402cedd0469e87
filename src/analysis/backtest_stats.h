#pragma once
// The statistics of the back test, as pure functions: the exact chance of a pick's hits, the
// distribution of a sum of independent counts, p-values of trials, Holm's correction, the
// Westfall-Young max-T step-down over fair histories, and percentiles.
//
// A distribution of a count is a vector of probabilities, entry k the chance of the count k.

#include <vector>

namespace qv {

using CountDistribution = std::vector<double>;

// The hits of `picked` distinct numbers among `population` when `drawn` distinct numbers are
// drawn (a lotto): hypergeometric, entries 0..drawn.
CountDistribution Hypergeometric(int population, int picked, int drawn);
// The successes of `trials` independent tries of probability p: binomial, entries 0..trials.
// Computed by the ratio of neighbouring entries from the most likely count outwards, so that
// thousands of tries neither overflow nor lose the distribution.
CountDistribution Binomial(int trials, double p);
// The distribution of the sum of two independent counts.
CountDistribution SumOf(const CountDistribution& a, const CountDistribution& b);

double MeanOf(const CountDistribution& d);
// The chance of a count of at least k (1 for k <= 0, 0 beyond the last entry).
double AtLeast(const CountDistribution& d, int k);
// The chance of a count of at most k (0 for k < 0, 1 from the last entry on).
double AtMost(const CountDistribution& d, int k);
// The two-sided chance of a count as far out as k: twice the smaller tail, at most 1.
double TwoSidedP(const CountDistribution& d, int k);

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
// Holm's adjusted p-values of a family of tests, in the order given: the i-th smallest p (from
// 0) times (m - i), never below the one before it in that order, at most 1. A test is rejected
// at level alpha when its adjusted p is at most alpha.
std::vector<double> HolmAdjusted(const std::vector<double>& p);

// Westfall and Young's max-T step-down over fair histories. observed[j] is method j's score on
// the file, fair[r * m + j] its score in history r (m = observed.size(), `trials` histories).
// Each score is standardised by the method's own mean and spread across the file and the
// histories together (the file taken as one history more, so that it is standardised as each
// history is: a method that only the file rated does not stand out beyond measure); in the
// order of the file's standardised scores, highest first, a method's adjusted p is
// (b + 1) / (trials + 1), b the histories whose largest standardised score among the methods
// from it on reaches its own, kept from falling below the one before.
std::vector<double> MaxTAdjusted(const std::vector<int>& observed, const std::vector<int>& fair, int trials);

// What chance gives for the count of methods whose own p is below alpha: each history in turn
// set beside the others (the other histories and the file, as many as the file is set beside)
// as the file is, its count of rated methods (score above 0) whose p, (b + 1) / (trials + 1)
// with b the others at least as high, comes below alpha. observed and fair as for MaxTAdjusted;
// one count a history.
std::vector<int> ChanceBelowCounts(const std::vector<int>& observed, const std::vector<int>& fair, int trials,
                                   double alpha);

// The q-th percentile (0 < q <= 1) by the nearest rank: the least value that at least q of the
// values do not exceed. 0 for no values.
int Percentile(std::vector<int> values, double q);

}  // namespace qv
