#pragma once
// Presents the 80 x 25 text screen on an ANSI/VT terminal: code page 437 as UTF-8, the DOS
// attributes as SGR colours (or, on a terminal without colours, as bold, reverse and blink),
// and only the cells that changed since the last frame sent. Pure: the terminal's state is
// the TerminalPicture passed in and out, so the output can be checked byte for byte.

#include <array>
#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace qv {

using ScreenCells = std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows>;

ScreenCells CellsOf(const TextScreen& screen);

// What the terminal shows after the output sent so far.
struct TerminalPicture {
  ScreenCells cells{};
  bool known = false;  // false: the next frame clears the terminal and paints every cell
  int pen = -1;        // the attribute the terminal writes with; -1 unknown
  int row = 0;         // cursor position (1-based); 0 unknown
  int column = 0;
};

// The output that turns the terminal's picture into the frame; updates the picture.
std::string RenderFrame(TerminalPicture& picture, const ScreenCells& frame, bool monochrome);

// The SGR sequence that changes the pen from one attribute to another (previous -1: unknown);
// empty when the terminal would show both alike.
std::string SgrChange(uint8_t attr, int previous, bool monochrome);

// Moves the cursor unless the picture has it there already; updates the picture.
std::string PlaceCursor(TerminalPicture& picture, int row, int column);

// The last frame for the terminal's normal screen when the program has ended: the screen is
// cleared, the frame painted from the top-left corner in its colours (without colours, its
// text), and the cursor left at the text cursor, where what follows starts.
std::string LastFrameText(const ScreenCells& frame, int cursorRow, int cursorColumn, bool monochrome);

// ANSI colour number (0..7) of a DOS colour number (0..7): red and blue change places.
constexpr std::array<int, 8> kAnsiOfDosColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace qv
