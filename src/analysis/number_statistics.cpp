/*
 * Counts each number's appearances in the stored drawings and sets the binomial expectation and 95
 * % range beside them. One pass over the drawings fills the counts and the last drawing of each
 * number, and a second pass over the results adds the figures of chance, which are alike for every
 * number.
 */
#include "analysis/number_statistics.h"

#include <algorithm>
#include <cmath>

namespace qv {

int BinomialQuantile(int n, double p, double q) {
  if (n <= 0 || p <= 0) return 0;
  if (p >= 1) return n;
  // The probabilities from log-gamma, summed from 0 up: exact enough for the counts of a file
  // of at most 200 drawings of 10 numbers.
  const double logP = std::log(p), logQ = std::log1p(-p);
  double cumulative = 0;
  for (int k = 0; k < n; ++k) {
    cumulative += std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * logP +
                           (n - k) * logQ);
    // The tiny slack keeps rounding in the sum from moving the answer one up when it should equal
    // q: n = 1, p = 0.5, q = 0.5 gives 0.
    if (cumulative >= q * (1 - 1e-12)) return k;
  }
  return n;
}

std::vector<NumberStatistic> NumberStatistics(const DrawingStore& store, int largest) {
  const int drawings = std::clamp<int>(store.drawingCount, 0, kMaxDrawings);
  const int picks = std::clamp<int>(store.picksPerDrawing, 0, kMaxPositions);
  std::vector<NumberStatistic> numbers;
  if (largest < 1) return numbers;
  numbers.resize(static_cast<size_t>(largest));
  for (int v = 1; v <= largest; ++v) numbers[static_cast<size_t>(v - 1)].number = v;
  std::vector<int> lastDrawn(static_cast<size_t>(largest) + 1, 0);
  for (int d = 1; d <= drawings; ++d)
    for (int p = 1; p <= picks; ++p) {
      const int v = store.Number(p, d);
      // Values outside 1..largest would index past the tables.
      if (v < 1 || v > largest) continue;
      ++numbers[static_cast<size_t>(v - 1)].drawn;
      lastDrawn[static_cast<size_t>(v)] = d;
    }
  const bool repeats = store.repeatsInDrawings;
  // Example without repeats: 100 drawings of 6 from 49 give 100 trials at 6/49, so 12.24 expected.
  const int trials = repeats ? drawings * picks : drawings;
  const double chance = repeats ? 1.0 / largest : std::min(1.0, static_cast<double>(picks) / largest);
  const int low = BinomialQuantile(trials, chance, 0.025);
  const int high = BinomialQuantile(trials, chance, 0.975);
  for (NumberStatistic& n : numbers) {
    n.expected = trials * chance;
    n.low95 = low;
    n.high95 = high;
    const int last = lastDrawn[static_cast<size_t>(n.number)];
    n.everDrawn = last > 0;
    n.sinceLast = drawings - last;
  }
  return numbers;
}

}  // namespace qv
