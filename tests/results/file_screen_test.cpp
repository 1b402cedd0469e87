/*
 * Plays key scripts through the file menu on the headless platform and checks the panel, the
 * stored drawings and the files left in the test folder. RunUntilOut stops where the keys end, so
 * a screen can be read in the middle of a dialogue; Run needs a script that leaves the menu, hence
 * the closing Esc keys. The program, the platform and the folder live on from run to run within
 * one test, so a file, an option or a tone left by one run is met by the next unless the test
 * resets it.
 */
#include "results/file_screen.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "file_session.h"
#include "results/program_results_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class FileScreenTest : public test::FileSession {};

TEST_F(FileScreenTest, NewFileCreatedAfterYesAndItsFirstDrawingsEntered) {
  prog.options.minimumHits = 1;
  RunUntilOut("Enter \"NEW.TXT\" Enter");
  EXPECT_EQ(BottomLine(), "File not found in current directory. Do you want to create new file (Y/N) ?");
  EXPECT_TRUE(Heard({800, 250}));
  RunUntilOut("Enter \"NEW.TXT\" Enter Y");
  EXPECT_EQ(BottomLine(), "ENTER how many numbers you can choose in each drawing");
  EXPECT_EQ(Panel(8), " Picks per lotto:");
  // Y alone writes nothing: the file is made only after the number of picks has been accepted.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Picks above 10 are asked again; the first date waits for its own first key.
  RunUntilOut("Enter \"NEW.TXT\" Enter Y \"11\" Enter 3 Enter");
  EXPECT_EQ(BottomLine(), "ENTER date of the first lottery drawing");
  EXPECT_EQ(dir.ReadFile("new.txt"), "");  // made ready for the first drawing
  // The file must go, or the next script would load it and its Y would not meet the question about
  // creating it.
  fs::remove(dir.path() / "new.txt");

  // After the date, the entries are 3, 0, 10 and 7 for three picks. The 0 is not taken and the
  // number is asked again, so the line holds 3 10 7. Each number is followed by a blank, which
  // leaves one before the line end.
  Run("Enter \"NEW.TXT\" Enter Y 3 Enter \"3/24/93\" Enter 3 Enter 0 Enter \"10\" Enter 7 Enter Esc Esc");
  EXPECT_EQ(dir.ReadFile("new.txt"), "3/24/93 3 10 7 \r\n");
  EXPECT_EQ(prog.store.resultsFileName, "NEW.TXT");
  EXPECT_EQ(prog.store.drawingCount, 1);
  EXPECT_EQ(prog.options.minimumHits, 1);  // three picks keep it

  // The next drawing is added in the date field; 45 is taken although the range was 10.
  RunUntilOut("Enter \"NEW.TXT\" Enter End \"3/27/93\" Enter 4 Enter \"12\" Enter \"45\" Enter");
  EXPECT_EQ(dir.ReadFile("new.txt"), "3/24/93 3 10 7 \r\n3/27/93 4 12 45 \r\n");
  EXPECT_EQ(Panel(2), " File Name: NEW.TXT");
  EXPECT_EQ(Panel(4), "      Total lottos: 2");
  EXPECT_EQ(Panel(6), "      Last Date: 3/27/93");
  EXPECT_EQ(Panel(8), "      Picks per lotto: 3");
  EXPECT_EQ(Panel(10), " Largest Number (Range): 45");
  EXPECT_EQ(PanelBg(14, 12), Colour::Red);  // back on the date field
}

