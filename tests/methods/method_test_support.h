#pragma once
// Small stores and a runner for the method tests.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "methods/methods.h"

namespace qv::testing {

// A store of `count` drawings with `picks` numbers each, numbers 1..largest; every drawing
// starts as 1, 2, ..., picks (wrapped at largest) and the target slot is dated "NextTime".
inline DrawingStore MakeStore(int picks, int largest, int count) {
  picks = std::clamp(picks, 0, kMaxPositions);
  count = std::clamp(count, 0, kMaxDrawings);
  largest = std::max(largest, 1);
  DrawingStore store;
  store.resultsFileName = "TEST.DAT";
  store.picksPerDrawing = static_cast<uint8_t>(picks);
  store.largestNumber = static_cast<uint8_t>(largest);
  store.drawingCount = static_cast<int16_t>(count);
  for (int d = 1; d <= count; ++d) {
    for (int p = 1; p <= picks; ++p) store.numbers[p][d] = static_cast<uint8_t>((p - 1) % largest + 1);
  }
  store.dates[count + 1] = "NextTime";
  return store;
}

inline void SetDrawing(DrawingStore& store, int d, std::initializer_list<int> numbers) {
  int p = 1;
  for (int v : numbers) store.numbers[p++][d] = static_cast<uint8_t>(v);
}

// Slots 1..40 with the trailing empty slots cut off.
inline std::vector<int> Slots(const PredictionList& list) {
  std::vector<int> slots(list.slot.begin() + 1, list.slot.end());
  while (!slots.empty() && slots.back() == 0) slots.pop_back();
  return slots;
}

struct MethodResult {
  std::vector<int> slots;
  bool lastDepth;
};

inline MethodResult Run(const DrawingStore& store, int amount, char family, int depth, int target) {
  PredictionList list;
  list.slot.fill(77);  // RunMethod must empty what an earlier method left
  QuickPickGenerator generator;
  const bool lastDepth = RunMethod(store, amount, list, generator, family, depth, target);
  return {Slots(list), lastDepth};
}

inline std::vector<int> Predict(const DrawingStore& store, int amount, char family, int depth, int target) {
  return Run(store, amount, family, depth, target).slots;
}

}  // namespace qv::testing

#include <numeric>
#include <random>

namespace qv::testing {

// A lottery of `count` drawings, each `picks` distinct numbers from 1..largest.
inline DrawingStore LottoStore(int picks, int largest, int count, uint32_t seed) {
  DrawingStore store = MakeStore(picks, largest, count);
  std::mt19937 rng(seed);
  std::vector<int> all(largest);
  std::iota(all.begin(), all.end(), 1);
  for (int d = 1; d <= count; ++d) {
    std::shuffle(all.begin(), all.end(), rng);
    for (int p = 1; p <= picks; ++p) store.numbers[p][d] = static_cast<uint8_t>(all[p - 1]);
  }
  return store;
}

}  // namespace qv::testing
