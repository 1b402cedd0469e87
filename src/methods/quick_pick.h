#pragma once
// Quick-pick method (family J): distinct random numbers from 1..M, the generator seeded from the
// window start, so the same method and target always give the same numbers.

#include "methods/method_window.h"

namespace qv {

// The starting state for window start o: (1000 * o) mod 65536 as a signed 16-bit value, widened with its
// sign to 32 bits.
uint32_t QuickPickSeed(int start);

// Family J: K distinct numbers while 1..M has numbers left; the other slots stay empty.
void QuickPick(const MethodCall& call, PredictionList& list, QuickPickGenerator& generator);

}  // namespace qv
