#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

ScreenCells Blank() {
  ScreenCells cells;
  for (auto& row : cells) row.fill(Cell{' ', 0x07});
  return cells;
}

// A picture that already shows the frame, with the pen and cursor as a full paint leaves them.
TerminalPicture Showing(const ScreenCells& frame, bool monochrome = false) {
  TerminalPicture picture;
  RenderFrame(picture, frame, monochrome);
  return picture;
}

TEST(TerminalRenderer, DosColoursAsAnsiColours) {
  // DOS 0..7: black blue green cyan red magenta brown lightgray; 8..15 the bright forms.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg) {
      const auto attr = static_cast<uint8_t>(bg << 4 | fg);
      EXPECT_EQ(SgrChange(attr, -1, false),
                "\x1b[0;" + std::to_string(foreground[fg]) + ";" + std::to_string(background[bg]) + "m")
          << "fg " << fg << " bg " << bg;
    }
}

TEST(TerminalRenderer, PenChangesSendOnlyWhatDiffers) {
  struct Case {
    uint8_t from, to;
    const char* sgr;
  };
  const Case cases[] = {
      {0x1F, 0x1F, ""},               // same attribute: nothing
      {0x1F, 0x1E, "\x1b[93m"},       // yellow text on the same blue
      {0x1F, 0x4F, "\x1b[41m"},       // the background alone
      {0x04, 0x84, "\x1b[5m"},        // red starts blinking
      {0x84, 0x04, "\x1b[25m"},       // and stops
      {0x17, 0xCE, "\x1b[93;41;5m"},  // everything at once
  };
  for (const auto& c : cases)
    EXPECT_EQ(SgrChange(c.to, c.from, false), c.sgr) << int(c.from) << "->" << int(c.to);
  EXPECT_EQ(SgrChange(0x8C, -1, false), "\x1b[0;91;40;5m");  // light red blinking, pen unknown
}

TEST(TerminalRenderer, MonochromeUsesBoldReverseAndBlinkOnly) {
  struct Case {
    uint8_t attr;
    int from;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, -1, "\x1b[0m"},      // plain
      {0x0A, -1, "\x1b[0;1m"},    // bright text: bold
      {0x2A, -1, "\x1b[0;1;7m"},  // a highlight on a background: reverse
      {0x82, -1, "\x1b[0;5m"},    // blinking
      {0x0F, 0x07, "\x1b[1m"},    // bold added
      {0x07, 0x0F, "\x1b[0m"},    // bold removed: from a reset
      {0x0E, 0x0A, ""},           // two bright colours look alike
      {0x1F, 0x2A, ""},           // two backgrounds look alike
      {0x82, 0x2A, "\x1b[0;5m"},
  };
  for (const auto& c : cases) EXPECT_EQ(SgrChange(c.attr, c.from, true), c.sgr) << int(c.attr);
}

TEST(TerminalRenderer, FirstFrameClearsAndPaintsEveryCellInColour) {
  ScreenCells frame = Blank();
  frame[0][0] = {'Q', 0x03};
  TerminalPicture picture;
  const std::string out = RenderFrame(picture, frame, false);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("\x1b[0;36;40mQ\x1b[37m "), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 80 * 25 - 1);
  EXPECT_TRUE(picture.known);
  EXPECT_EQ(RenderFrame(picture, frame, false), "");  // nothing changed: nothing sent
}

TEST(TerminalRenderer, DiffSendsOnlyTheChangedCells) {
  ScreenCells frame = Blank();
  TerminalPicture picture = Showing(frame);
  frame[4][9] = {'A', 0x1F};  // row 5, column 10
  EXPECT_EQ(RenderFrame(picture, frame, false), "\x1b[5;10H\x1b[97;44mA");

  frame[4][10] = {'B', 0x1F};  // right after the last cell written: no cursor movement
  EXPECT_EQ(RenderFrame(picture, frame, false), "B");

  frame[4][14] = {'C', 0x1F};  // a short gap of unchanged cells in another colour: moved over
  EXPECT_EQ(RenderFrame(picture, frame, false), "\x1b[5;15HC");

  frame[4][11] = {'x', 0x1F};  // a short gap in the pen's colour is cheaper written again
  frame[4][12] = {' ', 0x1F};
  frame[4][13] = {'y', 0x1F};
  const std::string gap = RenderFrame(picture, frame, false);
  EXPECT_EQ(gap, "\x1b[5;12Hx y");

  frame[20][79] = {'Z', 0x1F};  // the last column leaves the cursor unknown (no wrap)
  frame[21][0] = {'W', 0x1F};
  EXPECT_EQ(RenderFrame(picture, frame, false), "\x1b[21;80HZ\x1b[22;1HW");
}

