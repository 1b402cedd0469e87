/*
 * Makes drawings by chance alone and fills a DrawingStore with them. A TrialRandom mixes seed and
 * trial number into its own state, and MakeFairHistory takes every number from its Below, so the
 * same seed, trial and game give the same history again. The store's counts and summary values are
 * set after the drawings are in.
 */
#include "analysis/fair_history.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "results/results_format.h"

namespace qv {

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The game's numbers as stored: 1..N, and 99 for the 0.
uint8_t Stored(const GameModel& game, int outcome) {
  if (game.zero) return static_cast<uint8_t>(outcome == 0 ? GameModel::kStoredZero : outcome);
  return static_cast<uint8_t>(outcome + 1);
}

}  // namespace

// The seed is mixed before the trial number is added, and the sum mixed again, so neighbouring
// trials start from unrelated states.
TrialRandom::TrialRandom(uint64_t seed, uint64_t trial) : state_(Mix(Mix(seed) + trial * kGolden)) {}

uint64_t TrialRandom::Next() {
  state_ += kGolden;
  return Mix(state_);
}

int TrialRandom::Below(int n) {
  // Lemire's multiply and reject: the few values that would favour some results are drawn again.
  const uint64_t range = static_cast<uint64_t>(n);
  unsigned __int128 m = static_cast<unsigned __int128>(Next()) * range;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < range) {
    // This is 2^64 mod n, the number of low parts to refuse: 6 for n = 10. It is below n, so the
    // test above spares most calls the division.
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(Next()) * range;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<int>(m >> 64);
}

void MakeFairHistory(const GameModel& game, int drawings, TrialRandom& random, DrawingStore& store) {
  const int picks = std::clamp(game.picks, 0, kMaxPositions);
  const int outcomes = game.Outcomes();
  drawings = std::clamp(drawings, 0, kMaxDrawings);
  std::array<int, 100> pool{};
  std::array<uint8_t, kMaxPositions> drawing{};
  int largest = 0;
  for (int d = 1; d <= drawings; ++d) {
    if (game.repeats) {
      for (int p = 0; p < picks; ++p) drawing[static_cast<size_t>(p)] = Stored(game, random.Below(outcomes));
    } else {
      // The first P places of a shuffle, made afresh for every drawing.
      std::iota(pool.begin(), pool.begin() + outcomes, 0);
      for (int p = 0; p < picks; ++p) {
        // Picks from the places not yet taken, p..outcomes-1, so no number comes twice.
        const int j = p + random.Below(outcomes - p);
        std::swap(pool[static_cast<size_t>(p)], pool[static_cast<size_t>(j)]);
        drawing[static_cast<size_t>(p)] = Stored(game, pool[static_cast<size_t>(p)]);
      }
    }
    // Ordered by Drawn, because a stored 0 is kStoredZero and would sort by that value.
    if (game.sorted)
      std::sort(drawing.begin(), drawing.begin() + picks,
                [&](uint8_t a, uint8_t b) { return game.Drawn(a) < game.Drawn(b); });
    for (int p = 1; p <= picks; ++p) {
      const uint8_t v = drawing[static_cast<size_t>(p - 1)];
      store.numbers[static_cast<size_t>(p)][static_cast<size_t>(d)] = v;
      largest = std::max(largest, game.Drawn(v));
    }
  }
  store.drawingCount = static_cast<int16_t>(drawings);
  store.picksPerDrawing = static_cast<uint8_t>(picks);
  store.largestNumber = static_cast<uint8_t>(largest);
  // Needs the numbers, the count and the picks in the store first.
  store.repeatsInDrawings = RepeatsInDrawings(store);
  store.dates[static_cast<size_t>(drawings) + 1] = "NextTime";
}

}  // namespace qv
