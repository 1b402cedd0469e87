/*
 * Draws the fixed parts of the text screens: menus from one table, frames, boxes, titles and
 * explanations. Two kinds of coordinates meet here. DrawBox and EraseBox take screen positions,
 * write through a full-screen window and then make their rectangle current, whereas WriteAt,
 * DrawBoxedTitle and DrawMenuItem count from the corner of the current window, so the caller must
 * set that window first. The colours and window a function sets stay in force for whatever is
 * written next.
 */
#include "screen/kit.h"

#include <string>

namespace qv {

namespace {

// Indexed by the number of a ScreenId: the empty entry 0 keeps menus 1 to 6 at their own numbers.
// A menu with fewer than eight items leaves the rest of its slots empty.
constexpr std::array<Menu, 7> kMenus = {{
    {},
    {{{"1. Load/Create Working File", 16, 9},
      {"2. Lottery Analysis/Predictions", 19, 11},
      {"3. Vantix's Wheeling System", 22, 13},
      {"4. Introduction/Instructions", 25, 15},
      {"5. Going to play lotto!", 28, 17}}},
    {{{"Configure/Update ", 4, 8}, {"Display          ", 4, 12}, {"Exit             ", 4, 16}}},
    {{{"File Name:", 2, 2}, {"Largest Number (Range):", 2, 10}, {"Enter date:", 2, 12}}},
    {{{"Analyze Methods ", 3, 7},
      {"Display Ratings ", 3, 9},
      {"Display Hit Dates", 3, 11},
      {"Choose Methods  ", 3, 13},
      {"Predict!        ", 3, 15},
      {"Options          ", 3, 17},
      {"Exit           ", 3, 19}}},
    {{{"Enter Parameters", 4, 8}, {"Wheel           ", 4, 12}, {"Exit            ", 4, 16}}},
    {{{"Quorvantixel  ", 2, 6},
      {"Methods", 2, 8},
      {"Vantix Wheeling", 2, 10},
      {"Past Lotteries", 2, 12},
      {"Playing DECCO ", 2, 14},
      {"Playing DAILY", 2, 16},
      {"Files", 2, 18},
      {"Exit", 2, 20}}},
}};

// Single bytes of code page 437, so one char fills one screen cell and a string's length is its
// width.
constexpr char kDoubleTopLeft = static_cast<char>(201), kDoubleHorizontal = static_cast<char>(205),
               kDoubleTopRight = static_cast<char>(187), kDoubleVertical = static_cast<char>(186),
               kDoubleBottomLeft = static_cast<char>(200), kDoubleBottomRight = static_cast<char>(188);
constexpr char kTopLeft = static_cast<char>(218), kHorizontal = static_cast<char>(196),
               kTopRight = static_cast<char>(191), kVertical = static_cast<char>(179),
               kBottomLeft = static_cast<char>(192), kBottomRight = static_cast<char>(217);

// Writes at absolute screen coordinates through a full-screen window, leaving that window current.
void PutAbsolute(TextScreen& s, int column, int row, std::string_view text) {
  // GotoXY counts from the current window's corner, so the whole screen must be current for column
  // and row to be absolute.
  s.Window(1, 1, 80, 25);
  s.GotoXY(column, row);
  s.Write(text);
}

}  // namespace

const Menu& MenuTable(ScreenId menu) {
  // at() throws std::out_of_range for a number above 6, such as ScreenId::WheelParameters (100).
  return kMenus.at(static_cast<size_t>(menu));
}

void WriteExplanation(Ui& ui, int firstRow, std::initializer_list<std::string_view> lines, int actionColumn,
                      std::string_view action) {
  // The action stays on this row however many lines there are, so the lines must end above it:
  // from row 3, thirteen lines fill rows 3 to 15.
  constexpr int kActionRow = 16;
  TextScreen& s = ui.screen();
  ui.Fg(Colour::Cyan);
  s.GotoXY(1, firstRow);
  for (std::string_view line : lines) s.WriteLn(line);
  ui.Fg(Colour::Green);
  WriteAt(ui, actionColumn, kActionRow, action);
}

void WriteAt(Ui& ui, int column, int row, std::string_view text) {
  ui.screen().GotoXY(column, row);
  ui.screen().Write(text);
}

void ShowTitleLine(Ui& ui) {
  ui.SetWorkWindow({1, 1, 80, 25});
  ui.Bg(Colour::Black);
  ui.Fg(Colour::Cyan);
  ui.screen().ClrScr();
  WriteAt(ui, 1, 1, std::string(kProgramTitle) + std::string(kVersion));
}

void DrawScreenFrame(Ui& ui) {
  TextScreen& s = ui.screen();
  // This window has 23 rows and the frame uses 22, so the bottom right corner is not written into
  // the window's last cell, where a text window would scroll.
  s.Window(1, 2, 80, 24);
  const std::string line(78, kDoubleHorizontal);
  s.GotoXY(1, 1);
  s.Write(kDoubleTopLeft + line + kDoubleTopRight);
  for (int row = 2; row <= 21; ++row) {
    s.GotoXY(1, row);
    s.Write(kDoubleVertical);
    s.GotoXY(80, row);
    s.Write(kDoubleVertical);
  }
  s.GotoXY(1, 22);
  s.Write(kDoubleBottomLeft + line + kDoubleBottomRight);
}

void DrawBox(Ui& ui, int left, int top, int right, int bottom) {
  TextScreen& s = ui.screen();
  s.TextBackground(1);
  s.TextColor(15);
  // The sides stand outside the rectangle: columns 28 to 59 give 32 line characters, and with the
  // corners the border runs from column 27 to 60. The rectangle therefore needs a free cell on
  // every side.
  const std::string line(right - left + 1, kHorizontal);
  PutAbsolute(s, left - 1, top - 1, kTopLeft + line + kTopRight);
  for (int row = top; row <= bottom; ++row) {
    PutAbsolute(s, left - 1, row, std::string(1, kVertical));
    PutAbsolute(s, right + 1, row, std::string(1, kVertical));
  }
  PutAbsolute(s, left - 1, bottom + 1, kBottomLeft + line + kBottomRight);
  s.Window(left, top, right, bottom);
}

void EraseBox(Ui& ui, int left, int top, int right, int bottom) {
  TextScreen& s = ui.screen();
  s.TextBackground(1);
  s.TextColor(15);
  // Two longer than the line in DrawBox because it covers the corners too. Just the border is
  // blanked; text inside the rectangle stays.
  const std::string line(right - left + 3, ' ');
  PutAbsolute(s, left - 1, top - 1, line);
  for (int row = top; row <= bottom; ++row) {
    PutAbsolute(s, left - 1, row, " ");
    PutAbsolute(s, right + 1, row, " ");
  }
  PutAbsolute(s, left - 1, bottom + 1, line);
  s.Window(left, top, right, bottom);
}

void DrawBoxedTitle(Ui& ui, int column, int row, std::string_view text) {
  const int length = static_cast<int>(text.size());
  // One blank column is left on each side of the text. "MAIN MENU" at column 8 fills columns 8 to
  // 16, with the sides at 6 and 18.
  const std::string line(length + 2, kHorizontal);
  WriteAt(ui, column - 2, row - 1, kTopLeft + line + kTopRight);
  WriteAt(ui, column - 2, row, std::string(1, kVertical));
  WriteAt(ui, column + length + 1, row, std::string(1, kVertical));
  WriteAt(ui, column - 2, row + 1, kBottomLeft + line + kBottomRight);
  WriteAt(ui, column, row, text);
}

void DrawMenuItem(Ui& ui, ScreenId menu, int item, Colour background, Colour foreground) {
  // Items count from 1 and the index is unchecked, so item must be 1 to 8. An empty slot has
  // position 0, 0 and writes no characters.
  const MenuItem& m = MenuTable(menu)[item - 1];
  ui.Bg(background);
  ui.Fg(foreground);
  ui.screen().GotoXY(m.column, m.row);
  ui.screen().Write(m.text);
}

void DrawMenu(Ui& ui, ScreenId menu, int selected, Colour background, Colour foreground,
              Colour highlightBackground, Colour highlightForeground) {
  // All eight slots are drawn, whatever the menu's length. The selected item is then drawn again
  // on top, so the highlight colours are the ones left in force.
  for (int item = 1; item <= 8; ++item) DrawMenuItem(ui, menu, item, background, foreground);
  DrawMenuItem(ui, menu, selected, highlightBackground, highlightForeground);
}

void DrawMenuScreen(Ui& ui, std::string_view title, int titleColumn, int titleRow, bool frame) {
  ui.SetWorkWindow(kMenuWorkWindow);
  ui.Bg(Colour::Blue);
  ui.Fg(Colour::White);
  ui.screen().ClrScr();
  DrawBoxedTitle(ui, titleColumn, titleRow, title);
  // Comes last because it changes the current window to rows 2 to 24, while ui.workWindow keeps
  // kMenuWorkWindow.
  if (frame) DrawScreenFrame(ui);
}

}  // namespace qv
