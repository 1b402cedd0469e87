#include "methods/quick_pick.h"

#include <algorithm>
#include <array>

namespace qv {

uint32_t QuickPickSeed(int start) {
  const auto low16 = static_cast<uint16_t>(static_cast<uint32_t>(start) * 1000u);
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(low16)));
}

void QuickPick(const MethodCall& call, PredictionList& list, QuickPickGenerator& generator) {
  generator.state = QuickPickSeed(call.start);
  const int largest = call.largestNumber;
  // With K above M only M distinct numbers exist: draw them all and leave the rest empty. A draw
  // from 1..M needs M of at least 1 (Draw(n) takes n from 1), and K of 0 asks for no number, so
  // a file of dates alone (M 0, K 0) gets no slot at all.
  const int draws = std::min(call.amount, largest);
  std::array<bool, 256> taken{};
  for (int i = 1; i <= draws; ++i) {
    int v;
    do {
      v = generator.Draw(largest) + 1;
    } while (taken[v]);
    taken[v] = true;
    list[i] = static_cast<int16_t>(v);
  }
}

}  // namespace qv
