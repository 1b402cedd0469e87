/*
 * Keeps the cell buffer behind the text display and turns its characters into Unicode and UTF-8.
 * Both Write overloads and WriteLn end up in the cells, through Put or a faster copy of whole
 * runs, and LineFeed scrolls the window when the cursor is on its last row. The cursor counts from
 * the window's corner, while the cells are indexed from the screen's, so CursorRow and
 * CursorColumn convert between them. Cells are stored without a bounds check, which relies on
 * Window and GotoXY refusing bad positions.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace qv {

TextScreen::TextScreen() {
  ClrScr();
}

void TextScreen::Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) return;
  window_ = {left, top, right, bottom};
  // The old position may lie outside a smaller window, so the cursor has to go home with every
  // change of window.
  cursorX_ = 1;
  cursorY_ = 1;
}

void TextScreen::GotoXY(int column, int row) {
  // The limits are the window's size, not the screen's: in a window from column 11 to 20, columns
  // 1 to 10 are accepted.
  if (column < 1 || row < 1 || column > window_.right - window_.left + 1 ||
      row > window_.bottom - window_.top + 1)
    return;
  cursorX_ = column;
  cursorY_ = row;
}

void TextScreen::ClrScr() {
  const Cell blank{' ', attr_};
  for (int r = window_.top; r <= window_.bottom; ++r)
    for (int c = window_.left; c <= window_.right; ++c) cells_[r - 1][c - 1] = blank;
  cursorX_ = 1;
  cursorY_ = 1;
  ++generation_;
}

void TextScreen::ClrEol() {
  const Cell blank{' ', attr_};
  const int r = CursorRow();
  for (int c = CursorColumn(); c <= window_.right; ++c) cells_[r - 1][c - 1] = blank;
  ++generation_;
}

void TextScreen::TextColor(int colour) {
  const uint8_t fg = colour & 0x0F;
  // Colour 20 is 4 with blink: on an attribute of 0x17 it gives 0x94, the background bits kept by
  // the mask 0x70.
  const uint8_t blink = colour >= 16 ? 0x80 : 0;
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | fg | blink);
}

void TextScreen::TextBackground(int colour) {
  // The mask 0x8F keeps blink and foreground, so a background of 9 counts as 1 and cannot spill
  // into the blink bit.
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void TextScreen::ScrollUp() {
  const int width = window_.right - window_.left + 1;
  // Row r counts from 1 and the array from 0, so cells_[r] is the row below. Going downwards reads
  // each row before it is overwritten; a window of one row skips the loop and is only blanked.
  for (int r = window_.top; r < window_.bottom; ++r)
    std::copy_n(&cells_[r][window_.left - 1], width, &cells_[r - 1][window_.left - 1]);
  std::fill_n(&cells_[window_.bottom - 1][window_.left - 1], width, Cell{' ', attr_});
}

void TextScreen::LineFeed() {
  if (cursorY_ < window_.bottom - window_.top + 1)
    ++cursorY_;
  else
    ScrollUp();
}

void TextScreen::Put(uint8_t ch) {
  if (ch == '\r') {
    cursorX_ = 1;
    return;
  }
  if (ch == '\n') {
    LineFeed();
    return;
  }
  cells_[CursorRow() - 1][CursorColumn() - 1] = Cell{ch, attr_};
  if (cursorX_ < window_.right - window_.left + 1) {
    ++cursorX_;
  } else {
    cursorX_ = 1;
    LineFeed();
  }
}

void TextScreen::Write(std::string_view text) {
  const int width = window_.right - window_.left + 1;
  size_t i = 0;
  while (i < text.size()) {
    // A run of ordinary characters that ends before the last column of the row goes straight
    // into the cells; a line end, and the last column with its wrap, go through Put.
    size_t run = 0;
    // The last column is left out because filling it must wrap. At column 78 of 80 the room is 2,
    // the cursor stops at 80, and the next character goes through Put.
    const size_t room = cursorX_ < width ? static_cast<size_t>(width - cursorX_) : 0;
    while (run < room && i + run < text.size() && text[i + run] != '\r' && text[i + run] != '\n') ++run;
    if (run > 0) {
      Cell* cell = &cells_[CursorRow() - 1][CursorColumn() - 1];
      for (size_t k = 0; k < run; ++k) cell[k] = Cell{static_cast<uint8_t>(text[i + k]), attr_};
      cursorX_ += static_cast<int>(run);
      i += run;
    } else {
      Put(static_cast<uint8_t>(text[i++]));
    }
  }
  // Put does not count changes itself, so a whole text counts as one.
  ++generation_;
}

void TextScreen::Write(char c) {
  Put(static_cast<uint8_t>(c));
  ++generation_;
}

void TextScreen::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

std::string TextScreen::Utf8Row(int row) const {
  std::string s;
  for (int c = 0; c < kColumns; ++c) AppendUtf8(s, Cp437ToUnicode(cells_[row - 1][c].ch));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

namespace {
constexpr std::array<char16_t, 32> kLow = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                           0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                           0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                           0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  // The control codes have glyphs of their own here; CR and LF never reach the cells through Put.
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes reach up to 0xFFFF, enough for the 16-bit tables above: 0x2551 becomes E2 95 91.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace qv
