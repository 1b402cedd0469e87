#pragma once
// The keys of a Windows-style console input record as the PC's BIOS reports them: the console
// gives the keyboard's scan code, the virtual key, the character and the shift states of each
// key press; the program reads the BIOS codes (a character, or 0 and an extended scan code,
// with Shift, Ctrl and Alt making the extended codes of their own). A pure function, so a table
// tests it on any system.

#include <cstdint>

namespace qv {

// The shift states of a key event, as the console reports them.
namespace console_state {
inline constexpr uint32_t RightAlt = 0x0001;
inline constexpr uint32_t LeftAlt = 0x0002;
inline constexpr uint32_t RightCtrl = 0x0004;
inline constexpr uint32_t LeftCtrl = 0x0008;
inline constexpr uint32_t Shift = 0x0010;
}  // namespace console_state

struct ConsoleKeyEvent {
  bool down = true;
  uint16_t virtualKey = 0;
  uint16_t scanCode = 0;
  char32_t character = 0;  // 0 for a key without a character
  uint32_t controlState = 0;
};

struct BiosKey {
  enum class Kind { None, Key, Break };
  Kind kind = Kind::None;
  uint8_t character = 0;  // 0: an extended key, given by its scan code
  uint8_t scanCode = 0;
};

// What one key press gives the program: a key, the break key (Ctrl+C), or nothing (a release,
// a shift key alone, a key the BIOS has no code for).
BiosKey BiosKeyOf(const ConsoleKeyEvent& event);

}  // namespace qv
