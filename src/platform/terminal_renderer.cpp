#include "platform/terminal_renderer.h"

namespace qv {

namespace {

// How close the next changed cell must be for rewriting the unchanged ones between to beat a
// cursor movement.
constexpr int kMaxGapRewrite = 4;

int Foreground(uint8_t attr) {
  return attr & 0x0F;
}
int Background(uint8_t attr) {
  return (attr >> 4) & 0x07;
}
bool Blinks(uint8_t attr) {
  return (attr & 0x80) != 0;
}

// On a terminal without colours: bright text is bold, any background but black is reverse video.
struct MonoLook {
  bool bold, reverse, blink;
  bool operator==(const MonoLook&) const = default;
};
MonoLook MonoLookOf(uint8_t attr) {
  return {Foreground(attr) > 8, Background(attr) != 0, Blinks(attr)};
}

void AddParameter(std::string& params, int n) {
  if (!params.empty()) params += ';';
  params += std::to_string(n);
}

int AnsiForeground(int fg) {
  return fg < 8 ? 30 + kAnsiOfDosColour[fg] : 90 + kAnsiOfDosColour[fg - 8];
}

// Characters that some terminals draw two cells wide (emoji-capable symbols): after one of them
// the cursor position is not trusted.
bool WidthUncertain(char32_t cp) {
  return cp >= 0x2600 && cp < 0x2700;
}

void AppendCell(std::string& out, TerminalPicture& picture, const Cell& cell, int row, int column,
                bool monochrome) {
  out += SgrChange(cell.attr, picture.pen, monochrome);
  picture.pen = cell.attr;
  const char32_t cp = Cp437ToUnicode(cell.ch);
  AppendUtf8(out, cp);
  picture.cells[row - 1][column - 1] = cell;
  if (column == TextScreen::kColumns || WidthUncertain(cp)) {
    picture.row = picture.column = 0;  // line wrap is off: the cursor stays in the last column
  } else {
    picture.row = row;
    picture.column = column + 1;
  }
}

bool SameLook(uint8_t a, uint8_t b, bool monochrome) {
  return monochrome ? MonoLookOf(a) == MonoLookOf(b) : a == b;
}

}  // namespace

ScreenCells CellsOf(const TextScreen& screen) {
  ScreenCells cells;
  for (int r = 1; r <= TextScreen::kRows; ++r)
    for (int c = 1; c <= TextScreen::kColumns; ++c) cells[r - 1][c - 1] = screen.cell(c, r);
  return cells;
}

std::string SgrChange(uint8_t attr, int previous, bool monochrome) {
  std::string params;
  if (monochrome) {
    const MonoLook now = MonoLookOf(attr);
    if (previous >= 0) {
      const MonoLook was = MonoLookOf(static_cast<uint8_t>(previous));
      if (now == was) return {};
      // Old terminals know no "off" codes, so anything switched off starts from a reset.
      const bool reset =
          (was.bold && !now.bold) || (was.reverse && !now.reverse) || (was.blink && !now.blink);
      if (reset) AddParameter(params, 0);
      if (now.bold && (reset || !was.bold)) AddParameter(params, 1);
      if (now.blink && (reset || !was.blink)) AddParameter(params, 5);
      if (now.reverse && (reset || !was.reverse)) AddParameter(params, 7);
    } else {
      AddParameter(params, 0);
      if (now.bold) AddParameter(params, 1);
      if (now.blink) AddParameter(params, 5);
      if (now.reverse) AddParameter(params, 7);
    }
    return "\x1b[" + params + "m";
  }
  const bool known = previous >= 0;
  const auto was = static_cast<uint8_t>(previous);
  if (known && was == attr) return {};
  if (!known) AddParameter(params, 0);
  if (!known || Foreground(was) != Foreground(attr)) AddParameter(params, AnsiForeground(Foreground(attr)));
  if (!known || Background(was) != Background(attr))
    AddParameter(params, 40 + kAnsiOfDosColour[Background(attr)]);
  if (Blinks(attr) && (!known || !Blinks(was))) AddParameter(params, 5);
  if (!Blinks(attr) && known && Blinks(was)) AddParameter(params, 25);
  return "\x1b[" + params + "m";
}

std::string PlaceCursor(TerminalPicture& picture, int row, int column) {
  if (picture.row == row && picture.column == column) return {};
  picture.row = row;
  picture.column = column;
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string RenderFrame(TerminalPicture& picture, const ScreenCells& frame, bool monochrome) {
  std::string out;
  const bool repaint = !picture.known;
  if (repaint) {
    out += "\x1b[0m\x1b[H\x1b[2J";  // also clears what lies beyond 80 x 25 on a larger terminal
    picture.pen = -1;
    picture.row = picture.column = 1;
    picture.known = true;
  }
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const auto& want = frame[r - 1];
    const auto& have = picture.cells[r - 1];
    for (int c = 1; c <= TextScreen::kColumns; ++c) {
      if (!repaint && have[c - 1] == want[c - 1]) continue;
      const int gap = c - picture.column;
      bool rewrite = picture.row == r && gap > 0 && gap <= kMaxGapRewrite;
      for (int g = picture.column; rewrite && g < c; ++g)
        rewrite = SameLook(want[g - 1].attr, static_cast<uint8_t>(picture.pen), monochrome) &&
                  !WidthUncertain(Cp437ToUnicode(want[g - 1].ch));
      if (rewrite) {
        for (int g = picture.column; g < c; ++g) AppendCell(out, picture, want[g - 1], r, g, monochrome);
      } else {
        out += PlaceCursor(picture, r, c);
      }
      AppendCell(out, picture, want[c - 1], r, c, monochrome);
    }
  }
  return out;
}

std::string LastFrameText(const ScreenCells& frame, int cursorRow, int cursorColumn, bool monochrome) {
  // Whatever the terminal showed before the program started goes, on a larger terminal too.
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const auto& row = frame[r - 1];
    // In colour every cell is written, so black stays black on a terminal of another background;
    // without colours a row ends at its last character.
    int length = TextScreen::kColumns;
    if (monochrome)
      while (length > 0 &&
             (row[length - 1].ch == ' ' || row[length - 1].ch == 0 || row[length - 1].ch == 0xFF))
        --length;
    if (length == 0) continue;
    out += "\x1b[" + std::to_string(r) + ";1H";
    int pen = -1;
    for (int c = 1; c <= length; ++c) {
      const Cell& cell = row[c - 1];
      if (!monochrome) {
        out += SgrChange(cell.attr, pen, false);
        pen = cell.attr;
      }
      AppendUtf8(out, Cp437ToUnicode(cell.ch));
    }
  }
  out += "\x1b[0m\x1b[" + std::to_string(cursorRow) + ";" + std::to_string(cursorColumn) + "H";
  return out;
}

}  // namespace qv
