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
  // With K above M only M distinct numbers exist: draw them all and leave the rest empty.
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
