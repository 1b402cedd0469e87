#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

std::string Row(const TextScreen& s, int row) {
  return s.Utf8Row(row);
}

TEST(TextScreen, ImpossibleWindowIsIgnored) {
  TextScreen s;
  s.Window(10, 5, 20, 8);
  s.GotoXY(3, 2);
  const Rect kept{10, 5, 20, 8};
  for (const Rect& bad : {Rect{0, 5, 20, 8}, Rect{10, 0, 20, 8}, Rect{10, 5, 81, 8}, Rect{10, 5, 20, 26},
                          Rect{21, 5, 20, 8}, Rect{10, 9, 20, 8}}) {
    s.Window(bad);
    EXPECT_EQ(s.CurrentWindow(), kept) << bad.left << "," << bad.top << "," << bad.right << "," << bad.bottom;
    EXPECT_EQ(s.WhereX(), 3);  // nor is the cursor moved
    EXPECT_EQ(s.WhereY(), 2);
  }
  s.Window(1, 25, 80, 25);  // a one-row window is possible
  EXPECT_EQ(s.CurrentWindow(), (Rect{1, 25, 80, 25}));
  EXPECT_EQ(s.WhereX(), 1);
}

TEST(TextScreen, GotoOutsideTheWindowIsIgnored) {
  TextScreen s;
  s.Window(11, 3, 20, 6);  // 10 columns, 4 rows
  s.GotoXY(10, 4);
  EXPECT_EQ(s.CursorColumn(), 20);
  EXPECT_EQ(s.CursorRow(), 6);
  for (auto [x, y] : {std::pair{11, 1}, {1, 5}, {0, 1}, {1, 0}}) {
    s.GotoXY(x, y);
    EXPECT_EQ(s.WhereX(), 10) << x << "," << y;
    EXPECT_EQ(s.WhereY(), 4) << x << "," << y;
  }
}

TEST(TextScreen, WritingTheBottomRightCellScrollsAtOnce) {
  TextScreen s;
  s.Window(1, 1, 5, 2);
  s.Write("abcde");  // fills row 1, cursor to row 2
  EXPECT_EQ(s.WhereY(), 2);
  s.Write("fghi");
  EXPECT_EQ(Row(s, 1), "abcde");
  s.Write("j");  // the window's last cell: the wrap scrolls the window at once
  EXPECT_EQ(Row(s, 1), "fghij");
  EXPECT_EQ(Row(s, 2), "");
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 2);
  EXPECT_EQ(Row(s, 3), "");  // nothing outside the window moved

  TextScreen frame;  // a frame drawn in a window one row taller than itself does not scroll
  frame.Window(1, 2, 80, 24);
  frame.GotoXY(1, 22);
  frame.Write(std::string(80, '='));
  EXPECT_EQ(frame.cell(1, 23).ch, '=');
  EXPECT_EQ(frame.cell(1, 22).ch, ' ');
}

TEST(TextScreen, LineEndsAndScrollingStayInTheWindow) {
  TextScreen s;
  s.Window(1, 1, 80, 25);
  s.GotoXY(1, 1);
  s.Write("outside");
  s.Window(3, 2, 10, 3);
  s.WriteLn("one");
  s.WriteLn("two");  // the line end after the last row scrolls
  s.Write("three");
  EXPECT_EQ(Row(s, 1), "outside");
  EXPECT_EQ(Row(s, 2), "  two");
  EXPECT_EQ(Row(s, 3), "  three");
}

TEST(TextScreen, ClrEolClearsToTheWindowsRightEdgeInTheBackground) {
  TextScreen s;
  s.Write(std::string(80, 'x'));
  s.Window(5, 1, 10, 1);
  s.GotoXY(3, 1);
  s.TextBackground(4);
  s.ClrEol();
  EXPECT_EQ(Row(s, 1), "xxxxxx    " + std::string(70, 'x'));
  EXPECT_EQ(s.cell(7, 1).attr, 0x47);
  EXPECT_EQ(s.cell(11, 1).attr, 0x07);
  EXPECT_EQ(s.WhereX(), 3);
}

TEST(TextScreen, ColourRules) {
  struct Case {
    int foreground, background;
    uint8_t attr;
  };
  const Case cases[] = {
      {14, 1, 0x1E},      // yellow on blue
      {16 + 4, 0, 0x84},  // 16 and above: blinking, the low four bits
      {140, 0, 0x8C},     // light red blinking (128 + 12)
      {26, 0, 0x8A},      // light green blinking
      {7, 8, 0x07},       // dark gray as a background is black
      {7, 15, 0x77},      // only the low three bits of a background
  };
  for (const auto& c : cases) {
    TextScreen s;
    s.TextColor(c.foreground);
    s.TextBackground(c.background);
    EXPECT_EQ(s.TextAttr(), c.attr) << c.foreground << " on " << c.background;
  }
  TextScreen s;
  s.TextColor(20);
  s.TextColor(4);  // a colour below 16 ends the blinking
  EXPECT_EQ(s.TextAttr(), 0x04);
  s.TextBackground(2);
  s.TextColor(30);  // the background stays
  EXPECT_EQ(s.TextAttr(), 0xAE);
}

TEST(TextScreen, ClrScrFillsTheWindowWithTheBackground) {
  TextScreen s;
  s.Window(2, 2, 4, 3);
  s.TextBackground(1);
  s.Write("ab");
  s.ClrScr();
  EXPECT_EQ(s.cell(2, 2), (Cell{' ', 0x17}));
  EXPECT_EQ(s.cell(4, 3), (Cell{' ', 0x17}));
  EXPECT_EQ(s.cell(5, 3), (Cell{' ', 0x07}));
  EXPECT_EQ(s.cell(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 1);
}

}  // namespace
}  // namespace qv
