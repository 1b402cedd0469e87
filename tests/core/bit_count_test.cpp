// Both ways of counting bits against a count bit by bit: every 16-bit word, and words with
// bits set above it, each also as the upper half of a 64-bit word.
#include "core/bit_count.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

int BitByBit(uint32_t v) {
  int n = 0;
  for (; v != 0; v >>= 1) n += static_cast<int>(v & 1u);
  return n;
}

TEST(BitCount, PortableAndInstructionCountAlike) {
  std::mt19937 rng(7);
  const bool instruction = MachineCountsBits();
  for (uint32_t i = 0; i <= 0x1FFFFu; ++i) {
    const uint32_t v = i <= 0xFFFFu ? i : static_cast<uint32_t>(rng());
    ASSERT_EQ(PortableBitCount(v), BitByBit(v)) << v;
    if (instruction) {
      ASSERT_EQ(InstructionBitCount(v), BitByBit(v)) << v;
    }
    // A 64-bit word: this one above another.
    const uint64_t wide = (uint64_t{v} << 32) | rng();
    const int wideBits = BitByBit(static_cast<uint32_t>(wide)) + BitByBit(v);
    ASSERT_EQ(PortableBitCount(wide), wideBits) << wide;
    if (instruction) {
      ASSERT_EQ(InstructionBitCount(wide), wideBits) << wide;
    }
  }
  EXPECT_EQ(PortableBitCount(0xFFFFFFFFu), 32);
  static_assert(PortableBitCount(0x80000001u) == 2);
}

}  // namespace
}  // namespace qv
