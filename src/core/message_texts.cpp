/*
 * Supplies the wording of the message, prompt and key-hint lines. Messages and prompts sit in two
 * fixed tables whose index is the number a caller passes, so the constants in message_texts.h and
 * the order of the entries must change together. Those lookups return views of string literals,
 * valid for the whole run, while a key-hint line is built afresh as a string of its own at each
 * call.
 */
#include "core/message_texts.h"

#include <array>
#include <string>

namespace qv {

namespace {

// Number 8 has no constant in namespace message, but its entry has to stay: without it, 9 would
// give the text of 10.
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
// Entry 38 has no constant either, but it keeps AskSoundOnHit at 39 and EnterStartingMethod at 40.
// An entry too few still compiles and leaves the last one empty.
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

}  // namespace

// A key-hint line: pieces at their columns; the rest of the 79-character line is blanks.
std::string KeyHintText(int number) {
  const std::string arrows = "Keys: \x18\x19";
  std::string line(79, ' ');
  // Columns count from 1. A piece overwrites as many blanks as it has characters, so the line
  // stays 79 long if the piece ends by column 79: at 58, the 8 characters of arrows and 14 more
  // fill columns 58 to 79.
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

std::string_view MessageText(int number) {
  // A number outside the table throws std::out_of_range; so does a negative one, which the cast
  // turns into a huge index.
  return kMessages.at(static_cast<size_t>(number));
}
std::string_view PromptText(int number) {
  return kPrompts.at(static_cast<size_t>(number));
}

int PromptColumn(std::string_view text) {
  // (80 - length) / 2 rounded to the nearest whole number, halves to the even neighbour.
  const int twice = 80 - static_cast<int>(text.size());
  const int whole = twice / 2;
  if (twice % 2 == 0) return whole;
  // For a text of up to 80 characters the exact value now lies halfway between whole and whole +
  // 1, and the even one is taken: 61 characters give 9.5 and column 10, 59 give 10.5 and also
  // column 10.
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace qv
