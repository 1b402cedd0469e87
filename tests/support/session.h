#pragma once
// Test support: a fresh Program on the headless platform in a temporary directory, and screen
// assertions that read like the screen itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "program.h"
#include "screen/colours.h"

namespace qv::test {

// A text without its leading and trailing blanks.
std::string Trimmed(std::string_view text);

// A temporary directory removed again at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void WriteFile(std::string_view name, std::string_view content) const;
  std::string ReadFile(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The whole program, or any part of it, on the headless platform.
class Session : public ::testing::Test {
 protected:
  explicit Session(bool monochrome = false);

  TempDir dir;
  HeadlessPlatform platform;
  Program prog;

  // Queues keys (see ParseKeyScript).
  void Keys(std::string_view script) { platform.Keys(script); }
  // Runs the whole program; returns its exit status.
  int RunWholeProgram();

  // A screen row as UTF-8 with trailing blanks removed.
  std::string Row(int row) const { return platform.screen().Utf8Row(row); }
  // The text of a row between two columns (inclusive), as UTF-8.
  std::string Text(int row, int fromColumn, int toColumn) const;
  // Foreground and background colours of a cell (the palette slots' numbers as named colours),
  // and its blink bit.
  Colour Fg(int column, int row) const {
    return static_cast<Colour>(platform.screen().cell(column, row).attr & 0x0F);
  }
  Colour BgAt(int column, int row) const {
    return static_cast<Colour>((platform.screen().cell(column, row).attr >> 4) & 0x07);
  }
  bool Blink(int column, int row) const { return (platform.screen().cell(column, row).attr & 0x80) != 0; }
  std::string Dump() const { return platform.Dump(); }

  // Runs a screen or loop on a key script that leaves it again: no key may be left over.
  template <class Run>
  void RunThrough(std::string_view keys, Run&& run) {
    Keys(keys);
    run();
    EXPECT_EQ(platform.PendingKeyBytes(), 0u) << "keys left over\n" << Dump();
  }
  // Runs a screen or loop until the key script runs out, so the screen can be read as it waits
  // for the next key.
  template <class Run>
  void RunUntilOut(std::string_view keys, Run&& run) {
    Keys(keys);
    EXPECT_THROW(run(), ScriptExhausted);
  }
  // Feeds raw key bytes to a screen that returns on Esc, running it again each time it
  // returns until every byte is used, and checks `afterEach` after every return. The bytes are
  // followed by Enter Enter Esc Esc, which close a field left open and leave the screen.
  template <class Run, class Check>
  void RunOnBytes(std::string bytes, Run&& run, Check&& afterEach) {
    bytes += "\r\r\x1b\x1b";
    platform.RawKeys(bytes);
    while (platform.PendingKeyBytes() > 0) {
      run();
      afterEach();
    }
  }
  // Every key: the bytes 1..255, and 0 followed by each scan code 0..255 (the extended keys),
  // each after the bytes `before` (the moves to a field) and followed by Enter, so that a field
  // the key opened is closed again.
  static std::string EveryKeyBytes(std::string_view before = {});
  // How often a tone was heard since the session began (or the tones were cleared).
  int TimesHeard(ToneRecord tone) const;
  bool Heard(ToneRecord tone) const { return TimesHeard(tone) > 0; }
  // Row 25 without its centring blanks and trailing blanks.
  std::string BottomLine() const { return Trimmed(Row(25)); }
};

// The colours of a run of cells, in named colours.
struct Ink {
  Colour fg;
  Colour bg;
  bool blink = false;
};
// Checks that the cells of a row from one column to another (inclusive) all have the ink; on
// failure it names the first cell that differs and shows the row and the screen.
::testing::AssertionResult CellsHaveInk(const HeadlessPlatform& platform, int row, int fromColumn,
                                        int toColumn, Ink ink);
std::string_view ColourName(int colour);

// Compares rows first..first+n-1 with the expected texts (trailing blanks ignored).
::testing::AssertionResult ScreenRowsAre(const HeadlessPlatform& platform, int firstRow,
                                         const std::vector<std::string>& expected);

}  // namespace qv::test

namespace qv {
// A colour by its name in the tests' failure messages.
inline void PrintTo(Colour colour, std::ostream* os) {
  *os << test::ColourName(static_cast<int>(colour));
}
}  // namespace qv

#define EXPECT_SCREEN(firstRow, ...) \
  EXPECT_TRUE(::qv::test::ScreenRowsAre(platform, firstRow, std::vector<std::string> __VA_ARGS__))

// EXPECT_INK(row, fromColumn, toColumn, Colour::White, Colour::Red) or with a last true: blinking.
#define EXPECT_INK(row, fromColumn, toColumn, ...) \
  EXPECT_TRUE(::qv::test::CellsHaveInk(platform, row, fromColumn, toColumn, ::qv::test::Ink{__VA_ARGS__}))
