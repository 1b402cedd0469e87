/*
 * Brings typed option values within what the game's picks and largest number allow, finds the
 * drawing a typed date means, and averages the random-pick scores. The functions keep no state and
 * work only from their arguments.
 */
#include "analysis/analysis_state.h"

#include <cmath>

namespace qv {

namespace {
constexpr int kMaxAmountOfNumbers = 30;
constexpr int kAmountPerPick = 5;
}  // namespace

int AmountOfNumbersInRange(int typed, int picks, int largestNumber) {
  int amount = typed;
  // Later limits win over earlier ones. With 7 picks, a typed 40 becomes 35, then 30.
  if (amount < picks) amount = picks;
  if (amount > kAmountPerPick * picks) amount = kAmountPerPick * picks;
  if (amount > kMaxAmountOfNumbers) amount = kMaxAmountOfNumbers;
  if (amount > largestNumber) amount = largestNumber;
  return amount;
}

int MinimumHitsForPicks(int hits, int picks) {
  // The first raise can feed the second: with 7 picks, 1 becomes 2 and then 3.
  if (hits == 1 && picks > 4) hits = 2;
  if (hits == 2 && picks > 6) hits = 3;
  return hits;
}

int MinimumHitsInRange(int typed, int old, int picks) {
  int hits = MinimumHitsForPicks(typed == 0 ? old : typed, picks);
  if (hits > picks) hits = picks;
  return hits;
}

int PredictTargetFromText(std::string_view text, const DrawingStore& store, int old) {
  int target = old;
  if (text.empty() || text[0] == 'N') target = store.drawingCount + 1;
  // The scan keeps overwriting, so the last matching date wins.
  if (!text.empty())
    for (int d = 1; d <= store.drawingCount; ++d)
      if (store.dates[static_cast<size_t>(d)].starts_with(text)) target = d;
  return target;
}

int AverageRandomScore(const AnalysisTables& tables) {
  // A run records family J from depth 2 on, so the divisor is at least 1.
  const int divisor = tables.quickPickLastDepth > 1 ? tables.quickPickLastDepth - 1 : 1;
  const double average = static_cast<double>(tables.quickPickScoreSum) / divisor;
  return static_cast<int>(std::nearbyint(average));  // the default rounding: halves to even
}

}  // namespace qv
