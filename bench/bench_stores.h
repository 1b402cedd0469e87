#pragma once
// The store the benchmarks run on: 200 drawings of a six-number 1..49 game, numbers in order
// within a drawing as results files list them, from a fixed seed.

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "results/drawing_store.h"

namespace qv::bench {

inline DrawingStore SixOfFortyNine() {
  DrawingStore store;
  store.resultsFileName = "LOTTO.DAT";
  store.drawingCount = 200;
  store.picksPerDrawing = 6;
  store.largestNumber = 49;
  std::mt19937 rng(1993);
  std::vector<int> all(49);
  std::iota(all.begin(), all.end(), 1);
  for (int d = 1; d <= 200; ++d) {
    std::shuffle(all.begin(), all.end(), rng);
    std::sort(all.begin(), all.begin() + 6);
    for (int p = 1; p <= 6; ++p) store.numbers[p][d] = static_cast<uint8_t>(all[p - 1]);
    store.dates[d] = std::to_string(1 + (d - 1) % 12) + "/" + std::to_string(1 + (d - 1) % 28) + "/9" +
                     std::to_string(d % 10);
  }
  store.dates[201] = "NextTime";
  return store;
}

}  // namespace qv::bench
