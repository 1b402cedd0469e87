#pragma once
// Counting the set bits of a word: with the machine's popcount instruction where the processor
// has one, and a portable count for every other machine. The program is built for the baseline
// of its architecture (so that one binary, and the Debian package, runs everywhere); a caller
// that counts in a hot loop asks MachineCountsBits() once and takes the instruction's form then.

#include <cstdint>

namespace qv {

// The count in a few shifts and masks, on any machine.
constexpr int PortableBitCount(uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((v * 0x01010101u) >> 24);
}
constexpr int PortableBitCount(uint64_t v) {
  return PortableBitCount(static_cast<uint32_t>(v)) + PortableBitCount(static_cast<uint32_t>(v >> 32));
}

#if defined(__x86_64__) || defined(__i386__)
// The popcount instruction; only to be called where MachineCountsBits() is true.
__attribute__((target("popcnt"))) inline int InstructionBitCount(uint32_t v) {
  return __builtin_popcount(v);
}
__attribute__((target("popcnt"))) inline int InstructionBitCount(uint64_t v) {
  return __builtin_popcountll(v);
}
#else
// Elsewhere the compiler's own count is the machine's best.
inline int InstructionBitCount(uint32_t v) {
  return __builtin_popcount(v);
}
inline int InstructionBitCount(uint64_t v) {
  return __builtin_popcountll(v);
}
#endif

// True when this processor has the popcount instruction (always outside x86).
bool MachineCountsBits();

}  // namespace qv
