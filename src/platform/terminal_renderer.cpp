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
// the cursor position is not trusted. Sent as single bytes, every character takes one cell.
bool WidthUncertain(char32_t cp, const TerminalGlyphs& glyphs) {
  return glyphs.utf8 && cp >= 0x2600 && cp < 0x2700;
}

// A character of code page 437 that a VT100's line-drawing set has, and what stands for it in
// ASCII where the terminal has no such set.
struct LineDrawn {
  char32_t cp;
  char letter;  // the VT100 letter that draws it in the line-drawing set
  char ascii;
};
constexpr LineDrawn kLineDrawn[] = {
    {0x2500, 'q', '-'}, {0x2550, 'q', '-'},  {0x2502, 'x', '|'}, {0x2551, 'x', '|'},  // lines
    {0x250C, 'l', '+'}, {0x2510, 'k', '+'},  {0x2514, 'm', '+'}, {0x2518, 'j', '+'},  // corners
    {0x251C, 't', '+'}, {0x2524, 'u', '+'},  {0x252C, 'w', '+'}, {0x2534, 'v', '+'},  // tees
    {0x253C, 'n', '+'}, {0x2591, 'a', '#'},  {0x2592, 'a', '#'}, {0x2593, 'a', '#'},  // cross, shades
    {0x2588, '0', '#'}, {0x2584, '0', '#'},  {0x2580, '0', '#'}, {0x258C, '0', '#'},  // blocks
    {0x2590, '0', '#'}, {0x00B0, 'f', '\''}, {0x00B1, 'g', '#'}, {0x2264, 'y', '<'}, {0x2265, 'z', '>'},
    {0x03C0, '{', '*'}, {0x00A3, '}', 'f'},  {0x00B7, '~', 'o'}, {0x2219, '~', 'o'},
};

// The double and mixed lines of U+2552..U+256C, each as the single line of its shape: three
// of a kind (single-double, double-single, double) in the order of their corners and tees.
constexpr char32_t kDoubleLinesFirst = 0x2552, kDoubleLinesLast = 0x256C;
constexpr char32_t kSingleLineOfShape[] = {0x250C, 0x2510, 0x2514, 0x2518, 0x251C,
                                           0x2524, 0x252C, 0x2534, 0x253C};

// Arrows, in ASCII whatever the terminal has.
struct Arrow {
  char32_t cp;
  char ascii;
};
constexpr Arrow kArrows[] = {{0x2191, '^'}, {0x2193, 'v'}, {0x2192, '>'}, {0x2190, '<'},
                             {0x25B2, '^'}, {0x25BC, 'v'}, {0x25BA, '>'}, {0x25C4, '<'}};

const LineDrawn* LineDrawnOf(char32_t cp) {
  if (cp >= kDoubleLinesFirst && cp <= kDoubleLinesLast)
    cp = kSingleLineOfShape[(cp - kDoubleLinesFirst) / 3];
  for (const LineDrawn& d : kLineDrawn)
    if (d.cp == cp) return &d;
  return nullptr;
}

void AppendGlyph(std::string& out, bool& lineDrawing, const TerminalGlyphs& glyphs, uint8_t ch) {
  if (glyphs.utf8) {
    AppendUtf8(out, Cp437ToUnicode(ch));
    return;
  }
  const TerminalGlyphs::Byte glyph = glyphs.eightBit[ch];
  if (glyph.lineDrawing != lineDrawing) {
    out += glyph.lineDrawing ? glyphs.enterLineDrawing : glyphs.leaveLineDrawing;
    lineDrawing = glyph.lineDrawing;
  }
  out += glyph.byte;
}

// Back to the terminal's normal set when the line-drawing set is in use.
void LeaveLineDrawing(std::string& out, bool& lineDrawing, const TerminalGlyphs& glyphs) {
  if (!lineDrawing) return;
  out += glyphs.leaveLineDrawing;
  lineDrawing = false;
}

