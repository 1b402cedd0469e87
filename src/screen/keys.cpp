/*
 * Turns raw key bytes into the one-byte codes the screens compare, and draws the two bottom rows.
 * ReadKeyCode fetches the bytes, FoldKey maps them, and the result stays in ui.keyCode. The row
 * writers narrow the window to a single row and then go back to ui.workWindow, so that must
 * already hold the caller's area.
 */
#include "screen/keys.h"

#include <array>
#include <string>

#include "core/scan_codes.h"

namespace qv {

namespace {

// The blanks the message line puts before each message.
constexpr std::array<int, 11> kMessageBlanks = {76, 24, 1, 16, 11, 7, 15, 11, 0, 21, 3};

}  // namespace

uint8_t FoldKey(uint8_t first, uint8_t scanCode) {
  uint8_t code = first;
  if (first == 13) code = key::Enter;
  if (first == 0) {
    switch (scanCode) {
      case scan::Home: code = key::Home; break;
      case scan::Up: code = key::Up; break;
      case scan::PgUp: code = key::PgUp; break;
      case scan::Left: code = key::Left; break;
      case scan::Right: code = key::Right; break;
      case scan::End: code = key::End; break;
      case scan::Down: code = key::Down; break;
      case scan::PgDn: code = key::PgDn; break;
      default: code = scanCode; break;
    }
  }
  // Runs after the mapping above: Right (124) and Left (126) lie beyond 'z' (122) and pass
  // unchanged, while 'q' (113) becomes 'Q' (81).
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
  return code;
}

uint8_t ReadKeyCode(Ui& ui) {
  const uint8_t first = ui.platform.ReadKey();
  Tone(ui.platform, 1000, 1);
  // An extended key comes as 0 and then its scan code; left unread, that second byte would be
  // taken for the next key.
  const uint8_t scan = first == 0 ? ui.platform.ReadKey() : 0;
  ui.keyCode = FoldKey(first, scan);
  return ui.keyCode;
}

void ShowMessage(Ui& ui, int number, int pauseTenths) {
  TextScreen& s = ui.screen();
  s.Window(1, 25, 80, 25);
  ui.Bg(Colour::Black);
  ui.Fg(Colour::LightRed);
  s.ClrScr();
  // at() throws for a number outside 0..10; a negative one turns into a huge index.
  s.Write(std::string(kMessageBlanks.at(static_cast<size_t>(number)), ' ') +
          std::string(MessageText(number)));
  if (number > 0) {
    Tone(ui.platform, 800, 250);
    ui.platform.Delay(pauseTenths * 100);
  }
  // Read while the message still stands; the caller finds the answer in ui.keyCode.
  if (number == message::CreateFileQuestion || number == message::DrawingExists) ReadKeyCode(ui);
  s.Window(ui.workWindow);
}

namespace {

// Writes a text on row 24 or 25 from a column, in the line's colours on black, and makes the
// work window current again.
void WriteBottomLine(Ui& ui, int row, Colour foreground, int column, std::string_view text) {
  TextScreen& s = ui.screen();
  s.Window(1, row, 80, row);
  ui.Bg(Colour::Black);
  ui.Fg(foreground);
  s.GotoXY(1, 1);
  // Blanks the row from column 1, so a shorter text leaves nothing of a longer one.
  s.ClrEol();
  s.GotoXY(column, 1);
  s.Write(text);
  s.Window(ui.workWindow);
}

}  // namespace

void ShowPrompt(Ui& ui, int number) {
  const std::string_view text = PromptText(number);
  WriteBottomLine(ui, 25, Colour::LightGreen, PromptColumn(text), text);
}

void ShowKeyHints(Ui& ui, int number) {
  WriteBottomLine(ui, 24, Colour::LightGray, 1, KeyHintText(number));
}

}  // namespace qv