TEST(TerminalRenderer, CodePage437AsUtf8) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x18, "↑"}, {0x19, "↓"},      {0x7F, "⌂"}, {0x82, "é"},
      {0xB0, "░"}, {0xB3, "│"}, {0xBA, "║"}, {0xC4, "─"},      {0xC9, "╔"}, {0xCD, "═"},
      {0xDB, "█"}, {0xE1, "ß"}, {0xF8, "°"}, {0xFF, "\u00a0"},
  };
  for (const auto& c : cases) {
    ScreenCells frame = Blank();
    TerminalPicture picture = Showing(frame);
    frame[0][39] = {c.byte, 0x07};
    EXPECT_EQ(RenderFrame(picture, frame, false), std::string("\x1b[1;40H") + c.utf8) << int(c.byte);
  }
}

// A VT100's line-drawing set: G1 made the line-drawing set once, shifted in and out.
const LineDrawingStrings kVt100Set = {"\x0e", "\x0f", "\x1b(B\x1b)0",
                                      "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"};

// The output for one row of cells written on a blank screen, from its first column.
std::string RowOutput(const std::vector<uint8_t>& bytes, const TerminalGlyphs& glyphs) {
  ScreenCells frame = Blank();
  TerminalPicture picture;
  RenderFrame(picture, frame, false, glyphs);
  for (size_t i = 0; i < bytes.size(); ++i) frame[0][i] = {bytes[i], 0x07};
  return RenderFrame(picture, frame, false, glyphs);
}

TEST(TerminalRenderer, WithoutUtf8FramesUseTheLineDrawingSetOrAscii) {
  // A single box's top, a double one's bottom (drawn single), the arrows, a shade, an é and a
  // Greek letter.
  const std::vector<uint8_t> row = {0xDA, 0xC4, 0xBF, 0xC8, 0xCD, 0xBC, 0xB3, 0xBA,
                                    0x18, 0x19, 0x1A, 0x1B, ' ',  0xB1, 0x82, 0xE0};
  struct Case {
    const char* what;
    TerminalGlyphs glyphs;
    std::string out;
    bool ascii;  // nothing but ASCII is sent, whatever the screen holds
  };
  const Case cases[] = {
      {"C locale, a VT100", TerminalGlyphs::For("ANSI_X3.4-1968", kVt100Set),
       "\x1b[1;1H\x0elqkmqjxx\x0f^v>< \x0e"
       "a\x0f??",
       true},
      {"C locale, no line-drawing set", TerminalGlyphs::For("ANSI_X3.4-1968", {}),
       "\x1b[1;1H+-++-+||^v>< #??", true},
      {"Latin-1 keeps its letters", TerminalGlyphs::For("ISO-8859-1", {}), "\x1b[1;1H+-++-+||^v>< #\xe9?",
       false},
      // xterm's set is entered by designating it, and has no checkerboard.
      {"a set with fewer pairs", TerminalGlyphs::For("ISO-8859-15", {"\x1b(0", "\x1b(B", "", "jjkkllmmqqxx"}),
       "\x1b[1;1H\x1b(0lqkmqjxx\x1b(B^v>< #??", true},
  };
  for (const Case& c : cases) EXPECT_EQ(RowOutput(row, c.glyphs), c.out) << c.what;

  // A UTF-8 locale sends what it always did, whatever the terminal's set.
  const TerminalGlyphs utf8 = TerminalGlyphs::For("UTF-8", kVt100Set);
  EXPECT_EQ(RowOutput(row, utf8), RowOutput(row, TerminalGlyphs{}));
  for (const Case& c : cases) {
    if (!c.ascii) continue;
    for (int b = 0; b < 256; ++b)
      for (char ch : RowOutput({static_cast<uint8_t>(b)}, c.glyphs))
        EXPECT_LT(static_cast<uint8_t>(ch), 0x80) << c.what << ": for code page 437's " << b;
  }
}

