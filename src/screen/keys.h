#pragma once
// Key reading, and the message and prompt lines (row 25) and the key-hint line (row 24) drawn
// with the texts of core/message_texts.

#include <cstdint>
#include <string_view>

#include "core/message_texts.h"
#include "core/scan_codes.h"
#include "screen/ui.h"

namespace qv {

// Key codes as ReadKeyCode folds them.
namespace key {
inline constexpr uint8_t Enter = 32;  // Enter and Space
inline constexpr uint8_t Esc = 27;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Backspace = 8;
inline constexpr uint8_t CtrlP = 16;
inline constexpr uint8_t Home = 38;
inline constexpr uint8_t Up = 37;
inline constexpr uint8_t PgUp = 64;
inline constexpr uint8_t Left = 126;
inline constexpr uint8_t Right = 124;
inline constexpr uint8_t End = 95;
inline constexpr uint8_t Down = 35;
inline constexpr uint8_t PgDn = 33;
inline constexpr uint8_t F1 = scan::F1;  // extended keys without a code of their own keep their scan code
inline constexpr uint8_t F2 = scan::F2;
}  // namespace key

// Folds a key (its first byte, and the scan code when the first byte is 0) to its code.
uint8_t FoldKey(uint8_t first, uint8_t scanCode);

// Waits for a key, clicks (1000 Hz, 1 ms), stores the folded code in ui.keyCode and returns it.
uint8_t ReadKeyCode(Ui& ui);

// Message n (0..10) on row 25; beeps and pauses for pauseTenths tenths of a second unless n is 0;
// messages 2 and 10 then wait for a key (read into ui.keyCode).
void ShowMessage(Ui& ui, int number, int pauseTenths);
// Prompt n (0..40) centred on row 25.
void ShowPrompt(Ui& ui, int number);
// Key-hint line n (0..5) on row 24.
void ShowKeyHints(Ui& ui, int number);

}  // namespace qv
