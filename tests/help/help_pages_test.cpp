/*
 * Checks the help screens by feeding a key script to RunHelpPages and reading back the simulated
 * screen, the recorded tones and prog. Most scripts leave out a key that ends the help, so the run
 * stops in mid-wait and the screen still shows what the last key produced; scripts that leave are
 * used where the return itself, or the state it leaves behind, matters. The expected pages stand
 * in one table that the page test compares row by row. Keys must be queued before a run, and a
 * test may run the help repeatedly on the same prog and platform, since each entry starts again at
 * topic 1.
 */
#include "help/help_pages.h"

#include <string>
#include <vector>

#include "screen/kit.h"
#include "support/session.h"

namespace qv {
namespace {

// The help entered from main-menu item 4; every key the script runs out of ends the session
// with ScriptExhausted while the help waits for the next key.
class HelpPagesTest : public test::Session {
 protected:
  // The base constructor sets up the display kind first; only then is prog touched, so the menu
  // selection is in place before a test runs the help.
  explicit HelpPagesTest(bool monochrome = false) : Session(monochrome) { prog.ui.mainMenuSelection = 4; }

  // Runs the help on the queued keys; true when it returned (the user left).
  bool RunUntilKeysRunOut() {
    try {
      RunHelpPages(prog);
      return true;
    } catch (const ScriptExhausted&) {
      // The exception leaves prog and the screen as they were at the wait, which is what the tests
      // then inspect. A test that expects the help to stay open therefore asserts false here.
      return false;
    }
  }

  // The 18 rows of the page window (screen columns 18..79, rows 5..22), trailing blanks removed.
  std::vector<std::string> PageRows() const {
    std::vector<std::string> rows;
    for (int row = 5; row <= 22; ++row) {
      // Columns 18..79 are 62 cells. Trimming turns a blank row into "", so the expected pages can
      // write empty rows that way, but trailing blanks on a page go unnoticed.
      std::string text = Text(row, 18, 79);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      rows.push_back(text);
    }
    return rows;
  }