void AppendCell(std::string& out, TerminalPicture& picture, const Cell& cell, int row, int column,
                bool monochrome, const TerminalGlyphs& glyphs) {
  out += SgrChange(cell.attr, picture.pen, monochrome);
  picture.pen = cell.attr;
  AppendGlyph(out, picture.lineDrawing, glyphs, cell.ch);
  picture.cells[row - 1][column - 1] = cell;
  if (column == TextScreen::kColumns || WidthUncertain(Cp437ToUnicode(cell.ch), glyphs)) {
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

bool IsUtf8CharacterSet(std::string_view name) {
  std::string plain;
  for (char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return plain == "utf8";
}

TerminalGlyphs TerminalGlyphs::For(std::string_view characterSet, const LineDrawingStrings& lineDrawing) {
  TerminalGlyphs glyphs;
  glyphs.utf8 = IsUtf8CharacterSet(characterSet);
  if (glyphs.utf8) return glyphs;
  std::string plain;
  for (char c : characterSet)
    if (c != '-' && c != '_') plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const bool latin1 = plain == "ISO88591" || plain == "LATIN1";
  // The byte the terminal draws each VT100 line-drawing letter with: acsc's pairs.
  std::array<char, 128> drawnWith{};
  for (size_t i = 0; i + 1 < lineDrawing.pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(lineDrawing.pairs[i]);
    if (letter < drawnWith.size()) drawnWith[letter] = lineDrawing.pairs[i + 1];
  }
  glyphs.enterLineDrawing = lineDrawing.enter;
  glyphs.leaveLineDrawing = lineDrawing.leave;
  glyphs.enableLineDrawing = lineDrawing.enable;
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(ch));
    Byte& glyph = glyphs.eightBit[static_cast<size_t>(ch)];
    // ASCII, and in Latin-1 its letters and signs (the no-break space among them), as they are.
    if ((cp >= 0x20 && cp < 0x7F) || (latin1 && cp >= 0xA0 && cp <= 0xFF)) {
      glyph.byte = static_cast<char>(cp);
    } else if (cp == 0x00A0) {
      glyph.byte = ' ';
    } else if (const LineDrawn* drawn = LineDrawnOf(cp)) {
      const char with = drawnWith[static_cast<unsigned char>(drawn->letter)];
      glyph = with != 0 ? Byte{with, true} : Byte{drawn->ascii, false};
    } else {
      for (const Arrow& arrow : kArrows)
        if (arrow.cp == cp) glyph.byte = arrow.ascii;
    }
  }
  return glyphs;
}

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

std::string RenderFrame(TerminalPicture& picture, const ScreenCells& frame, bool monochrome,
                        const TerminalGlyphs& glyphs) {
  std::string out;
  const bool repaint = !picture.known;
  if (repaint) {
    out += "\x1b[0m\x1b[H\x1b[2J";  // also clears what lies beyond 80 x 25 on a larger terminal
    if (!glyphs.utf8) out += glyphs.enableLineDrawing;
    picture.pen = -1;
    picture.row = picture.column = 1;
    picture.known = true;
    picture.lineDrawing = false;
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
                  !WidthUncertain(Cp437ToUnicode(want[g - 1].ch), glyphs);
      if (rewrite) {
        for (int g = picture.column; g < c; ++g)
          AppendCell(out, picture, want[g - 1], r, g, monochrome, glyphs);
      } else {
        out += PlaceCursor(picture, r, c);
      }
      AppendCell(out, picture, want[c - 1], r, c, monochrome, glyphs);
    }
  }
  // Whatever is written between frames (a notice, the suspend, the end) finds the normal set.
  LeaveLineDrawing(out, picture.lineDrawing, glyphs);
  return out;
}

std::string LastFrameText(const ScreenCells& frame, int cursorRow, int cursorColumn, bool monochrome,
                          const TerminalGlyphs& glyphs) {
  // Whatever the terminal showed before the program started goes, on a larger terminal too.
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  if (!glyphs.utf8) out += glyphs.enableLineDrawing;
  bool lineDrawing = false;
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
      AppendGlyph(out, lineDrawing, glyphs, cell.ch);
    }
  }
  LeaveLineDrawing(out, lineDrawing, glyphs);
  out += "\x1b[0m\x1b[" + std::to_string(cursorRow) + ";" + std::to_string(cursorColumn) + "H";
  return out;
}

}  // namespace qv
