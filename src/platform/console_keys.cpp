#include "platform/console_keys.h"

#include <array>
#include <optional>

#include "core/scan_codes.h"
#include "platform/key_decoder.h"

namespace qv {

namespace {

constexpr char32_t kBreakCharacter = 3;  // Ctrl+C
constexpr uint8_t kEsc = 27;
constexpr uint8_t kTab = 9;

// The virtual keys that matter where the console gives no scan code.
constexpr uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr uint16_t kVkF1 = 0x70, kVkF12 = 0x7B;

// An extended key's BIOS codes: alone (or with Shift), with Ctrl, with Alt; 0 where the BIOS
// has none.
struct Extended {
  uint8_t scan;
  uint16_t virtualKey;
  uint8_t shifted;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr std::array<Extended, 22> kExtended = {{
    {scan::F1, kVkF1, 0x54, 0x5E, 0x68},
    {scan::F2, kVkF1 + 1, 0x55, 0x5F, 0x69},
    {scan::F3, kVkF1 + 2, 0x56, 0x60, 0x6A},
    {scan::F4, kVkF1 + 3, 0x57, 0x61, 0x6B},
    {scan::F5, kVkF1 + 4, 0x58, 0x62, 0x6C},
    {scan::F6, kVkF1 + 5, 0x59, 0x63, 0x6D},
    {scan::F7, kVkF1 + 6, 0x5A, 0x64, 0x6E},
    {scan::F8, kVkF1 + 7, 0x5B, 0x65, 0x6F},
    {scan::F9, kVkF1 + 8, 0x5C, 0x66, 0x70},
    {scan::F10, kVkF1 + 9, 0x5D, 0x67, 0x71},
    {scan::F11, kVkF1 + 10, 0x87, 0x89, 0x8B},
    {scan::F12, kVkF12, 0x88, 0x8A, 0x8C},
    {scan::Home, 0x24, scan::Home, 0x77, 0x97},
    {scan::Up, 0x26, scan::Up, 0x8D, 0x98},
    {scan::PgUp, 0x21, scan::PgUp, 0x84, 0x99},
    {scan::Left, 0x25, scan::Left, 0x73, 0x9B},
    {scan::Right, 0x27, scan::Right, 0x74, 0x9D},
    {scan::End, 0x23, scan::End, 0x75, 0x9F},
    {scan::Down, 0x28, scan::Down, 0x91, 0xA0},
    {scan::PgDn, 0x22, scan::PgDn, 0x76, 0xA1},
    {scan::Insert, 0x2D, scan::Insert, 0x92, 0xA2},
    {scan::Delete, 0x2E, scan::Delete, 0x93, 0xA3},
}};

// The keyboard reports F11 and F12 with scan codes of their own, not the BIOS's.
constexpr uint16_t kKeyboardF11 = 0x57, kKeyboardF12 = 0x58;

const Extended* ExtendedOf(const ConsoleKeyEvent& e) {
  uint16_t scanCode = e.scanCode;
  if (scanCode == kKeyboardF11) scanCode = scan::F11;
  if (scanCode == kKeyboardF12) scanCode = scan::F12;
  for (const Extended& k : kExtended)
    if ((scanCode != 0 && k.scan == scanCode) || (scanCode == 0 && k.virtualKey == e.virtualKey)) return &k;
  return nullptr;
}

BiosKey Key(uint8_t character, uint8_t scanCode = 0) {
  return {BiosKey::Kind::Key, character, scanCode};
}

// Alt with a digit, "-" or "=": the codes of the top row.
std::optional<uint8_t> AltTopRow(char32_t c) {
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
  if (c == '0') return 0x81;
  if (c == '-') return 0x82;
  if (c == '=') return 0x83;
  return std::nullopt;
}

}  // namespace

BiosKey BiosKeyOf(const ConsoleKeyEvent& e) {
  if (!e.down) return {};
  const bool ctrl = (e.controlState & (console_state::LeftCtrl | console_state::RightCtrl)) != 0;
  const bool alt = (e.controlState & (console_state::LeftAlt | console_state::RightAlt)) != 0;
  const bool shift = (e.controlState & console_state::Shift) != 0;
  // AltGr reaches the console as Ctrl and Alt together; with a character it only chose it.
  const bool altGr = ctrl && alt && e.character >= 0x20;

  // Keys that mean the same whatever character the console puts with them.
  if (e.virtualKey == kVkEscape) return Key(kEsc);
  if (e.virtualKey == kVkTab && shift) return Key(0, scan::ShiftTab);
  if (e.virtualKey == kVkTab) return Key(kTab);
  if (e.virtualKey == kVkReturn) return Key(13);
  if (e.virtualKey == kVkBack) return Key(8);

  if (e.character == 0) {
    const Extended* k = ExtendedOf(e);
    if (!k) return {};  // a shift key alone, Caps Lock and the like
    const uint8_t code = alt ? k->alt : ctrl ? k->ctrl : shift ? k->shifted : k->scan;
    if (code == 0) return {};
    return Key(0, code);
  }
  if (e.character == kBreakCharacter && ctrl && !alt) return {BiosKey::Kind::Break, 0, 0};
  if (alt && !altGr) {
    if (e.character < 0x80) {
      if (auto code = AltScanCode(static_cast<char>(e.character))) return Key(0, *code);
    }
    if (auto code = AltTopRow(e.character)) return Key(0, *code);
  }
  if (e.character < 0x80) return Key(static_cast<uint8_t>(e.character));
  if (auto byte = Cp437HighByte(e.character)) return Key(*byte);
  return {};
}

}  // namespace qv