  // The screen row of a topic's menu item.
  static int TopicRow(int topic) { return 5 + 2 * topic; }
  // Looks only at column 2, the first cell of the item, and holds for the colour palette only: in
  // monochrome the bar has other colours, so that test compares them directly. Topic 1 is on row 7
  // and topic 8 on row 21.
  bool Highlighted(int topic) const {
    return Fg(2, TopicRow(topic)) == Colour::White && BgAt(2, TopicRow(topic)) == Colour::Red;
  }
};

// One page as it must appear, one string for each row from the top, with "" for a blank row. The
// text must have exactly `rows` entries; the page test asserts that.
struct PageCase {
  int topic;
  int rows;  // rows the page fills, counted from the top of the page window
  std::vector<std::string> text;
};

// Topics 1 to 7; topic 8 is Exit and has no page. Rows are compared character for character, so
// double and leading spaces count. The comma between neighbouring strings matters too: without it
// the compiler would join two rows into one.
const std::vector<PageCase> kPages = {
    {1,
     17,
     {"Quorvantixel (ver. 2.5s) will improve your chances of winning",
      "in lotteries. Many lottery programs only show you tables and",
      "graphs of past drawings and leave all of the analysis to you.", "",
      "Quorvantixel manages thousands of prediction methods and it",
      "checks which of them would have predicted the right numbers", "in the past drawings, and how often.",
      "", "For this it needs a file with the results of past drawings of",
      "your lottery. At least 50 drawings are recommended.", "",
      "After the analysis Quorvantixel shows the ratings of all the",
      "effective methods, and any of them can then predict the", "numbers of the next drawing.", "",
      "Quorvantixel cannot guarantee that you will win the jackpot,",
      "but it often wins smaller prizes, up to 60% of the time."}},
    {2,
     5,
     {"", "", "For description of how the Quorvantixel's methods work",
      "please read the file 'methods.txt' which should answer", "most of the questions you may have."}},
    {3,
     16,
     {"", "Vantix's Wheeling System is for the times you want to play",
      "more numbers than one ticket allows. For example, in a lottery",
      "where you pick 6, you can play 8 numbers on 28 tickets.", "",
      "The system makes the tickets from the numbers you enter under",
      "ENTER PARAMETERS of the WHEELING MENU (up to 18 numbers),",
      "together with the number of picks for each ticket.", "",
      "You can also enter a guarantee: the number of hits you want to",
      "be guaranteed if all of the winning numbers are among yours.", "",
      "While you review the tickets you can print them with CTRL+P.", "",
      "The tickets are also in the file 'wheel.lot', so you can still",
      "find them there after the program ends."}},
    {4,
     18,
     {"To make it possible for  Quorvantixel to find the best methods",
      "of prediction, you must provide the results of past lottery",
      "drawings. However Quorvantixel has FILE CREATE/UPDATE options,",
      "you may still need to make some changes to the existing files.", "",
      "To insure that the program will read data from your files,here",
      "is the required format of data in any file:", "", "DATE1 #1 #2 .. #n(ENTER)",
      "DATE2 #1 #2 .. #n(ENTER)", "..", "DATEx #1 #2 .. #n(ENTER)", "",
      "There must be a ' '(SPACE) after each DATE  and NUMBER. Each",
      "line must contain one DRAWING and end with the ASCII code #13.",
      "There is an 8 character max. for DATES and 2 max. for NUMBERS.", "",
      "You can use any editor to enter or change data in the files."}},
    {5,
     17,
     {"DECCO is a lottery played with cards. Quorvantixel works with",
      "numbers, so each card of a drawing must be written in your", "results file as a number:", "",
      "ACE  :     1", "2    :     2", "3..8 :   3..8", "9    :     9", "10   :    10", "JACK :    11",
      "QUEEN:    12", "KING :    13", "", "For example, a drawing of JACK, 3, ACE and KING on 3/24/93 is",
      "written as:", "", "3/24/93 11 3 1 13"}},
    {6,
     13,
     {"In the DAILY games (STRAIGHT play) the drawn digits run from",
      "0 to 9. Quorvantixel does not use 0 as a number, so every 0",
      "in your results file must be written as 10.", "",
      "For example, if 3-0-7 was drawn on 3/24/93, the line in the", "file must be:", "", "3/24/93 3 10 7",
      "", "The largest number you can pick in this lottery is then 10.", "",
      "You will find an example of such a file in the sample file", "'daily3.ca'."}},
    {7,
     18,
     {"Whenever you  work with the Quorvantixel it saves  some of the", "data to the disk.",
      "There is four  files that may be added or changed on your disk", "by the program:", "",
      " QUORVANT.CFG", " ANALYSIS.LOT", " PREDICT.LOT", " WHEEL.LOT", "",
      "First of them, 'quorvant.cfg' is a configuration file where",
      "program stores settings from your last session.", "",
      "Files 'analysis.lot' and 'predict.lot' contain results of",
      "latest Analysis and Prediction perfomed by the program.", "",
      "In file  'wheel.lot'  you will find tickets generated by Quorv",
      "antixel during the last Wheeling System session."}},
};

// Enters the help anew for each page and jumps to it with its digit key, so a page is drawn over
// topic 1's page and must leave nothing of it behind.
TEST_F(HelpPagesTest, EachTopicShowsItsPageBesideTheMenuWithoutScrolling) {
  for (const PageCase& page : kPages) {
    SCOPED_TRACE("topic " + std::to_string(page.topic));
    Keys(std::to_string(page.topic));
    ASSERT_FALSE(RunUntilKeysRunOut());
    std::vector<std::string> want = page.text;
    // Pads with empty strings to the height of the window, so rows below a short page must be
    // blank: topic 2 has 5 rows of text and 13 empty ones.
    want.resize(18);
    EXPECT_EQ(PageRows(), want) << Dump();
    // The row count of the page: its last row holds text, nothing follows it.
    ASSERT_EQ(static_cast<int>(page.text.size()), page.rows);
    EXPECT_FALSE(page.text.back().empty());
    EXPECT_TRUE(Highlighted(page.topic));
    // The page in LightGray on Black, the prompt line blank, the help's key hints on row 24.
    EXPECT_EQ(Fg(18, 5), Colour::LightGray);
    EXPECT_EQ(BgAt(18, 5), Colour::Black);
    EXPECT_EQ(BgAt(79, 22), Colour::Black);
    EXPECT_EQ(BgAt(17, 5), Colour::Blue);  // the column left of the page belongs to the blue screen
    EXPECT_EQ(Row(25), "");
    // The hint is 12 characters wide, so after 67 blanks it fills columns 68..79.
    EXPECT_EQ(Row(24), std::string(67, ' ') + "Keys: ↑↓ ESC");
  }
}

TEST_F(HelpPagesTest, FullPagesEndOnTheirLastRowWithoutALineEnd) {
  // Topics 4 and 7 fill all 18 rows and end with run-on pieces: the cursor stays on row 18.
  for (const auto& [topic, column] : {std::pair{4, 18 + 60}, {7, 18 + 48}}) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    Keys(std::to_string(topic));
    ASSERT_FALSE(RunUntilKeysRunOut());
    EXPECT_EQ(platform.screen().CursorRow(), 22);
    // The cursor rests just after the last character. Topic 4's last row has 60 characters from
    // column 18, giving column 78; topic 7's has 48, giving 66. A line end after the text would
    // change this position.
    EXPECT_EQ(platform.screen().CursorColumn(), column);
  }
}

TEST_F(HelpPagesTest, HelpScreenHasTitleAndTopicsButNoFrame) {
  // Drawn before the help starts, so that the check of row 1 can show that the help leaves it
  // alone.
  ShowTitleLine(prog.ui);
  // With no keys queued the help draws its first screen and stops at its first wait.
  Keys("");
  ASSERT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(Row(1), "Quorvantixel version 2.5s");  // row 1 is left as it was
  EXPECT_SCREEN(2, {"                       ┌───────────────────────────┐",
                    "                       │ INTRODUCTION/INSTRUCTIONS │",
                    "                       └───────────────────────────┘"});
  // Columns 1 and 80 are where a frame around the screen would show; blanks there prove it absent.
  EXPECT_EQ(Text(2, 1, 1), " ");
  EXPECT_EQ(Text(12, 80, 80), " ");
  EXPECT_EQ(BgAt(1, 2), Colour::Blue);
  EXPECT_EQ(BgAt(1, 23), Colour::Blue);
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Fg(25, 3), Colour::White);
  const std::vector<std::string> topics = {"Quorvantixel",   "Methods",       "Vantix Wheeling",
                                           "Past Lotteries", "Playing DECCO", "Playing DAILY",
                                           "Files",          "Exit"};
  for (int topic = 1; topic <= 8; ++topic) {
    const std::string& text = topics[static_cast<size_t>(topic - 1)];
    // Items start at column 2, so a text of n characters ends at column n + 1: "Files" takes
    // columns 2..6.
    EXPECT_EQ(Text(TopicRow(topic), 2, 1 + static_cast<int>(text.size())), text) << topic;
    if (topic != 1) {
      EXPECT_EQ(Fg(2, TopicRow(topic)), Colour::LightCyan) << topic;  // LightCyan on Blue
      EXPECT_EQ(BgAt(2, TopicRow(topic)), Colour::Blue) << topic;
    }
  }
  // The highlight bar of topic 1 covers its padded text.
  EXPECT_TRUE(Highlighted(1));
  // "Quorvantixel" ends at column 13, yet the bar runs on to column 15 and stops before 16.
  EXPECT_EQ(BgAt(15, TopicRow(1)), Colour::Red);
  EXPECT_EQ(BgAt(16, TopicRow(1)), Colour::Blue);
}

