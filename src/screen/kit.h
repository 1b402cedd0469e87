#pragma once
// Screen areas, frames, boxes, the menu table and the title line.

#include <array>
#include <initializer_list>
#include <string_view>

#include "core/program_name.h"
#include "screen/ui.h"

namespace qv {

inline constexpr Rect kMenuWorkWindow{1, 2, 80, 23};

struct MenuItem {
  std::string_view text;  // padded to the menu's common width; empty: an empty slot
  uint8_t column = 0, row = 0;
};
using Menu = std::array<MenuItem, 8>;

const Menu& MenuTable(ScreenId menu);

// Sets the work window to the whole screen, clears it to black and writes the title in Cyan.
void ShowTitleLine(Ui& ui);
// The double frame of the work area, drawn in the window (1, 2, 80, 24), which stays current.
void DrawScreenFrame(Ui& ui);
// A single-line border one cell outside the rectangle (screen coordinates) in White on Blue;
// the rectangle becomes the current window.
void DrawBox(Ui& ui, int left, int top, int right, int bottom);
// Blanks the cells DrawBox would draw, in the same White on Blue; the rectangle becomes the
// current window.
void EraseBox(Ui& ui, int left, int top, int right, int bottom);
// A single-line box around a text at a window-relative position, in the current colours.
void DrawBoxedTitle(Ui& ui, int column, int row, std::string_view text);
void DrawMenuItem(Ui& ui, ScreenId menu, int item, Colour background, Colour foreground);
void DrawMenu(Ui& ui, ScreenId menu, int selected, Colour background, Colour foreground,
              Colour highlightBackground, Colour highlightForeground);

// A menu screen: the work window (1, 2, 80, 23) cleared in White on Blue, the boxed title and,
// unless told otherwise, the double frame.
void DrawMenuScreen(Ui& ui, std::string_view title, int titleColumn, int titleRow, bool frame = true);

// What a result window shows while it has no result: lines in Cyan from column 1 of a row of the
// current window, then the call to press Enter in Green at its own position.
void WriteExplanation(Ui& ui, int firstRow, std::initializer_list<std::string_view> lines, int actionColumn,
                      std::string_view action);

// Writes a text at a window-relative position in the current colours.
void WriteAt(Ui& ui, int column, int row, std::string_view text);

}  // namespace qv
