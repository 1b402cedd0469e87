/*
 * Holds the help texts as constant pieces and writes the chosen page beside a topic menu.
 * RunHelpPages sets up a submenu with two callbacks: one draws the surrounding screen, the other
 * takes a topic number, looks up its page in a table and writes the pieces in order. Rows break
 * both at explicit line ends and where the window wraps, so FitsPageWindow replays the cursor's
 * steps at compile time for each topic, and a page that would scroll stops the build.
 */
#include "help/help_pages.h"

#include <array>
#include <span>
#include <string_view>

#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/submenu.h"

namespace qv {

namespace {

// A page is written piece after piece from the top-left cell of the page window. A line piece
// ends with a line end; a run-on piece does not, so the next piece goes on where it stopped.
// The window wraps after its 62nd column: a row of exactly 62 characters that another row follows
// is a run-on piece, and the last row of a full page is one, so that nothing scrolls the page.
struct HelpPiece {
  // A view without a copy: the pages point at string literals and kVersion, which live as long as
  // the program.
  std::string_view text;
  bool lineEnd;
};

constexpr HelpPiece Line(std::string_view text) {
  return {text, true};
}
constexpr HelpPiece RunOn(std::string_view text) {
  return {text, false};
}

// The first row is made of three pieces of 19, 4 and 38 characters, 61 in all, one short of the
// wrap. A kVersion one character longer would wrap the row and then end it again, adding an empty
// row; the page's 17 rows would become 18, and the last line end would fail the check below.
constexpr std::array kQuorvantixelPage{
    RunOn("Quorvantixel (ver. "),
    RunOn(kVersion),
    Line(") will improve your chances of winning"),
    Line("in lotteries. Many lottery programs only show you tables and"),
    Line("graphs of past drawings and leave all of the analysis to you."),
    Line(""),
    Line("Quorvantixel manages thousands of prediction methods and it"),
    Line("checks which of them would have predicted the right numbers"),
    Line("in the past drawings, and how often."),
    Line(""),
    Line("For this it needs a file with the results of past drawings of"),
    Line("your lottery. At least 50 drawings are recommended."),
    Line(""),
    Line("After the analysis Quorvantixel shows the ratings of all the"),
    Line("effective methods, and any of them can then predict the"),
    Line("numbers of the next drawing."),
    Line(""),
    Line("Quorvantixel cannot guarantee that you will win the jackpot,"),
    Line("but it often wins smaller prizes, up to 60% of the time."),
};

constexpr std::array kMethodsPage{
    Line(""),
    Line(""),
    Line("For description of how the Quorvantixel's methods work"),
    Line("please read the file 'methods.txt' which should answer"),
    Line("most of the questions you may have."),
};

// The 28 tickets of the example are the number of ways to choose 6 numbers out of 8: 8 * 7 / 2.
constexpr std::array kWheelingPage{
    Line(""),
    Line("Vantix's Wheeling System is for the times you want to play"),
    RunOn("more numbers than one ticket allows. For example, in a lottery"),
    Line("where you pick 6, you can play 8 numbers on 28 tickets."),
    Line(""),
    Line("The system makes the tickets from the numbers you enter under"),
    Line("ENTER PARAMETERS of the WHEELING MENU (up to 18 numbers),"),
    Line("together with the number of picks for each ticket."),
    Line(""),
    RunOn("You can also enter a guarantee: the number of hits you want to"),
    Line("be guaranteed if all of the winning numbers are among yours."),
    Line(""),
    Line("While you review the tickets you can print them with CTRL+P."),
    Line(""),
    RunOn("The tickets are also in the file 'wheel.lot', so you can still"),
    Line("find them there after the program ends."),
};

// The uneven spacing, as in "for  Quorvantixel" and "files,here", brings the run-on rows to
// exactly 62 characters. With one character fewer, the next piece would begin in the last column
// of the same row.
constexpr std::array kPastLotteriesPage{
    RunOn("To make it possible for  Quorvantixel to find the best methods"),
    Line("of prediction, you must provide the results of past lottery"),
    RunOn("drawings. However Quorvantixel has FILE CREATE/UPDATE options,"),
    Line("you may still need to make some changes to the existing files."),
    RunOn("To insure that the program will read data from your files,here"),
    Line("is the required format of data in any file:"),
    Line(""),
    Line("DATE1 #1 #2 .. #n(ENTER)"),
    Line("DATE2 #1 #2 .. #n(ENTER)"),
    Line(".."),
    Line("DATEx #1 #2 .. #n(ENTER)"),
    Line(""),
    Line("There must be a ' '(SPACE) after each DATE  and NUMBER. Each"),
    RunOn("line must contain one DRAWING and end with the ASCII code #13."),
    Line("There is an 8 character max. for DATES and 2 max. for NUMBERS."),
    RunOn("You can use any editor to enter or change data in the files."),
};

// Seventeen line pieces leave the cursor on row 18, the last of the window, so another line piece
// would not fit.
constexpr std::array kDeccoPage{
    Line("DECCO is a lottery played with cards. Quorvantixel works with"),
    Line("numbers, so each card of a drawing must be written in your"),
    Line("results file as a number:"),
    Line(""),
    Line("ACE  :     1"),
    Line("2    :     2"),
    Line("3..8 :   3..8"),
    Line("9    :     9"),
    Line("10   :    10"),
    Line("JACK :    11"),
    Line("QUEEN:    12"),
    Line("KING :    13"),
    Line(""),
    Line("For example, a drawing of JACK, 3, ACE and KING on 3/24/93 is"),
    Line("written as:"),
    Line(""),
    Line("3/24/93 11 3 1 13"),
};

constexpr std::array kDailyPage{
    Line("In the DAILY games (STRAIGHT play) the drawn digits run from"),
    Line("0 to 9. Quorvantixel does not use 0 as a number, so every 0"),
    Line("in your results file must be written as 10."),
    Line(""),
    Line("For example, if 3-0-7 was drawn on 3/24/93, the line in the"),
    Line("file must be:"),
    Line(""),
    Line("3/24/93 3 10 7"),
    Line(""),
    Line("The largest number you can pick in this lottery is then 10."),
    Line(""),
    Line("You will find an example of such a file in the sample file"),
    Line("'daily3.ca'."),
};

// Sixteen rows come before the last piece, whose 110 characters take 62 columns of row 17 and 48
// of row 18. It has to be a run-on piece: a line end after it would step to row 19 and scroll the
// page.
constexpr std::array kFilesPage{
    RunOn("Whenever you  work with the Quorvantixel it saves  some of the"),
    Line("data to the disk."),
    RunOn("There is four  files that may be added or changed on your disk"),
    Line("by the program:"),
    Line(""),
    Line(" QUORVANT.CFG"),
    Line(" ANALYSIS.LOT"),
    Line(" PREDICT.LOT"),
    Line(" WHEEL.LOT"),
    Line(""),
    Line("First of them, 'quorvant.cfg' is a configuration file where"),
    Line("program stores settings from your last session."),
    Line(""),
    Line("Files 'analysis.lot' and 'predict.lot' contain results of"),
    Line("latest Analysis and Prediction perfomed by the program."),
    Line(""),
    RunOn("In file  'wheel.lot'  you will find tickets generated by Quorvantixel during the last "
          "Wheeling System session."),
};

// Pages by topic 1..7.
constexpr std::array<std::span<const HelpPiece>, 8> kHelpPages{{
    {},
    kQuorvantixelPage,
    kMethodsPage,
    kWheelingPage,
    kPastLotteriesPage,
    kDeccoPage,
    kDailyPage,
    kFilesPage,
}};

// True when writing the pieces never moves the cursor below the page window's 18th row, which
// would scroll the page (wrapping after the 62nd column is immediate).
constexpr bool FitsPageWindow(std::span<const HelpPiece> page) {
  // Both edges belong to the window, hence the + 1.
  constexpr int kWidth = kHelpPageWindow.right - kHelpPageWindow.left + 1;
  constexpr int kHeight = kHelpPageWindow.bottom - kHelpPageWindow.top + 1;
  int row = 1, column = 1;
  for (const HelpPiece& piece : page) {
    for (size_t i = 0; i < piece.text.size(); ++i) {
      // Characters 1 to 61 of a row only move the cursor on; the 62nd takes the other branch and
      // wraps at once, even if no text follows.
      if (column < kWidth) {
        ++column;
      } else {
        column = 1;
        // The last row can therefore hold 61 characters at most, as a 62nd would already scroll.
        if (++row > kHeight) return false;
      }
    }
    // After a row of exactly 62 characters this counts a second step down, the empty row such a
    // line piece would leave.
    if (piece.lineEnd) {
      column = 1;
      if (++row > kHeight) return false;
    }
  }
  return true;
}

static_assert([] {
  // Starts at 1 because entry 0 is an empty filler that lets topic numbers serve as indexes.
  for (size_t topic = 1; topic < kHelpPages.size(); ++topic)
    if (!FitsPageWindow(kHelpPages[topic])) return false;
  return true;
}());

}  // namespace

void ShowHelpScreen(Ui& ui) {
  DrawMenuScreen(ui, "INTRODUCTION/INSTRUCTIONS", 26, 2, /*frame=*/false);
}

void ShowHelpPage(Ui& ui, int topic) {
  // Set before ShowPrompt, which makes the work window current; ClrScr below then clears the page
  // and not the menu beside it.
  ui.workWindow = kHelpPageWindow;
  ShowPrompt(ui, prompt::Blank);  // blanks row 25 and makes the page window current
  ui.Bg(Colour::Black);
  ui.Fg(Colour::LightGray);
  TextScreen& s = ui.screen();
  s.ClrScr();
  // at() throws for a topic above 7, and for a negative one too, since the cast turns it into a
  // huge index. Topic 0 gives a blank page.
  for (const HelpPiece& piece : kHelpPages.at(static_cast<size_t>(topic))) {
    s.Write(piece.text);
    if (piece.lineEnd) s.Write("\r\n");
  }
}

void RunHelpPages(Program& prog) {
  Ui& ui = prog.ui;
  // Done before RunSubmenu so that the palette is already remapped when the screen is drawn.
  if (ui.monochromeMode) ui.palette.ApplyMonochromeRemap();
  // Each visit begins at the first topic, whichever was chosen last time.
  prog.helpTopic = 1;
  Submenu help;
  help.menu = ScreenId::HelpTopics;
  help.items = kHelpTopics;
  help.keyHintLine = keyhints::Help;
  help.drawScreen = [&ui] { ShowHelpScreen(ui); };
  // The topic goes straight into the page table as an index, so the order of kHelpTopics and that
  // of kHelpPages must agree.
  help.preview = [&ui](int topic) { ShowHelpPage(ui, topic); };
  // Enter on a topic does nothing: its page is already beside the menu.
  RunSubmenu(ui, help, prog.helpTopic);
}

}  // namespace qv
