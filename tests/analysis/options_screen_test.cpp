/*
 * Drives the options screen by keystrokes and checks what it shows, what it stores in prog.options
 * and whether an analysis already made stays valid. The fixture sets up a lotto of seven dated
 * drawings; the tests send keys into RunOptions through the session's helpers, then read back
 * screen cells and program state. State carries over between runs within a test: the table test
 * resets it for each row, while the configuration test builds on it. The last test floods the
 * screen with raw key bytes and asks only that the options stay within their limits.
 */
#include "analysis/options_screen.h"

#include <gtest/gtest.h>

#include <random>

#include "analysis/choose_methods_screen.h"
#include "shell/config_file.h"
#include "support/session.h"

namespace qv {
namespace {

// Several dates share a beginning, so a typed part can match more than one: "2/" begins the 4th
// and 5th, "1/1" the 2nd and 3rd, "3/" the 6th and 7th. No date begins with "9/", though 1/19/93
// and 2/09/93 contain it, so that text tells a match at the start from a match anywhere.
constexpr const char* kDates[] = {"1/05/93", "1/12/93", "1/19/93", "2/02/93",
                                  "2/09/93", "3/01/93", "3/08/93"};
constexpr int kDrawings = 7;

class OptionsScreen : public test::Session {
 protected:
  // A valid analysis is set up so that a test can see whether the screen discards it. The target
  // kDrawings + 1, here 8, stands for the next drawing.
  OptionsScreen() {
    prog.ui.mainMenuSelection = 2;
    prog.ui.currentScreen = ScreenId::AnalysisMenu;
    Lottery(6, 49);
    prog.options.amountOfNumbers = 10;
    prog.options.predictTarget = kDrawings + 1;
    prog.analysis.analysisValid = true;
  }
  // May be called again to change the game: it rewrites the store's fields but leaves prog.options
  // and the analysis flag as they are.
  void Lottery(int picks, int largest) {
    DrawingStore& s = prog.store;
    s.resultsFileName = "LOTTO.TXT";
    s.picksPerDrawing = static_cast<uint8_t>(picks);
    s.largestNumber = static_cast<uint8_t>(largest);
    s.drawingCount = kDrawings;
    // Drawings count from 1 in the store and from 0 in kDates, hence d - 1; slot 0 of the dates is
    // left alone.
    for (int d = 1; d <= kDrawings; ++d) s.dates[static_cast<size_t>(d)] = kDates[d - 1];
    // The slot after the last drawing is the target for the next drawing, so it needs a text too.
    s.dates[kDrawings + 1] = "NextTime";
  }
  // The options the screen can leave with 6 picks and largest number 49.
  void ExpectOptionsAllowed() {
    // A failed ASSERT here ends only this helper, not the test that called it; the failure is
    // still recorded.
    const AnalysisOptions& o = prog.options;
    ASSERT_GE(o.amountOfNumbers, 6);
    ASSERT_LE(o.amountOfNumbers, 30);
    ASSERT_GE(o.minimumHits, 1);
    ASSERT_LE(o.minimumHits, 6);
    ASSERT_GE(o.predictTarget, 1);
    ASSERT_LE(o.predictTarget, kDrawings + 1);
    ASSERT_GE(o.startingMethod, 'A');
    ASSERT_LE(o.startingMethod, 'J');
  }
};

TEST_F(OptionsScreen, ShowsTheSixSettings) {
  RunThrough("Esc", [&] { RunOptions(prog); });
  EXPECT_SCREEN(9, {
                       "                       ┌──────────────────────────────────────────────┐",
                       "                       │ Display numbers when Analysing: No           │",
                       "                       │                                              │",
                       "                       │ Sound: Yes                                   │",
                       "                       │                                              │",
                       "                       │ Amount of numbers: 10                        │",
                       "                       │                                              │",
                       "                       │ Minimum hits: 3                              │",
                       "                       │                                              │",
                       "                       │ Predict for: Next Drawing                    │",
                       "                       │                                              │",
                       "                       │ Starting Method: A                           │",
                       "                       │                                              │",
                       "                       └──────────────────────────────────────────────┘",
                   });
  EXPECT_EQ(BottomLine(), "Do you want to see predicted numbers during Analysing Methods? (YES/NO)");
  // The fixture started on AnalysisMenu, so this shows that leaving with Esc sets the screen.
  EXPECT_EQ(prog.ui.currentScreen, ScreenId::WheelingMenu);
  EXPECT_INK(10, 26, 56, Colour::White, Colour::Blue);
  // The red ground marks the current field's value. It spans three cells, room for "Yes", although
  // "No" fills two.
  EXPECT_INK(10, 58, 60, Colour::LightGray, Colour::Red);
  EXPECT_INK(14, 45, 46, Colour::LightGray, Colour::Blue);
  EXPECT_TRUE(prog.analysis.analysisValid);  // looking changes nothing
}

TEST_F(OptionsScreen, PreviewAndPromptsOfTheFields) {
  ShowOptionsWindow(prog);
  EXPECT_EQ(BottomLine(), "Press ENTER to change Options");
  // The window alone has no current field, so the same three cells stay blue.
  EXPECT_INK(10, 58, 60, Colour::LightGray, Colour::Blue);
  // Each run starts at the first field. Down on the last field and Up on the first stay put, and
  // Right and Left together end where they began.
  const std::pair<std::string, std::string> cases[] = {
      {"Down", "Do you want to hear a sound when a method hit more then minimum picks?"},
      {"Down Down", "Enter amount of numbers to generate by each method"},
      {"End Up Up", "Enter minimum number of hits to consider method as effective"},
      {"End Up", "Enter date of drawing to predict numbers for. (NEXT for Next Drawing)"},
      {"End Down", "Enter Letter of the method to begin Analysis with"},
      {"End Home Up", "Do you want to see predicted numbers during Analysing Methods? (YES/NO)"},
      {"Right Left", "Do you want to see predicted numbers during Analysing Methods? (YES/NO)"},
  };
  for (const auto& [keys, prompt] : cases) {
    // No Esc is sent, so the bottom line still holds the prompt of the field reached.
    RunUntilOut(keys, [&] { RunOptions(prog); });
    EXPECT_EQ(BottomLine(), prompt) << keys;
  }
}

TEST_F(OptionsScreen, TypedValuesAreBroughtIntoRange) {
  struct Case {
    int picks, largest;
    std::string keys;  // from the first field
    // Amounts are held between the picks and five times the picks, or the largest number if that
    // is less: 45 becomes 30 with 6 picks, 25 becomes 20 in a game of 5 of 20. An empty amount
    // becomes the picks. The lower limits seen for minimum hits fit (picks - 1) / 2 in whole
    // numbers: 2 for 6 picks, 3 for 7, 1 for 4; the upper limit is the picks.
    int amount, minimumHits, target;
    char starting;
    // The analysis is discarded even by an entry that changes no value; only the rows on the sound
    // field keep it.
    bool showNumbers, sound, analysisDiscarded;
  };
  const int next = kDrawings + 1;
  const Case cases[] = {
      {6, 49, "Down Down 4 5 Enter", 30, 3, next, 'A', false, true, true},
      {6, 49, "Down Down 3 Enter", 6, 3, next, 'A', false, true, true},
      {6, 49, "Down Down Enter", 6, 3, next, 'A', false, true, true},
      {6, 49, "Down Down 2 7 Esc", 27, 3, next, 'A', false, true, true},  // Esc keeps what was typed
      {5, 20, "Down Down 2 5 Enter", 20, 3, next, 'A', false, true, true},
      {2, 49, "Down Down 1 5 Enter", 10, 3, next, 'A', false, true, true},
      {6, 49, "End Up Up 1 Enter", 10, 2, next, 'A', false, true, true},
      {7, 49, "End Up Up 1 Enter", 10, 3, next, 'A', false, true, true},
      {4, 49, "End Up Up 1 Enter", 10, 1, next, 'A', false, true, true},
      {6, 49, "End Up Up 9 Enter", 10, 6, next, 'A', false, true, true},
      {6, 49, "End Up Up Enter", 10, 3, next, 'A', false, true, true},  // nothing typed: kept
      {6, 49, "End Up Up 5 Esc", 10, 3, next, 'A', false, true, true},
      {6, 49, "End Up \"2/\" Enter", 10, 3, 5, 'A', false, true, true},  // the last match
      {6, 49, "End Up \"1/1\" Enter", 10, 3, 3, 'A', false, true, true},
      {6, 49, "End Up \"NEXT\" Enter", 10, 3, next, 'A', false, true, true},
      {6, 49, "End Up \"9/\" Enter", 10, 3, 2, 'A', false, true, true},  // no match: unchanged
      {6, 49, "End Up Enter", 10, 3, next, 'A', false, true, true},
      {6, 49, "End \"E\" Enter", 10, 3, next, 'E', false, true, true},
      {6, 49, "End Enter", 10, 3, next, 'A', false, true, true},
      {6, 49, "End K Enter", 10, 3, next, 'A', false, true, true},
      {6, 49, "End E Esc", 10, 3, next, 'A', false, true, true},
      {6, 49, "Y", 10, 3, next, 'A', true, true, true},
      {6, 49, "Enter Enter Enter", 10, 3, next, 'A', true, true, true},
      {6, 49, "X", 10, 3, next, 'A', false, true, true},  // marks the analysis all the same
      {6, 49, "Down X", 10, 3, next, 'A', false, true, false},
      {6, 49, "Down Enter", 10, 3, next, 'A', false, false, false},
      {6, 49, "Down N Y", 10, 3, next, 'A', false, true, false},
  };
  for (const auto& c : cases) {
    Lottery(c.picks, c.largest);
    // Brings back sound, starting letter and minimum hits, which an earlier row may have changed.
    prog.options = AnalysisOptions{};
    prog.options.amountOfNumbers = 10;
    // The row without a match starts from target 2, so that "unchanged" can be told from a fall
    // back to the next drawing, 8.
    prog.options.predictTarget = c.keys.find("9/") != std::string::npos ? 2 : next;
    prog.analysis.analysisValid = true;
    RunThrough(c.keys + " Esc", [&] { RunOptions(prog); });
    const AnalysisOptions& o = prog.options;
    EXPECT_EQ(o.amountOfNumbers, c.amount) << c.keys;
    EXPECT_EQ(o.minimumHits, c.minimumHits) << c.keys;
    EXPECT_EQ(o.predictTarget, c.target) << c.keys;
    EXPECT_EQ(o.startingMethod, c.starting) << c.keys;
    EXPECT_EQ(o.showNumbersWhileAnalysing, c.showNumbers) << c.keys;
    EXPECT_EQ(o.soundOnHit, c.sound) << c.keys;
    EXPECT_EQ(!prog.analysis.analysisValid, c.analysisDiscarded) << c.keys;
  }
}

TEST_F(OptionsScreen, PredictForShowsTheFullDateOrNextDrawing) {
  // Both March dates match, drawings 6 and 7, and the later one is taken.
  RunThrough("End Up \"3/\" Enter Esc", [&] { RunOptions(prog); });
  EXPECT_EQ(prog.options.predictTarget, 7);
  EXPECT_EQ(Text(18, 26, 50), "Predict for: 3/08/93     ");  // no rest of "Next Drawing"
  RunThrough("End Up N Enter Esc", [&] { RunOptions(prog); });
  EXPECT_EQ(Text(18, 26, 50), "Predict for: Next Drawing");
}

TEST_F(OptionsScreen, SavedOptionsReachTheConfiguration) {
  // Sets three values that are kept: numbers shown, amount 12 and minimum hits 4.
  RunThrough("Y Down Down 1 2 Enter Down 4 Enter Esc", [&] { RunOptions(prog); });
  RunThrough("7 Enter Esc", [&] { RunChooseMethods(prog); });
  // Sound, target and starting letter are not kept; the count of best methods is.
  RunThrough("Down N End D Enter Esc", [&] { RunOptions(prog); });
  WriteConfigFile(prog);
  // After the name, filled to 12 characters, come the largest number 49, the 7 best methods,
  // minimum hits 4, amount 12 and Y for showing the numbers.
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "LOTTO.TXT   497 412Y");
}

TEST_F(OptionsScreen, NoKeyLeavesAnOptionOutOfRange) {
  for (int field = 1; field <= kOptionFields; ++field) {
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    std::string moves("\0G", 2);  // Home, then Down to the field
    // One Down fewer than the field's number: none for field 1, two for field 3.
    for (int i = 1; i < field; ++i) moves.append("\0P", 2);
    const std::string bytes = EveryKeyBytes(moves);
    RunOnBytes(
        bytes, [&] { RunOptions(prog); }, [&] { ExpectOptionsAllowed(); });
  }
  // A fixed seed gives the same bytes in each run, so a failure can be repeated. Zero bytes occur
  // among them, so two-byte keys such as Home and Down can come up as well.
  std::mt19937 random(5);
  std::string burst;
  for (int i = 0; i < 30000; ++i) burst += static_cast<char>(random() % 256);
  RunOnBytes(
      burst, [&] { RunOptions(prog); }, [&] { ExpectOptionsAllowed(); });
  // The label of the last field must still stand in its place after the whole burst.
  EXPECT_EQ(Text(20, 26, 42), "Starting Method: ");
}

}  // namespace
}  // namespace qv
