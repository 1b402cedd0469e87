#pragma once
// The built-in seed tables of the wheel engine: for a few exact (numbers, picks, guarantee)
// triples, tickets known to cover much of the wheel, given as positions into the wheeled
// numbers (1 = the first wheeled number).

#include <array>
#include <cstdint>
#include <span>

namespace qv {

inline constexpr int kWheelSeedTables = 7;

// The triple a seed table serves and how many of its first rows it uses there.
struct WheelSeedUse {
  uint8_t numberCount;
  uint8_t picks;
  uint8_t guarantee;
  uint8_t table;
  uint8_t rowsUsed;
};

inline constexpr std::array<WheelSeedUse, 13> kWheelSeedUses = {{
    {12, 6, 4, 1, 7},
    {10, 6, 5, 2, 16},
    {11, 6, 5, 6, 20},
    {12, 6, 5, 3, 38},
    {14, 6, 5, 3, 38},
    {15, 6, 4, 5, 22},
    {16, 6, 4, 4, 19},
    {17, 6, 4, 4, 28},
    {18, 6, 4, 4, 39},
    {15, 5, 3, 7, 8},
    {16, 5, 3, 7, 13},
    {17, 5, 3, 7, 20},
    {18, 5, 3, 7, 20},
}};

// Which seed table a triple uses, or nullptr when the triple has no seed table.
const WheelSeedUse* FindWheelSeed(int numberCount, int picks, int guarantee);

// Table 1..7: the number of stored rows, and row 1..count as its positions.
int WheelSeedRowCount(int table);
std::span<const uint8_t> WheelSeedRow(int table, int row);

}  // namespace qv