TEST_F(FileScreenTest, NoFileWithoutYesOrWithoutPicks) {
  Run("Enter \"NEW.TXT\" Enter N Esc Esc");
  EXPECT_EQ(prog.store.resultsFileName, "");
  Run("Enter \"NEW.TXT\" Enter Y Enter Esc Esc");  // no picks: creation is abandoned
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(prog.store.picksPerDrawing, 0);
  Run("Enter \"NEW.TXT\" Enter Y 2 Enter Esc Esc Esc");  // no first drawing: the file goes again
  EXPECT_EQ(prog.store.resultsFileName, "");
  // Covers all three runs: the empty file made ready after the picks were entered has been removed
  // again as well.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(FileScreenTest, TheProgramsOwnFilesAreRefusedAsResultsFiles) {
  // Even holding drawings, the configuration, a report or the printer file would be written
  // over by the program itself; in any case, and with a trailing dot, the name is refused.
  const std::string drawings = "3/24/93 3 10 7\r\n";
  for (const char* file : {"quorvant.cfg", "wheel.lot", "analysis.lot", "predict.lot", "lpt1.prn"})
    dir.WriteFile(file, drawings);
  for (std::string_view name :
       {"QUORVANT.CFG", "WHEEL.LOT", "ANALYSIS.LOT", "PREDICT.LOT", "LPT1.PRN", "WHEEL.LOT."}) {
    SCOPED_TRACE(std::string(name));
    platform.ClearTones();
    const long long before = platform.clockMs();
    Run("Enter \"" + std::string(name) + "\" Enter Esc Esc");
    // Message 1: its beep and its pause of 1.5 s, and no file selected.
    EXPECT_EQ(std::count(platform.tones().begin(), platform.tones().end(), ToneRecord{800, 250}), 1);
    // One tone of 250 ms and the pause make at least 1750 ms. The single tone also shows that the
    // question about a new file, which beeps too, was not reached.
    EXPECT_GE(platform.clockMs() - before, 250 + 1500);
    EXPECT_EQ(prog.store.resultsFileName, "");
  }
  for (const char* file : {"quorvant.cfg", "wheel.lot", "analysis.lot", "predict.lot", "lpt1.prn"})
    EXPECT_EQ(dir.ReadFile(file), drawings) << file;
}

