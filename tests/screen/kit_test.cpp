/*
 * Draws frames, boxed titles, menus and boxes on the headless screen and compares characters,
 * colours and the current window. Menus and titles get their colours through the palette, which
 * the monochrome fixture remaps before drawing, while boxes keep fixed ones. Text takes the row
 * first and then two columns, but Fg, BgAt and cell take the column first.
 */
#include "screen/kit.h"

#include "support/session.h"

namespace qv {
namespace {

class KitTest : public test::Session {};

TEST_F(KitTest, MainScreenFrameAndBoxedTitleDoNotScroll) {
  ShowTitleLine(prog.ui);
  // Row 4 counts from the menu window's top, so the title text lands on screen row 5, at column
  // 31. Its border begins two columns to the left, at 29.
  DrawMenuScreen(prog.ui, "MAIN MENU", 31, 4);
  EXPECT_SCREEN(1, {"Quorvantixel version 2.5s",
                    "╔══════════════════════════════════════════════════════════════════════════════╗",
                    "║                                                                              ║",
                    "║                           ┌───────────┐                                      ║",
                    "║                           │ MAIN MENU │                                      ║",
                    "║                           └───────────┘                                      ║"});
  // Writing the last cell of a window can scroll it; the title in row 1 and this border in row 23
  // show that nothing moved.
  EXPECT_EQ(Row(23), "╚══════════════════════════════════════════════════════════════════════════════╝");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Fg(1, 1), Colour::Cyan);
  EXPECT_EQ(BgAt(1, 1), Colour::Black);
  EXPECT_EQ(Fg(40, 5), Colour::White);
  EXPECT_EQ(BgAt(40, 5), Colour::Blue);
}

TEST_F(KitTest, BoxFramesOneCellOutsideAndMakesRectangleCurrent) {
  // The rectangle is the inside: columns 24 to 55 are 32 cells, and the frame at 23 and 56 makes
  // 34.
  DrawBox(prog.ui, 24, 7, 55, 20);
  EXPECT_EQ(Text(6, 23, 23), "┌");
  EXPECT_EQ(Text(6, 56, 56), "┐");
  EXPECT_EQ(
      Text(21, 23, 56), "└" + std::string() + [] {
        std::string s;
        // The line character takes several bytes in UTF-8, so the string constructor that repeats
        // one char cannot build this.
        for (int i = 0; i < 32; ++i) s += "─";
        return s;
      }() + "┘");
  EXPECT_EQ(Text(13, 23, 23), "│");
  EXPECT_EQ(platform.screen().CurrentWindow(), (Rect{24, 7, 55, 20}));
  // Other colours are set first to show that EraseBox does not blank with the ones it finds.
  prog.ui.screen().TextColor(10);
  prog.ui.screen().TextBackground(0);
  EraseBox(prog.ui, 24, 7, 55, 20);
  EXPECT_EQ(Text(6, 23, 56), std::string(34, ' '));
  EXPECT_EQ(Text(13, 23, 23), " ");
  // The blanks, and the colours left in force, are the box's White on Blue.
  for (const auto& [col, row] : {std::pair{23, 6}, {56, 21}, {23, 13}, {56, 13}})
    EXPECT_EQ(platform.screen().cell(col, row).attr, 0x1F) << col << "," << row;
  EXPECT_EQ(platform.screen().TextAttr(), 0x1F);
  EXPECT_EQ(platform.screen().CurrentWindow(), (Rect{24, 7, 55, 20}));
}

TEST_F(KitTest, EmptyBoxedTitleIsTwoCellsWide) {
  DrawBoxedTitle(prog.ui, 5, 5, "");
  // The border allows one blank on either side of the text, so a title of length 0 still has 2
  // cells inside.
  EXPECT_EQ(Text(4, 3, 6), "┌──┐");
  EXPECT_EQ(Text(5, 3, 6), "│  │");
  EXPECT_EQ(Text(6, 3, 6), "└──┘");
}

TEST_F(KitTest, MenuDrawsItemsAndHighlight) {
  DrawMenuScreen(prog.ui, "MAIN MENU", 31, 4);
  // The first colour pair, background before text, is for ordinary items and the second for the
  // chosen item, here 2.
  DrawMenu(prog.ui, ScreenId::MainMenu, 2, Colour::Blue, Colour::LightGray, Colour::Green, Colour::White);
  EXPECT_EQ(Text(10, 16, 42), "1. Load/Create Working File");
  EXPECT_EQ(Text(12, 19, 49), "2. Lottery Analysis/Predictions");
  // Items step two rows down and three columns right: item 5 is at row 10 + 8 and column 16 + 12.
  EXPECT_EQ(Text(18, 28, 50), "5. Going to play lotto!");
  EXPECT_EQ(Fg(16, 10), Colour::LightGray);
  EXPECT_EQ(BgAt(16, 10), Colour::Blue);
  EXPECT_EQ(Fg(19, 12), Colour::White);
  EXPECT_EQ(BgAt(19, 12), Colour::Green);
}

TEST_F(KitTest, FileFieldLabelsAllInOneColour) {
  // Both pairs are the same, so the chosen item does not stand out.
  DrawMenu(prog.ui, ScreenId::FileFields, 1, Colour::Blue, Colour::White, Colour::Blue, Colour::White);
  for (const auto& [col, row] : {std::pair{2, 2}, {2, 10}, {2, 12}}) {
    EXPECT_EQ(Fg(col, row), Colour::White);
    EXPECT_EQ(BgAt(col, row), Colour::Blue);
  }
}

TEST(PaletteTest, MonochromeRemapIsFixedAndIdempotent) {
  Palette p;
  p.ApplyMonochromeRemap();
  const std::array<uint8_t, 16> want{0, 0, 2, 3, 2, 0, 6, 15, 8, 10, 10, 10, 12, 10, 14, 10};
  EXPECT_EQ(p.slots, want);
  // The remap must assign fixed values, not look up the current ones: sending slot 7 through the
  // table again would turn its 15 into 10.
  p.ApplyMonochromeRemap();
  EXPECT_EQ(p.slots, want);
}

class MonochromeKitTest : public test::Session {
 protected:
  MonochromeKitTest() : Session(true) { prog.ui.palette.ApplyMonochromeRemap(); }
};

TEST_F(MonochromeKitTest, WhiteOnBlueBecomesLightGreenOnBlackButBoxesKeepFixedColours) {
  DrawMenuScreen(prog.ui, "X", 31, 4, false);
  // White, 15, becomes 10 and Blue, 1, becomes 0 through the remapped slots.
  EXPECT_EQ(Fg(31, 5), Colour::LightGreen);
  EXPECT_EQ(BgAt(31, 5), Colour::Black);
  DrawBox(prog.ui, 10, 10, 20, 12);
  // The box's corner is one cell outside its rectangle, and its colours do not pass through the
  // remap.
  EXPECT_EQ(Fg(9, 9), Colour::White);
  EXPECT_EQ(BgAt(9, 9), Colour::Blue);
}

}  // namespace
}  // namespace qv
