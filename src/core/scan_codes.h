#pragma once
// The keyboard's scan codes: an extended key reaches the program as 0 and then one of these.
// The key decoder produces them, the headless key scripts name them, the screen kit folds them
// into its key codes.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

namespace scan {
inline constexpr uint8_t ShiftTab = 15;
inline constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                         F10 = 68;
inline constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                         Insert = 82, Delete = 83;
inline constexpr uint8_t F11 = 133, F12 = 134;
}  // namespace scan

// The scan code of Alt with a letter (either case); nothing for any other character.
constexpr std::optional<uint8_t> AltScanCode(char letter) {
  constexpr std::string_view kAltLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  constexpr std::array<uint8_t, 26> kAltScanCodes = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                                     33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  const size_t i = kAltLetters.find(letter);
  if (i == std::string_view::npos) return std::nullopt;
  return kAltScanCodes[i];
}

}  // namespace qv
