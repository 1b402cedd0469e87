#pragma once
#include <array>
#include <cstdint>

namespace qv {

// A method: a family letter 'A'..'J' and a look-back depth.
struct MethodNumber {
  char family = 0;
  uint8_t depth = 0;
  bool operator==(const MethodNumber&) const = default;
};

// The one shared list of predicted numbers: slots 1..40, 0 meaning empty.
struct PredictionList {
  static constexpr int kSlots = 40;
  std::array<int16_t, kSlots + 1> slot{};  // [0] unused
  int16_t& operator[](int i) { return slot[i]; }
  int16_t operator[](int i) const { return slot[i]; }
  void Clear() { slot.fill(0); }
};

// The program's one pseudo-random generator, seeded only by the quick-pick family: a 32-bit
// linear congruential generator.
struct QuickPickGenerator {
  uint32_t state = 0;

  void Step() { state = state * 134775813u + 1u; }
  // Steps, then returns a value in 0..n-1 (1 <= n <= 65535).
  int Draw(int n) {
    Step();
    return static_cast<int>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
  }
};

}  // namespace qv
