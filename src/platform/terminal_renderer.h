#pragma once
// Presents the 80 x 25 text screen on an ANSI/VT terminal: code page 437 as UTF-8 (or, in a
// locale of another character set, as TerminalGlyphs says), the DOS attributes as SGR colours
// (or, on a terminal without colours, as bold, reverse and blink), and only the cells that
// changed since the last frame sent. Pure: the terminal's state is the TerminalPicture passed
// in and out, so the output can be checked byte for byte.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal_type.h"
#include "platform/text_screen.h"

namespace qv {

// How the terminal takes the screen's characters. In a UTF-8 locale as UTF-8. In a locale of
// another character set as one byte each: ASCII as it is (and, in an ISO-8859-1 locale, the
// Latin-1 letters and signs), the frames in the terminal's line-drawing set where it has one
// (double lines drawn single) and else in ASCII (+ - |), the arrows as ^ v < >, shades and
// blocks as the set's or as #, anything else as ?.
struct TerminalGlyphs {
  struct Byte {
    char byte = '?';
    bool lineDrawing = false;  // drawn in the terminal's line-drawing set
  };
  bool utf8 = true;
  std::string enterLineDrawing, leaveLineDrawing, enableLineDrawing;
  std::array<Byte, 256> eightBit{};  // without UTF-8: what each code page 437 character is sent as

  // The glyphs for a locale of the character set named (as nl_langinfo names it: "UTF-8",
  // "ANSI_X3.4-1968", "ISO-8859-1", ...) on a terminal with the line-drawing strings given.
  static TerminalGlyphs For(std::string_view characterSet, const LineDrawingStrings& lineDrawing);
};

// True for the names of UTF-8 ("UTF-8", "utf8", any case).
bool IsUtf8CharacterSet(std::string_view name);

using ScreenCells = std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows>;

ScreenCells CellsOf(const TextScreen& screen);

// What the terminal shows after the output sent so far.
struct TerminalPicture {
  ScreenCells cells{};
  bool known = false;  // false: the next frame clears the terminal and paints every cell
  int pen = -1;        // the attribute the terminal writes with; -1 unknown
  int row = 0;         // cursor position (1-based); 0 unknown
  int column = 0;
  bool lineDrawing = false;  // in the terminal's line-drawing set (only ever within a frame)
};

// The output that turns the terminal's picture into the frame; updates the picture. A frame
// drawn in the line-drawing set leaves the terminal in its normal set at the end.
std::string RenderFrame(TerminalPicture& picture, const ScreenCells& frame, bool monochrome,
                        const TerminalGlyphs& glyphs = {});

// The SGR sequence that changes the pen from one attribute to another (previous -1: unknown);
// empty when the terminal would show both alike.
std::string SgrChange(uint8_t attr, int previous, bool monochrome);

// Moves the cursor unless the picture has it there already; updates the picture.
std::string PlaceCursor(TerminalPicture& picture, int row, int column);

// The last frame for the terminal's normal screen when the program has ended: the screen is
// cleared, the frame painted from the top-left corner in its colours (without colours, its
// text), and the cursor left at the text cursor, where what follows starts.
std::string LastFrameText(const ScreenCells& frame, int cursorRow, int cursorColumn, bool monochrome,
                          const TerminalGlyphs& glyphs = {});

// ANSI colour number (0..7) of a DOS colour number (0..7): red and blue change places.
constexpr std::array<int, 8> kAnsiOfDosColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace qv
