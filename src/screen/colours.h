#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

// The 16 palette slots, named after the standard text colours.
enum class Colour : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White
};

// Every colour of the screens goes through a slot; on a monochrome display the slots hold
// other numbers.
struct Palette {
  std::array<uint8_t, 16> slots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  uint8_t operator[](Colour c) const { return slots[static_cast<size_t>(c)]; }
  void ApplyMonochromeRemap() { slots = {0, 0, 2, 3, 2, 0, 6, 15, 8, 10, 10, 10, 12, 10, 14, 10}; }
};

// Foreground colours by number of hits 1..10 (plain colour numbers; 128 and above or 16 and
// above blink). Index 0 is unused.
inline constexpr std::array<uint8_t, 11> kHitColours = {0, 7, 15, 14, 6, 1, 132, 140, 140, 140, 140};
inline constexpr std::array<uint8_t, 11> kMonochromeHitColours = {0, 2, 4, 6, 10, 130, 26, 26, 26, 26, 26};

}  // namespace qv
