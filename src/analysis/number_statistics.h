#pragma once
// Plain statistics of the numbers of a results file: how often each number of the game was
// drawn, beside what chance gives, and how many drawings ago it was last drawn.

#include <vector>

#include "results/drawing_store.h"

namespace qv {

struct NumberStatistic {
  int number = 0;
  int drawn = 0;           // times drawn in drawings 1..drawingCount (each position counts)
  double expected = 0;     // the chance expectation of that count in a fair game
  int low95 = 0;           // the central 95 % range of the count in a fair game:
  int high95 = 0;          // below low95 and above high95 at most 2.5 % each
  int sinceLast = 0;       // drawings since it was last drawn (0: drawn in the last drawing)
  bool everDrawn = false;  // false: never drawn, and sinceLast is the count of drawings
  bool operator==(const NumberStatistic&) const = default;
};

// The numbers 1..largest of a game of store.picksPerDrawing numbers a drawing, with the
// store's rule of repeats: without repeats a number is in a fair drawing with probability
// P / N, so its count over D drawings is binomial (D, P / N); with repeats every position is
// any number alike, and the count is binomial (D x P, 1 / N).
std::vector<NumberStatistic> NumberStatistics(const DrawingStore& store, int largest);

// The smallest k with P(X <= k) >= q for X binomial (n, p); 0 <= q <= 1.
int BinomialQuantile(int n, double p, double q);

}  // namespace qv