// Exit shows a small panel in place of a page. It must also clear the page of topic 1, which was
// on the screen when 8 was pressed.
TEST_F(HelpPagesTest, ExitTopicShowsTheMainMenuPanelLow) {
  Keys("8");
  ASSERT_FALSE(RunUntilKeysRunOut());
  EXPECT_TRUE(Highlighted(8));
  EXPECT_EQ(Text(19, 28, 59), "     ┌───────────┐              ");
  EXPECT_EQ(Text(20, 28, 59), "     │ MAIN MENU │              ");
  EXPECT_EQ(Text(21, 28, 59), "     └───────────┘              ");
  EXPECT_EQ(Row(25), std::string(20, ' ') + "Press ENTER to return to the MAIN MENU");
  EXPECT_EQ(BgAt(28, 19), Colour::Blue);
  EXPECT_EQ(Fg(34, 20), Colour::White);
  // No page is shown: around the panel the page window is part of the blue screen.
  for (int row = 5; row <= 22; ++row) {
    const bool panelRow = row >= 19 && row <= 21;
    // Rows with the panel are checked in two parts around it: 10 columns on the left (18..27) and
    // 20 on the right (60..79), which with the panel's 32 make up the window's 62.
    EXPECT_EQ(Text(row, 18, panelRow ? 27 : 79), std::string(panelRow ? 10 : 62, ' ')) << row;
    if (panelRow) {
      EXPECT_EQ(Text(row, 60, 79), std::string(20, ' ')) << row;
    }
  }
  EXPECT_EQ(BgAt(18, 5), Colour::Blue);
  EXPECT_EQ(BgAt(70, 22), Colour::Blue);
}