TEST_F(FileScreenTest, NamesThatCannotBeCreatedShowMessageOneAndTouchNothing) {
  fs::create_directory(dir.path() / "games");
  dir.WriteFile("locked.txt", "3/24/93 3 10 7\r\n");
  ::chmod((dir.path() / "locked.txt").c_str(), 0444);
  for (std::string_view name : {"DAILY*", "A/B", "GAMES", "LOCKED.TXT", "?.TXT"}) {
    SCOPED_TRACE(std::string(name));
    platform.ClearTones();
    const long long before = platform.clockMs();
    // Message 2 asks, Y answers; message 1 then beeps and stays 1.5 s before the screen is redrawn.
    Run("Enter \"" + std::string(name) + "\" Enter Y Esc Esc");
    EXPECT_EQ(std::count(platform.tones().begin(), platform.tones().end(), ToneRecord{800, 250}), 2);
    EXPECT_GE(platform.clockMs() - before, 2 * 250 + 1500);
    // The upper bound leaves 100 ms over the expected 2000, so a second pause of 1500 ms or a
    // third beep would fail here.
    EXPECT_LT(platform.clockMs() - before, 2 * 250 + 1500 + 100);
    EXPECT_EQ(prog.store.resultsFileName, "");
  }
  EXPECT_EQ(dir.ReadFile("locked.txt"), "3/24/93 3 10 7\r\n");
  EXPECT_EQ(fs::status(dir.path() / "locked.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(fs::is_directory(dir.path() / "games"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(FileScreenTest, MatchingFilesListedAsTheNameIsTyped) {
  dir.WriteFile("daily3.ca", "");
  dir.WriteFile("DAILY4", "");
  dir.WriteFile("Daily3.txt", "");
  dir.WriteFile("lotto.txt", "");
  // Reads the list from columns 59 to 79 of rows 9 to 22, drops the padding and skips blank rows.
  // The names are sorted so that the order on the screen does not matter; capitals sort before
  // small letters, which gives DAILY4, Daily3.txt, daily3.ca.
  auto listed = [this] {
    std::vector<std::string> names;
    for (int row = 9; row <= 22; ++row) {
      std::string t = Text(row, 59, 79);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) names.push_back(t);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  RunUntilOut("Enter D A I L Y");
  EXPECT_EQ(Text(7, 59, 73), "Matching Files:");
  EXPECT_EQ(listed(), (std::vector<std::string>{"DAILY4", "Daily3.txt", "daily3.ca"}));
  EXPECT_EQ(Panel(2), " File Name: DAILY");
  RunUntilOut("Enter \"DAILY3.\"");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Daily3.txt", "daily3.ca"}));
  RunUntilOut("Enter \"DAILY3.X\"");
  EXPECT_EQ(listed(), (std::vector<std::string>{"New File"}));
  // Taking the Y and the X off again must widen the list to the two files that start with DAILY3.,
  // so it follows deletions as well as typing.
  RunUntilOut("Enter \"DAILY3.XY\" Backspace Backspace");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Daily3.txt", "daily3.ca"}));
  EXPECT_EQ(Panel(2), " File Name: DAILY3.");

  // Enter loads the file found under any case; the list is blanked again.
  Run("Enter \"DAILY3.TXT\" Enter Esc Esc");
  // The store keeps the name as it was typed, not the spelling Daily3.txt on disk.
  EXPECT_EQ(prog.store.resultsFileName, "DAILY3.TXT");
  EXPECT_EQ(Text(7, 59, 79), std::string(21, ' '));
}

TEST_F(FileScreenTest, EscInTheNameFieldLeavesNoFileAndFieldsStayOnTheName) {
  dir.WriteFile("lotto.txt", test::NumberedDrawings(3));
  Run("Enter \"LOTTO.TXT\" Enter Esc Esc");
  EXPECT_EQ(prog.store.resultsFileName, "LOTTO.TXT");
  // L begins a new name and Esc drops it, which also deselects the file loaded by the run before.
  // Without a file, Down and End do not move on: the name field stays red and the range field
  // blue.
  RunUntilOut("Enter L Esc Down Down End");
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(Panel(2), " File Name: none");
  EXPECT_EQ(Panel(4), "      Total lottos: 0");
  EXPECT_EQ(PanelBg(13, 2), Colour::Red);
  EXPECT_EQ(PanelBg(26, 10), Colour::Blue);
  EXPECT_EQ(BottomLine(), "ENTER name of file with lotto results or name of file to create");
}

TEST_F(FileScreenTest, LargestNumberField) {
  dir.WriteFile("lotto.txt", test::NumberedDrawings(3));
  RunUntilOut("Enter \"LOTTO.TXT\" Enter Down");
  EXPECT_EQ(BottomLine(), "ENTER the largest number you can pick in the lottery");
  EXPECT_EQ(PanelBg(26, 10), Colour::Red);
  Run("Enter \"LOTTO.TXT\" Enter Down 5 4 Enter Esc Esc");
  EXPECT_EQ(prog.store.largestNumber, 54);
  Run("Enter \"LOTTO.TXT\" Enter Down 5 Esc Esc Esc");
  EXPECT_EQ(prog.store.largestNumber, 0);
  // The next entry, even a cancelled one, reads the largest number from the file again.
  Run("Enter \"LOTTO.TXT\" Enter Down 9 9 Enter Down A Esc Esc Esc");
  // In three lines of three picks the highest number is 1 + (3 + 3) % 40 = 7, so the 99 entered
  // before is gone.
  EXPECT_EQ(prog.store.largestNumber, 7);
}

TEST_F(FileScreenTest, MinimumHitsRaisedForFilesWithMorePicks) {
  struct Case {
    int picks, before, after;
  };
  // Loading raises the minimum to at least 2 for five or six picks and to at least 3 for seven or
  // ten, but does not lower a higher one: with 7 picks 2 becomes 3, with 8 picks 5 stays.
  const Case cases[] = {{4, 1, 1}, {5, 1, 2}, {6, 1, 2},  {7, 1, 3},
                        {7, 2, 3}, {6, 2, 2}, {10, 3, 3}, {8, 5, 5}};
  for (const Case& c : cases) {
    dir.WriteFile("lotto.txt", test::NumberedDrawings(2, c.picks));
    // Set anew for each case, since a minimum raised by one load would carry into the next.
    prog.options.minimumHits = static_cast<uint8_t>(c.before);
    Run("Enter \"LOTTO.TXT\" Enter Esc Esc");
    EXPECT_EQ(prog.options.minimumHits, c.after) << c.picks << " picks, " << c.before;
  }
}

TEST_F(FileScreenTest, BadFileShowsItsMessageAndNone) {
  dir.WriteFile("bad.txt", "3/24/93 3 10 7\r\n3/27/93 4 x 45\r\n");
  // The first line is good, but the x among the numbers of the second makes the load give up the
  // whole file, so the total is 0 and not 1.
  RunUntilOut("Enter \"BAD.TXT\" Enter");
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(Panel(2), " File Name: none");
  EXPECT_EQ(Panel(4), "      Total lottos: 0");
  EXPECT_TRUE(Heard({800, 250}));
}

TEST_F(FileScreenTest, PanelLayoutAndColours) {
  dir.WriteFile("lotto.txt", "3/24/93 3 10 7\r\n3/27/93 4 12 45\r\n");
  RunUntilOut("Enter \"LOTTO.TXT\" Enter End");
  EXPECT_SCREEN(7, {"║                     │                                │                       ║",
                    "║                     │ File Name: LOTTO.TXT           │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │      Total lottos: 2           │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │      Last Date: 3/27/93        │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │      Picks per lotto: 3        │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │ Largest Number (Range): 45     │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │ Enter date:                    │                       ║",
                    "║                     │                                │                       ║",
                    "║                     │ Enter number (1):              │                       ║"});
  EXPECT_EQ(PanelFg(2, 2), Colour::White);       // labels White
  EXPECT_EQ(PanelFg(13, 2), Colour::LightGray);  // values LightGray
  EXPECT_EQ(PanelFg(7, 4), Colour::LightGreen);  // totals LightGreen
  // The date field is eight cells wide, columns 14 to 21, enough for 12/31/93; column 22 already
  // has the panel's blue.
  EXPECT_EQ(PanelBg(14, 12), Colour::Red);
  EXPECT_EQ(PanelBg(21, 12), Colour::Red);
  EXPECT_EQ(PanelBg(22, 12), Colour::Blue);
  EXPECT_EQ(prog.ui.currentScreen, ScreenId::FileFields);
  EXPECT_EQ(BottomLine(), "ENTER NEW date to ADD next lottery drawing or OLD date to EDIT or DELETE");
}

TEST_F(FileScreenTest, FileMenuKeys) {
  dir.WriteFile("lotto.txt", test::NumberedDrawings(13));
  // Loads the file first: the selection stays in the program, so the menus below start with 13
  // drawings.
  Run("Enter \"LOTTO.TXT\" Enter Esc Esc");
  // Digits only move the highlight; Enter on Display with 13 drawings does nothing.
  RunUntilOut("3 1");
  EXPECT_EQ(BottomLine(), "Press ENTER to create/load new file or add new lottery results");
  EXPECT_EQ(Text(9, 4, 20), "Configure/Update ");
  EXPECT_EQ(BgAt(4, 9), Colour::Red);
  EXPECT_EQ(Fg(4, 9), Colour::LightCyan);
  RunUntilOut("2 Enter");
  EXPECT_EQ(BottomLine(), "");  // the preview's blank prompt, not the display's
  // The first generated drawing is 1/1/93 with 3, 4 and 5, since 1 + (1 + 1) % 40 = 3; the read
  // ends at column 44, before the 5.
  EXPECT_EQ(Text(7, 27, 44), "1/1/93:      3   4");
  EXPECT_TRUE(Row(24).ends_with("Keys: ↑↓ ENTER TAB ESC"));
  RunUntilOut("End");
  EXPECT_EQ(BottomLine(), "Press ENTER to return to the MAIN MENU");
  Run("Down Down Down Enter");  // Exit leaves
  Run("Tab Esc Esc");           // Tab opens the file screen like Enter
}

}  // namespace
}  // namespace qv
