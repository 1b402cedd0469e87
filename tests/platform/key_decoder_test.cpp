/*
 * Feeds bytes with made-up arrival times to a KeyDecoder and compares the key codes that come out,
 * so no result depends on the real clock. Most tests are tables run through Decode, which moves
 * the decoder's time on before each burst and a second past the last one, then drains its keys
 * into a string. In that string an extended key is a zero byte followed by its scan code. The last
 * three tests drive a decoder directly, because deadlines, counted breaks and dropped keys do not
 * show in the drained codes.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scan_codes.h"

namespace qv {
namespace {

// Bytes that arrive together at one moment.
struct Burst {
  std::string bytes;
  int64_t atMs;
};

// The key codes the decoder delivers for the bursts, once all waiting has run out.
std::string Decode(const std::vector<Burst>& bursts) {
  KeyDecoder d;
  std::string out;
  int64_t last = 0;
  for (const Burst& b : bursts) {
    // Time moves on before the burst's bytes are fed, so an Esc whose wait is over by then is
    // settled first. Esc at 0 and q at the timeout thus give Esc and q, not Alt+Q. Bursts must be
    // listed in order of time.
    d.Settle(b.atMs);
    for (char c : b.bytes) d.Feed(static_cast<uint8_t>(c), b.atMs);
    last = b.atMs;
  }
  // A lone Esc or a half-finished sequence at the end is decided only by time passing, so the
  // clock runs on before the keys are drained.
  d.Settle(last + 1000);
  while (d.HasKey()) out += static_cast<char>(d.NextKey());
  return out;
}

std::string Decode(const std::string& bytes) {
  return Decode({{bytes, 0}});
}

// The two-character list keeps the leading zero byte; a string built from a C literal would end at
// it.
std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Shows key codes readably in failure messages.
std::string Show(const std::string& s) {
  std::string out;
  // Taken as unsigned, 0xc9 shows as 201 and not as -55.
  for (unsigned char c : s) out += std::to_string(c) + " ";
  return out;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::string codes;
};

TEST(KeyDecoder, ExtendedKeysInEveryTerminalsForm) {
  // The numbers before the tilde have gaps (F5 is 15, F6 is 17, F11 is 23), so each key needs a
  // row of its own. A modifier after the semicolon changes nothing: Ctrl+Up gives the same code as
  // Up.
  const std::vector<KeyCase> cases = {
      {"Home xterm SS3", "\x1bOH", Ext(scan::Home)},
      {"Home xterm CSI", "\x1b[H", Ext(scan::Home)},
      {"Home VT220", "\x1b[1~", Ext(scan::Home)},
      {"Home rxvt", "\x1b[7~", Ext(scan::Home)},
      {"End xterm SS3", "\x1bOF", Ext(scan::End)},
      {"End xterm CSI", "\x1b[F", Ext(scan::End)},
      {"End VT220", "\x1b[4~", Ext(scan::End)},
      {"End rxvt", "\x1b[8~", Ext(scan::End)},
      {"PgUp", "\x1b[5~", Ext(scan::PgUp)},
      {"PgDn", "\x1b[6~", Ext(scan::PgDn)},
      {"Insert", "\x1b[2~", Ext(scan::Insert)},
      {"Delete", "\x1b[3~", Ext(scan::Delete)},
      {"Up CSI", "\x1b[A", Ext(scan::Up)},
      {"Down CSI", "\x1b[B", Ext(scan::Down)},
      {"Right CSI", "\x1b[C", Ext(scan::Right)},
      {"Left CSI", "\x1b[D", Ext(scan::Left)},
      {"Up application", "\x1bOA", Ext(scan::Up)},
      {"Down application", "\x1bOB", Ext(scan::Down)},
      {"Right application", "\x1bOC", Ext(scan::Right)},
      {"Left application", "\x1bOD", Ext(scan::Left)},
      {"F1 xterm", "\x1bOP", Ext(scan::F1)},
      {"F2 xterm", "\x1bOQ", Ext(scan::F2)},
      {"F3 xterm", "\x1bOR", Ext(scan::F3)},
      {"F4 xterm", "\x1bOS", Ext(scan::F4)},
      {"F1 Linux console", "\x1b[[A", Ext(scan::F1)},
      {"F2 Linux console", "\x1b[[B", Ext(scan::F2)},
      {"F3 Linux console", "\x1b[[C", Ext(scan::F3)},
      {"F4 Linux console", "\x1b[[D", Ext(scan::F4)},
      {"F5 Linux console", "\x1b[[E", Ext(scan::F5)},
      {"F1 old xterm", "\x1b[11~", Ext(scan::F1)},
      {"F2 old xterm", "\x1b[12~", Ext(scan::F2)},
      {"F3 old xterm", "\x1b[13~", Ext(scan::F3)},
      {"F4 old xterm", "\x1b[14~", Ext(scan::F4)},
      {"F5", "\x1b[15~", Ext(scan::F5)},
      {"F6", "\x1b[17~", Ext(scan::F6)},
      {"F7", "\x1b[18~", Ext(scan::F7)},
      {"F8", "\x1b[19~", Ext(scan::F8)},
      {"F9", "\x1b[20~", Ext(scan::F9)},
      {"F10", "\x1b[21~", Ext(scan::F10)},
      {"F11", "\x1b[23~", Ext(scan::F11)},
      {"F12", "\x1b[24~", Ext(scan::F12)},
      {"Ctrl+Up", "\x1b[1;5A", Ext(scan::Up)},
      {"Shift+End", "\x1b[1;2F", Ext(scan::End)},
      {"Ctrl+Delete", "\x1b[3;5~", Ext(scan::Delete)},
      {"Shift+F1", "\x1b[1;2P", Ext(scan::F1)},
      {"Shift+Tab", "\x1b[Z", Ext(scan::ShiftTab)},
      {"keypad Enter", "\x1bOM", "\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.bytes)), Show(c.codes)) << c.name;
}

TEST(KeyDecoder, OrdinaryKeysAsDosCodes) {
  // Multi-byte characters must come out as one code page 437 byte: C3 A9 gives 82. The smiley does
  // have a place in that code page, but it is 1, which would read as Ctrl+A, so nothing is
  // delivered.
  const std::vector<KeyCase> cases = {
      {"Enter", "\r", "\r"},
      {"Tab", "\t", "\t"},
      {"Backspace as DEL", "\x7f", "\b"},
      {"Backspace as BS", "\b", "\b"},
      {"Ctrl+A", "\x01", "\x01"},
      {"Ctrl+P", "\x10", "\x10"},
      {"Ctrl+Z", "\x1a", "\x1a"},
      {"letters and digits", "aZ7#", "aZ7#"},
      {"Ctrl+Space is no key", std::string(1, '\0'), ""},
      {"UTF-8 e acute to code page 437", "\xc3\xa9", "\x82"},
      {"UTF-8 box corner", "\xe2\x95\x94", "\xc9"},
      {"UTF-8 without a code page 437 form", "\xe2\x82\xac", ""},
      {"UTF-8 smiley stays out of the control codes", "\xe2\x98\xba", ""},
      {"broken UTF-8 dropped, next key kept", "\xc3x", "x"},
      {"stray continuation byte", "\x80y", "y"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.bytes)), Show(c.codes)) << c.name;
}

TEST(KeyDecoder, AltLettersInBothCases) {
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  // Runs in step with the letters, which follow the keyboard's rows: q to p are 16 to 25, a to l
  // 30 to 38, z to m 44 to 50.
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    const char lower = letters[i];
    const char upper = static_cast<char>(lower - 'a' + 'A');
    EXPECT_EQ(Show(Decode(std::string("\x1b") + lower)), Show(Ext(scans[i]))) << lower;
    EXPECT_EQ(Show(Decode(std::string("\x1b") + upper)), Show(Ext(scans[i]))) << upper;
  }
}

TEST(KeyDecoder, LoneEscAndEscSplitFromItsSequence) {
  // Taken from the decoder so the cases sit right at its limit: a byte at t comes too late to join
  // the Esc, one at t - 1 still does.
  const int64_t t = KeyDecoder::kEscTimeoutMs;
  struct TimedCase {
    const char* name;
    std::vector<Burst> bursts;
    std::string codes;
  };
  // Esc O could be the start of an arrow or function key, so it becomes Alt+O only when nothing
  // follows in time. The split case joins ESC [ 2 and 1 ~ into ESC [ 21 ~, which is F10.
  const std::vector<TimedCase> cases = {
      {"lone Esc", {{"\x1b", 0}}, "\x1b"},
      {"Esc, then a letter after the timeout", {{"\x1b", 0}, {"q", t}}, std::string("\x1bq")},
      {"Esc and a letter together: Alt", {{"\x1bq", 0}}, Ext(16)},
      {"Esc split from [A within the timeout", {{"\x1b", 0}, {"[A", t - 1}}, Ext(scan::Up)},
      {"sequence split after its parameters", {{"\x1b[2", 0}, {"1~", 5}}, Ext(scan::F10)},
      {"Esc then Enter", {{"\x1b\r", 0}}, "\x1b\r"},
      {"two Escs", {{"\x1b\x1b", 0}}, "\x1b\x1b"},
      {"Esc then an arrow", {{"\x1b\x1b[B", 0}}, std::string("\x1b").append(Ext(scan::Down))},
      {"Esc O alone is Alt+O", {{"\x1bO", 0}}, Ext(24)},
      {"unfinished sequence dropped, later keys kept", {{"\x1b[1;", 0}, {"x", t + 5}}, "x"},
      {"unknown sequence dropped", {{"\x1b[99~z", 0}}, "z"},
      {"keys after a sequence", {{"\x1b[Aa\r", 0}}, Ext(scan::Up) + "a\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.bursts)), Show(c.codes)) << c.name;
}

TEST(KeyDecoder, EscWaitsForItsDeadlineOnly) {
  KeyDecoder d;
  EXPECT_FALSE(d.Deadline());
  d.Feed(27, 100);
  ASSERT_TRUE(d.Deadline());
  // The deadline is a point on the caller's clock, not a length of time.
  EXPECT_EQ(*d.Deadline(), 100 + KeyDecoder::kEscTimeoutMs);
  d.Settle(100 + KeyDecoder::kEscTimeoutMs - 1);
  EXPECT_FALSE(d.HasKey());
  d.Settle(100 + KeyDecoder::kEscTimeoutMs);
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(d.NextKey(), 27);
  EXPECT_FALSE(d.Deadline());
}

TEST(KeyDecoder, BreakKeyIsCountedNotDelivered) {
  KeyDecoder d;
  // The literal is split because a hex escape takes every hex digit after it: written together,
  // the b would become part of the number.
  for (char c : std::string("a\x03"
                            "b\x03"))
    d.Feed(static_cast<uint8_t>(c), 0);
  // Reading the count also resets it, so a second call gives 0.
  EXPECT_EQ(d.TakeBreaks(), 2);
  EXPECT_EQ(d.TakeBreaks(), 0);
  std::string keys;
  while (d.HasKey()) keys += static_cast<char>(d.NextKey());
  EXPECT_EQ(keys, "ab");
}

TEST(KeyDecoder, HoldsFifteenKeysAndDropsTheRest) {
  KeyDecoder d;
  auto feed = [&d](const std::string& bytes) {
    for (char c : bytes) d.Feed(static_cast<uint8_t>(c), 0);
  };
  // Fourteen letters and an arrow fill the buffer; an extended key counts as one key.
  feed(std::string(14, 'a') + "\x1b[B");
  feed(std::string(10000, 'b') + "\x1b[A");
  EXPECT_EQ(d.TakeDropped(), 10001);
  EXPECT_EQ(d.TakeDropped(), 0);
  std::string keys;
  while (d.HasKey()) keys += static_cast<char>(d.NextKey());
  EXPECT_EQ(Show(keys), Show(std::string(14, 'a') + Ext(scan::Down)));

  // Reading makes room again, one key for each key read, the two bytes of an extended key
  // freeing one place.
  feed(std::string(20, 'c'));
  d.NextKey();
  feed("\x1b[H");
  d.NextKey();
  feed("de");
  keys.clear();
  while (d.HasKey()) keys += static_cast<char>(d.NextKey());
  // Of twenty c's fifteen fit and five are lost. One read makes room for Home, the next for d, and
  // e is the sixth loss; two c's have been read by then, which leaves thirteen.
  EXPECT_EQ(Show(keys), Show(std::string(13, 'c') + Ext(scan::Home) + "d"));
  EXPECT_EQ(d.TakeDropped(), 6);
}

}  // namespace
}  // namespace qv