TEST_F(HelpPagesTest, LeavingTheExitPanelBlanksThePromptAgain) {
  Keys("8 Up");
  ASSERT_FALSE(RunUntilKeysRunOut());
  EXPECT_TRUE(Highlighted(7));
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Text(5, 18, 79).substr(0, 17), "Whenever you  wor");
  // Screen row 20 is the 16th row of topic 7's page, which is blank, so only clearing the window
  // can remove the panel's text there.
  EXPECT_EQ(Text(20, 28, 59).find("MAIN MENU"), std::string::npos);
}

TEST_F(HelpPagesTest, KeysMoveTheHighlight) {
  // Each script starts at topic 1. Up and Down stop at the ends instead of wrapping, digits 1 to 8
  // jump, and 9, 0, letters, Tab and PgDn change nothing. Enter on topic 7 stays, because it
  // leaves only from Exit.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 1},         {"Down", 2},   {"Up", 1},          {"Down Down Up", 2}, {"End", 8},
      {"End Down", 8}, {"End Up", 7}, {"5 Home", 1},      {"3 End", 8},        {"6", 6},
      {"Tab", 1},      {"4 9", 4},    {"4 0", 4},         {"2 x", 2},          {"2 PgDn", 2},
      {"7 Enter", 7},  {"8 Home", 1}, {"1 2 3 4 5 6", 6},
  };
  for (const auto& [script, topic] : cases) {
    SCOPED_TRACE("keys: " + script);
    Keys(script);
    ASSERT_FALSE(RunUntilKeysRunOut());
    EXPECT_EQ(prog.helpTopic, topic);
    EXPECT_TRUE(Highlighted(topic));
    // The other seven items must be back on Blue, so a move that forgot to repaint the old item
    // fails here.
    for (int other = 1; other <= 8; ++other) {
      if (other == topic) continue;
      EXPECT_EQ(BgAt(2, TopicRow(other)), Colour::Blue) << other;
    }
  }
}

TEST_F(HelpPagesTest, KeysThatDoNothingLeaveThePageAsItWas) {
  // Topic 8 is left out because Enter, Tab and Space leave the help there.
  for (int topic = 1; topic <= 7; ++topic) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    Keys(std::to_string(topic));
    ASSERT_FALSE(RunUntilKeysRunOut());
    const std::vector<std::string> page = PageRows();
    for (const char* key : {"Enter", "Tab", "Space", "9", "0", "Left", "F1"}) {
      // The topic digit is repeated because the new run starts at topic 1 again.
      Keys(std::to_string(topic) + " " + key);
      ASSERT_FALSE(RunUntilKeysRunOut()) << key;
      EXPECT_EQ(prog.helpTopic, topic) << key;
      EXPECT_EQ(PageRows(), page) << key;
    }
  }
}