TEST(TerminalRenderer, TheLineDrawingSetIsMadeReadyOnRepaintAndLeftAtTheEndOfEveryFrame) {
  const TerminalGlyphs glyphs = TerminalGlyphs::For("ANSI_X3.4-1968", kVt100Set);
  ScreenCells frame = Blank();
  frame[24][79] = {0xC4, 0x07};  // the frame's last cell a line
  TerminalPicture picture;
  const std::string first = RenderFrame(picture, frame, false, glyphs);
  EXPECT_TRUE(first.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b)0")) << first.substr(0, 40);
  EXPECT_TRUE(first.ends_with("\x0eq\x0f")) << first.substr(first.size() - 20);
  EXPECT_FALSE(picture.lineDrawing);
  // The last frame on the normal screen too ends in the normal set, before the cursor goes.
  const std::string last = LastFrameText(frame, 1, 1, true, glyphs);
  EXPECT_NE(last.find("\x1b(B\x1b)0"), std::string::npos);
  EXPECT_TRUE(last.ends_with("\x0eq\x0f\x1b[0m\x1b[1;1H")) << last.substr(last.size() - 20);
}

TEST(TerminalRenderer, CharacterSetNames) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8", "UTF_8"}) EXPECT_TRUE(IsUtf8CharacterSet(name)) << name;
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "UTF-16", "", "utf"})
    EXPECT_FALSE(IsUtf8CharacterSet(name)) << name;
}

TEST(TerminalRenderer, MonochromeFrameHasNoColours) {
  ScreenCells frame = Blank();
  for (int c = 0; c < 80; ++c) frame[1][c] = {'#', static_cast<uint8_t>(c)};
  TerminalPicture picture;
  const std::string out = RenderFrame(picture, frame, true);
  // Every SGR parameter sent is a reset, bold, blink or reverse.
  int sgrs = 0;
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    const size_t end = out.find_first_of("HJm", at);
    if (out[end] != 'm') continue;
    ++sgrs;
    const std::string params = out.substr(at + 2, end - at - 2) + ";";
    for (size_t p = 0, q; (q = params.find(';', p)) != std::string::npos; p = q + 1) {
      const std::string n = params.substr(p, q - p);
      EXPECT_TRUE(n == "0" || n == "1" || n == "5" || n == "7") << params;
    }
  }
  EXPECT_GT(sgrs, 2);
}

TEST(TerminalRenderer, CursorPlacedOnlyWhenElsewhere) {
  TerminalPicture picture = Showing(Blank());
  EXPECT_EQ(PlaceCursor(picture, 25, 27), "\x1b[25;27H");
  EXPECT_EQ(PlaceCursor(picture, 25, 27), "");
}

TEST(TerminalRenderer, LastFramePaintedOnAClearedScreenFromTheTop) {
  ScreenCells frame = Blank();  // LightGray on Black
  const std::string hello = "HAVE A NICE";
  for (size_t i = 0; i < hello.size(); ++i) frame[4][9 + i] = {static_cast<uint8_t>(hello[i]), 0x0F};
  frame[12][21] = {'$', 0x0F};
  frame[24][79] = {'!', 0x1E};  // Yellow on Blue in the last cell

  // Without colours: the screen cleared, the rows with text at their places, the cursor at
  // the text cursor.
  EXPECT_EQ(LastFrameText(frame, 14, 1, true),
            "\x1b[0m\x1b[H\x1b[2J"
            "\x1b[5;1H         HAVE A NICE"
            "\x1b[13;1H                     $"
            "\x1b[25;1H" +
                std::string(79, ' ') + "!\x1b[0m\x1b[14;1H");

  // In colour every row is painted in full, the blank ones black too.
  const std::string coloured = LastFrameText(frame, 14, 1, false);
  EXPECT_TRUE(coloured.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[1;1H\x1b[0;37;40m" + std::string(80, ' ') +
                                   "\x1b[2;1H\x1b[0;37;40m" + std::string(80, ' ')))
      << coloured.substr(0, 200);
  EXPECT_NE(coloured.find("\x1b[5;1H\x1b[0;37;40m         \x1b[97mHAVE A NICE\x1b[37m" +
                          std::string(60, ' ') + "\x1b[6;1H"),
            std::string::npos);
  EXPECT_NE(coloured.find("\x1b[25;1H\x1b[0;37;40m" + std::string(79, ' ') + "\x1b[93;44m!\x1b[0m\x1b[14;1H"),
            std::string::npos);
  EXPECT_TRUE(coloured.ends_with("\x1b[0m\x1b[14;1H"));
  for (int r = 1; r <= 25; ++r)
    EXPECT_NE(coloured.find("\x1b[" + std::to_string(r) + ";1H"), std::string::npos) << "row " << r;
}

}  // namespace
}  // namespace qv
