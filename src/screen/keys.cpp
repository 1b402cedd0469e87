/*
 * Turns raw keyboard input into one-byte codes and writes the two bottom rows of the screen. Key
 * reading passes through one folding step and leaves its result in ui.keyCode, where callers can
 * still find it after the call. Messages and prompts are looked up by number in fixed tables,
 * while key-hint lines are put together on demand. Each writer narrows the window to its own row
 * and ends by restoring ui.workWindow, so later output lands in the work area again.
 */
#include "screen/keys.h"

#include <array>
#include <string>

#include "core/scan_codes.h"

namespace qv {

namespace {

// Indexed by the constants of the message namespace, so the order is fixed; the empty entry 8
// keeps 9 and 10 in their places.
constexpr std::array<std::string_view, 11> kMessages = {
    "",  // message 0: the line is only cleared
    "Error in reading file !",
    "File not found in current directory. Do you want to create new file (Y/N) ?",
    "File Not Selected! Please Load or Create File",
    "Not Enough Data! Please Update or Choose Another File",
    "Error in Parameters! Please add more Numbers or decrease Picks",
    "Error in Parameters! Please decrease Gurantee",
    "File to large! Up to 200 drawings allowed in this version!",
    "",
    "Maximum 200 drawings allowed per file !",
    "This drawing is already in the database! Press D to Delete, E to Edit",
};
// Blanks written before the message of the same index; a message added or moved above needs the
// same change here.
constexpr std::array<int, 11> kMessageBlanks = {76, 24, 1, 16, 11, 7, 15, 11, 0, 21, 3};

// Indexed by the constants of the prompt namespace; the empty entry 38 keeps 39 and 40 in step
// with them.
constexpr std::array<std::string_view, 41> kPrompts = {
    "                                                                        ",
    "Press ENTER to create/load new file or add new lottery results",
    "ENTER name of file with lotto results or name of file to create",
    "ENTER the largest number you can pick in the lottery",
    "ENTER NEW date to ADD next lottery drawing or OLD date to EDIT or DELETE",
    "ENTER how many numbers you can choose in each drawing",
    "Press ENTER and type file name",
    "Press ENTER and type largest number you can pick in the lottery",
    "Press ENTER and type date of next lottery drawing",
    "ENTER date of the first lottery drawing",
    "ENTER winning number for above date",
    "Press ENTER to view next or previous lottery results",
    "Press ENTER to return to the MAIN MENU",
    "Press ESC to return to the FILE MENU",
    "Press ENTER to analyze different methods against past lotteries",
    "Press ESC to return to the ANALYSIS MENU",
    "Press ENTER to review analyzed methods",
    "Analysis in progress - Press any key to Interrupt",
    "Press ENTER to review methods ratings",
    "Press ENTER to review hit dates",
    "ENTER method to to be used for predictions",
    "Press ENTER to choose which methods will be used for predictions",
    "ENTER number of best methods to use for predictions",
    "Press ENTER to review predicted numbers",
    "Press ENTER to change Options",
    "Do you want to see predicted numbers during Analysing Methods? (YES/NO)",
    "Enter amount of numbers to generate by each method",
    "Enter minimum number of hits to consider method as effective",
    "Enter date of drawing to predict numbers for. (NEXT for Next Drawing)",
    "Press ENTER to Confirm Exit to DOS",
    "Enter number of picks for each ticket",
    "Press ENTER to Choose Parameters for wheeling",
    "Enter number to wheel",
    "Press ENTER to review wheeled numbers",
    "Press ESC to return to the WHEELING MENU",
    "Press ENTER to wheel numbers",
    "Wheeling in progress. Press any key to Interrupt",
    "Enter how many hits you want to be guaranteed",
    "",
    "Do you want to hear a sound when a method hit more then minimum picks?",
    "Enter Letter of the method to begin Analysis with",
};

// Key-hint lines: pieces at their columns; the rest of the 79-character line is blanks.
struct HintPiece {
  int column;
  std::string_view text;
};

std::string KeyHintLine(int number) {
  const std::string arrows = "Keys: \x18\x19";
  std::string line(79, ' ');
  // Overwrites blanks at a 1-based column, so the line keeps its length as long as the piece fits.
  // The menu piece has 22 characters and starts at 58, which ends it exactly at column 79.
  auto put = [&line](int column, std::string_view text) { line.replace(column - 1, text.size(), text); };
  switch (number) {
    case keyhints::Menu: put(58, arrows + " ENTER TAB ESC"); break;
    case keyhints::Paging:
      put(1, "CTRL+P to Print");
      put(44, arrows + " PgDn, PgUp Home End TAB ESC");
      break;
    case keyhints::Help: put(68, arrows + " ESC"); break;
    case keyhints::WheelParameters:
      put(1, "F1= FILL/CLEAR");
      put(18, "F2= FILL W/METHOD");
      put(59, "ARROWS DIGITS TAB ESC");
      break;
    default: line.assign(77, ' '); break;
  }
  return line;
}

}  // namespace

uint8_t FoldKey(uint8_t first, uint8_t scanCode) {
  uint8_t code = first;
  if (first == 13) code = key::Enter;
  if (first == 0) {
    // The codes given here share the byte range with typed characters: Down is 35, which is also
    // the code of #.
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
  // Runs after the scan codes are mapped, so callers compare letters with capitals only: d (100)
  // becomes D (68). Left (126) and Right (124) lie above z and pass unchanged.
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
  return code;
}

uint8_t ReadKeyCode(Ui& ui) {
  const uint8_t first = ui.platform.ReadKey();
  Tone(ui.platform, 1000, 1);
  // An extended key arrives as a 0 followed by its scan code. The second byte has to be taken
  // here, or the next call would read it as a key of its own.
  const uint8_t scan = first == 0 ? ui.platform.ReadKey() : 0;
  ui.keyCode = FoldKey(first, scan);
  return ui.keyCode;
}

// Gives the bare table text, to which ShowMessage adds the blanks. The checked lookup throws
// std::out_of_range for a number outside the table, a negative one included.
std::string_view MessageText(int number) {
  return kMessages.at(static_cast<size_t>(number));
}
std::string_view PromptText(int number) {
  return kPrompts.at(static_cast<size_t>(number));
}

int PromptColumn(std::string_view text) {
  // (80 - length) / 2 rounded to the nearest whole number, halves to the even neighbour.
  const int twice = 80 - static_cast<int>(text.size());
  // Integer division drops the half, which the last line restores only when the result is odd. A
  // text of 37 characters leaves 43, so 21 becomes 22; one of 39 leaves 41, and 20 stays.
  const int whole = twice / 2;
  if (twice % 2 == 0) return whole;
  return whole % 2 == 0 ? whole : whole + 1;
}

void ShowMessage(Ui& ui, int number, int pauseTenths) {
  TextScreen& s = ui.screen();
  s.Window(1, 25, 80, 25);
  ui.Bg(Colour::Black);
  ui.Fg(Colour::LightRed);
  s.ClrScr();
  s.Write(std::string(kMessageBlanks.at(static_cast<size_t>(number)), ' ') +
          std::string(MessageText(number)));
  // Message 0 skips the tone and the pause, so clearing the row costs no waiting.
  if (number > 0) {
    Tone(ui.platform, 800, 250);
    // Tenths of a second become milliseconds: 15 waits 1500.
    ui.platform.Delay(pauseTenths * 100);
  }
  // These two messages ask a question, and the answer is left in ui.keyCode for the caller, with
  // letters already in capitals.
  if (number == message::CreateFileQuestion || number == message::DrawingExists) ReadKeyCode(ui);
  s.Window(ui.workWindow);
}

namespace {

// Writes a text on row 24 or 25 from a column, in the line's colours on black, and makes the
// work window current again.
void WriteBottomLine(Ui& ui, int row, Colour foreground, int column, std::string_view text) {
  // The one-row window starts at screen column 1, so the column given is the same in the window
  // and on the screen, and the row inside it is 1.
  TextScreen& s = ui.screen();
  s.Window(1, row, 80, row);
  ui.Bg(Colour::Black);
  ui.Fg(foreground);
  s.GotoXY(1, 1);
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
  // The hint pieces already stand at their columns within the line, so it is written from column
  // 1; a number without hints gives a line of blanks.
  WriteBottomLine(ui, 24, Colour::LightGray, 1, KeyHintLine(number));
}

}  // namespace qv