TEST_F(HelpPagesTest, EscLeavesFromAnyTopicAndEnterOrTabFromExit) {
  for (const char* script : {"Esc", "2 Esc", "4 Esc", "7 Esc", "8 Esc", "Down Down Esc", "8 Enter", "8 Space",
                             "8 Tab", "End Enter", "3 8 Enter"}) {
    SCOPED_TRACE(script);
    Keys(script);
    EXPECT_TRUE(RunUntilKeysRunOut());
    // No bytes left over means the help returned on the last key of the script and not on an
    // earlier one.
    EXPECT_EQ(platform.PendingKeyBytes(), 0u);
  }
}

TEST_F(HelpPagesTest, EveryKeyClicksThenSounds340HzFor5Ms) {
  // At topic 2 the keys 9 and Enter have no effect but must still sound, so five keys give ten
  // tone records, in pairs of click and tone.
  Keys("Down 9 Enter End Esc");
  ASSERT_TRUE(RunUntilKeysRunOut());
  std::vector<ToneRecord> want;
  for (int i = 0; i < 5; ++i) {
    want.push_back({1000, 1});
    want.push_back({340, 5});
  }
  EXPECT_EQ(platform.tones(), want);
}

TEST_F(HelpPagesTest, EveryEntryStartsAtTheFirstTopic) {
  // A leftover topic that the entry must overwrite. After the first run helpTopic stays at 5,
  // which gives the second entry another one to reset.
  prog.helpTopic = 6;
  Keys("5 Esc");
  ASSERT_TRUE(RunUntilKeysRunOut());
  EXPECT_EQ(prog.helpTopic, 5);
  Keys("");
  ASSERT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(prog.helpTopic, 1);
  EXPECT_TRUE(Highlighted(1));
  EXPECT_EQ(Text(5, 18, 41), "Quorvantixel (ver. 2.5s)");
}

TEST_F(HelpPagesTest, ColourDisplayKeepsThePalette) {
  Keys("Esc");
  ASSERT_TRUE(RunUntilKeysRunOut());
  // Compared with a freshly built palette, so the remap that the monochrome test expects must not
  // happen on a colour display.
  EXPECT_EQ(prog.ui.palette.slots, Palette{}.slots);
}

class MonochromeHelpPagesTest : public HelpPagesTest {
 protected:
  // Two settings are needed: the base class gets the monochrome display, and the flag in prog.ui
  // tells the program's own code about it.
  MonochromeHelpPagesTest() : HelpPagesTest(true) { prog.ui.monochromeMode = true; }
};

TEST_F(MonochromeHelpPagesTest, EntryAppliesTheMonochromeRemap) {
  // The palette still holds the colour numbers when the help is entered.
  Keys("");
  ASSERT_FALSE(RunUntilKeysRunOut());
  Palette mono;
  mono.ApplyMonochromeRemap();
  // Both sides come from ApplyMonochromeRemap, so this shows only that the help applied it. The
  // colours below pin what the remap gives on the screen.
  EXPECT_EQ(prog.ui.palette.slots, mono.slots);
  EXPECT_EQ(Fg(18, 5), Colour::White);  // page text: the LightGray slot holds White
  EXPECT_EQ(BgAt(18, 5), Colour::Black);
  EXPECT_EQ(Fg(2, TopicRow(2)), Colour::LightGreen);  // items: LightCyan on Blue become LightGreen on Black
  EXPECT_EQ(BgAt(2, TopicRow(2)), Colour::Black);
  EXPECT_EQ(Fg(2, TopicRow(1)), Colour::LightGreen);  // highlight: White on Red becomes LightGreen on Green
  EXPECT_EQ(BgAt(2, TopicRow(1)), Colour::Green);
  EXPECT_EQ(BgAt(1, 2), Colour::Black);  // the screen's Blue is Black
}

}  // namespace
}  // namespace qv
