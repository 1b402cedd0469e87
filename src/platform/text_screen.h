#pragma once
// The 80 x 25 text display: a cell buffer with the services of a CRT-style console
// (current window, window-relative cursor, clearing, colours, writing with wrap and scroll).
// Pure logic: the terminal backend presents it, the tests read it back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // bit 7 blink, bits 4..6 background, bits 0..3 foreground
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int left = 1, top = 1, right = 80, bottom = 25;  // screen coordinates, inclusive
  bool operator==(const Rect&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  TextScreen();

  // Makes the rectangle the current window and puts the cursor at its (1, 1);
  // an impossible rectangle is ignored.
  void Window(int left, int top, int right, int bottom);
  void Window(const Rect& r) { Window(r.left, r.top, r.right, r.bottom); }
  Rect CurrentWindow() const { return window_; }

  // Window-relative cursor; a position outside the window is ignored.
  void GotoXY(int column, int row);
  int WhereX() const { return cursorX_; }
  int WhereY() const { return cursorY_; }

  void ClrScr();  // clears the window in the current background, cursor to (1, 1)
  void ClrEol();  // clears from the cursor to the end of its row within the window

  // 0..15; 16 and above: the colour of the low four bits, blinking.
  void TextColor(int colour);
  // Only the low three bits count.
  void TextBackground(int colour);
  uint8_t TextAttr() const { return attr_; }

  // Writes at the cursor: CR to column 1, LF one row down, anything else a character.
  // Wrap after the last column is eager: writing the bottom-right cell scrolls at once.
  void Write(std::string_view text);
  void Write(char c);
  void WriteLn(std::string_view text = {});  // text, then CR LF

  // Inspection (screen coordinates, 1-based).
  const Cell& cell(int column, int row) const { return cells_[row - 1][column - 1]; }
  std::string Utf8Row(int row) const;  // a row as UTF-8, trailing blanks removed
  // Absolute cursor position on the screen.
  int CursorColumn() const { return window_.left + cursorX_ - 1; }
  int CursorRow() const { return window_.top + cursorY_ - 1; }
  // Counts every change, so a presenter can tell when there is something new to show.
  uint64_t Generation() const { return generation_; }

 private:
  void Put(uint8_t ch);
  void LineFeed();
  void ScrollUp();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  Rect window_{};
  int cursorX_ = 1, cursorY_ = 1;
  uint8_t attr_ = 0x07;
  uint64_t generation_ = 0;
};

// Code page 437 byte to its Unicode code point (0 is shown as a blank).
char32_t Cp437ToUnicode(uint8_t byte);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace qv
