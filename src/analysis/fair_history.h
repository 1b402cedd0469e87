#pragma once
// Fair histories of a game: drawings made by chance alone, as many as the results file holds,
// put into a store as a load would leave them. Each history has a generator of its own, seeded
// from the run's seed and the trial number, so every history can be made again alone.

#include <cstdint>

#include "analysis/backtest.h"
#include "results/drawing_store.h"

namespace qv {

// SplitMix64: small, fast, and the same on every machine and library.
class TrialRandom {
 public:
  TrialRandom(uint64_t seed, uint64_t trial);
  uint64_t Next();
  // A value of 0..n-1, every one equally likely (n >= 1).
  int Below(int n);

 private:
  uint64_t state_;
};

// Drawings 1..drawings of the store made anew for the game: P numbers a drawing, each position
// one of the game's numbers; without repeats within a drawing unless the game repeats; in
// rising order when the file's drawings are. The largest number and the repeats are then those
// a load finds in them; the dates stay as they are, the target slot after them is "NextTime".
void MakeFairHistory(const GameModel& game, int drawings, TrialRandom& random, DrawingStore& store);

}  // namespace qv
