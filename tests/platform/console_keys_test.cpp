/*
 * Checks the path from a console key record to the bytes the program reads. BiosKeyOf turns one
 * record into a key, a break or nothing, which a table of records pins down. KeyDecoder then
 * queues keys and hands them out byte by byte, counting breaks and dropped keys apart from them;
 * the tests fill it by hand through PutKey and PutBreak.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <array>

#include "core/scan_codes.h"
#include "platform/key_decoder.h"

namespace qv {
namespace {

using console_state::LeftAlt;
using console_state::LeftCtrl;
using console_state::RightAlt;
using console_state::Shift;

// One record and the key it must become. The event's values are, in order: pressed or released,
// virtual key, keyboard scan code, character and modifier keys.
struct Case {
  const char* what;
  ConsoleKeyEvent event;
  BiosKey::Kind kind;
  uint8_t character;
  // Set only where character is 0, and not always the keyboard's own code: Shift+F1 arrives with
  // 0x3B and must give 0x54.
  uint8_t scanCode;
};

constexpr auto kKey = BiosKey::Kind::Key;
constexpr auto kNone = BiosKey::Kind::None;

// Records as Windows' console (and Wine's, as measured) reports them.
const std::array<Case, 24> kCases = {{
    {"Up", {true, 0x26, 0x48, 0, 0}, kKey, 0, scan::Up},
    {"PgDn", {true, 0x22, 0x51, 0, 0}, kKey, 0, scan::PgDn},
    {"F1", {true, 0x70, 0x3B, 0, 0}, kKey, 0, scan::F1},
    {"F10", {true, 0x79, 0x44, 0, 0}, kKey, 0, scan::F10},
    {"F11 (keyboard scan 0x57)", {true, 0x7A, 0x57, 0, 0}, kKey, 0, scan::F11},
    {"F12 (keyboard scan 0x58)", {true, 0x7B, 0x58, 0, 0}, kKey, 0, scan::F12},
    {"Shift+F1", {true, 0x70, 0x3B, 0, Shift}, kKey, 0, 0x54},
    {"Ctrl+F10", {true, 0x79, 0x44, 0, LeftCtrl}, kKey, 0, 0x67},
    {"Alt+F2", {true, 0x71, 0x3C, 0, LeftAlt}, kKey, 0, 0x69},
    {"Ctrl+Home", {true, 0x24, 0x47, 0, LeftCtrl}, kKey, 0, 0x77},
    {"Shift+End keeps End", {true, 0x23, 0x4F, 0, Shift}, kKey, 0, scan::End},
    {"Home with no scan code: by its virtual key", {true, 0x24, 0, 0, 0}, kKey, 0, scan::Home},
    {"Esc comes without its character", {true, 0x1B, 0x01, 0, 0}, kKey, 27, 0},
    {"Enter", {true, 0x0D, 0x1C, 0x0D, 0}, kKey, 13, 0},
    {"Backspace", {true, 0x08, 0x0E, 0x08, 0}, kKey, 8, 0},
    {"Shift+Tab", {true, 0x09, 0x0F, 0x09, Shift}, kKey, 0, scan::ShiftTab},
    {"Ctrl+P", {true, 0x50, 0x19, 0x10, LeftCtrl}, kKey, 0x10, 0},
    {"Alt+x", {true, 0x58, 0x2D, 'x', LeftAlt}, kKey, 0, 0x2D},
    {"Alt+3", {true, 0x33, 0x04, '3', LeftAlt}, kKey, 0, 0x7A},
    {"AltGr+Q gives its character", {true, 0x51, 0x10, '@', LeftCtrl | RightAlt}, kKey, '@', 0},
    {"a character of code page 437", {true, 0xDE, 0x28, U'\u00e9', 0}, kKey, 0x82, 0},
    {"a character outside code page 437", {true, 0x41, 0x1E, U'\u0100', 0}, kNone, 0, 0},
    {"a shift key alone", {true, 0x10, 0x2A, 0, Shift}, kNone, 0, 0},
    {"a release", {false, 0x26, 0x48, 0, 0}, kNone, 0, 0},
}};

TEST(ConsoleKeys, GiveTheBiosCodes) {
  for (const Case& c : kCases) {
    const BiosKey key = BiosKeyOf(c.event);
    EXPECT_EQ(key.kind, c.kind) << c.what;
    EXPECT_EQ(key.character, c.character) << c.what;
    EXPECT_EQ(key.scanCode, c.scanCode) << c.what;
  }
}

TEST(ConsoleKeys, CtrlCIsTheBreakKeyAndNoKey) {
  // The record carries character 3, yet it must come out as a break and not as an ordinary control
  // character, unlike Ctrl+P, which gives 0x10.
  EXPECT_EQ(BiosKeyOf({true, 0x43, 0x2E, 3, LeftCtrl}).kind, BiosKey::Kind::Break);
  KeyDecoder d;
  d.PutBreak();
  d.PutKey(0, scan::Up);
  d.PutKey('a', 0x1E);
  EXPECT_EQ(d.TakeBreaks(), 1);
  // A key without a character is read as two bytes, 0 and then its scan code, so HasKey must stay
  // true between them; 'a' gives one byte and its scan code is not passed on.
  std::string keys;
  while (d.HasKey()) keys += static_cast<char>(d.NextKey());
  // Built from a list of characters because a plain literal would end at the leading 0.
  EXPECT_EQ(keys, std::string({'\0', static_cast<char>(scan::Up), 'a'}));
}

TEST(ConsoleKeys, KeysPutInShareTheKeyboardBuffer) {
  KeyDecoder d;
  // Three keys more than fit: the surplus must be dropped whole and counted, not overwrite earlier
  // keys.
  for (int i = 0; i < KeyDecoder::kBufferedKeys + 3; ++i) d.PutKey(0, scan::Down);
  EXPECT_EQ(d.TakeDropped(), 3);
  int extended = 0;
  while (d.HasKey())
    if (d.NextKey() == 0) ++extended;
  // Each Down yields one 0 byte, so counting zeros counts keys; the limit is in keys, though each
  // one takes two reads.
  EXPECT_EQ(extended, KeyDecoder::kBufferedKeys);
}

}  // namespace
}  // namespace qv
