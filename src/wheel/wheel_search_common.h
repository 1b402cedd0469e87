#pragma once
// What the wheel searches share: bit sets over the numbers' positions, the subsets of a bit set,
// the seeded random numbers every search draws from, and how a run of a search ends.

#include <bit>
#include <cstdint>
#include <vector>

namespace qv::search {

inline uint32_t Bit(int position) {
  return uint32_t{1} << position;
}

// The count of members of a bit set, by halves, quarters and bytes: the compiler vectorizes
// it over the tickets, where std::popcount without a popcount instruction is a library call.
inline uint32_t Members(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return (x * 0x01010101u) >> 24;
}

// The subsets of r members of mask, each a bit set, into out (cleared first).
inline void SubsetsOfSize(uint32_t mask, int r, std::vector<uint32_t>& out) {
  out.clear();
  uint32_t members[32];
  int n = 0;
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) members[n++] = rest & (~rest + 1);
  if (r < 0 || r > n) return;
  // The chosen member indexes idx[0] < ... < idx[r-1], walked in lexicographic order.
  int idx[32];
  for (int i = 0; i < r; ++i) idx[i] = i;
  for (;;) {
    uint32_t chosen = 0;
    for (int i = 0; i < r; ++i) chosen |= members[idx[i]];
    out.push_back(chosen);
    int i = r - 1;
    while (i >= 0 && idx[i] == n - r + i) --i;
    if (i < 0) return;
    ++idx[i];
    for (int j = i + 1; j < r; ++j) idx[j] = idx[j - 1] + 1;
  }
}

inline uint64_t Binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  uint64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
  return c;
}

// xoshiro256**, seeded through splitmix64: the same sequence for a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) {
    for (uint64_t& word : s_) {
      seed += 0x9E3779B97F4A7C15u;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }
  uint64_t Next() {
    const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }
  // Uniform in 0..n-1.
  uint32_t Below(uint32_t n) {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  // A member of a non-empty bit set, uniformly.
  int MemberOf(uint32_t set) {
    uint32_t skip = Below(Members(set));
    while (skip-- > 0) set &= set - 1;
    return std::countr_zero(set);
  }

 private:
  uint64_t s_[4];
};

// How a run of a search ends: a cover found, the steps given used up, or stopped.
enum class Outcome { Covered, SliceOver, Stopped };

}  // namespace qv::search
