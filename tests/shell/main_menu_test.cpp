#include "shell/main_menu.h"

#include "support/file_calls.h"
#include "support/session.h"

namespace qv {
namespace {

class MainMenuTest : public test::Session {};

TEST_F(MainMenuTest, StartScreenFallingTonesThenKey) {
  Keys("x Esc Enter");
  ASSERT_EQ(RunWholeProgram(), 0);
  const auto& tones = platform.tones();
  ASSERT_GE(tones.size(), 21u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(tones[i].hz, static_cast<uint16_t>(350 - 30 * i)) << i;
    EXPECT_EQ(tones[i].ms, 7);
  }
  EXPECT_EQ(tones[20], (ToneRecord{500, 10}));
}

TEST_F(MainMenuTest, StartScreenRowsBeforeTheKey) {
  Keys("");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Row(4), std::string(26, ' ') + "Q U O R V A N T I X E L");
  EXPECT_EQ(Row(7), "  I believe that this version will increase your chances of winning");
  EXPECT_EQ(Row(8), "  lottery even more than any previous releases or any other program.");
  EXPECT_EQ(Row(13), std::string(28, ' ') + "D I S C L A I M E R");
  EXPECT_EQ(Row(24), std::string(26, ' ') + "Press any key to start");
  EXPECT_EQ(Fg(27, 24), Colour::Yellow);
  EXPECT_EQ(Fg(29, 13), Colour::Cyan);
  EXPECT_EQ(Fg(27, 4), Colour::LightBlue);
  EXPECT_TRUE(Row(6).ends_with("2.5s"));
  EXPECT_EQ(platform.clockMs(), 20 * 17 + 100 + 10);
  // The last row too is followed by a line end: the cursor waits at the start of row 25.
  EXPECT_EQ(platform.screen().CursorRow(), 25);
  EXPECT_EQ(platform.screen().CursorColumn(), 1);
  EXPECT_EQ(Row(25), "");
}

TEST_F(MainMenuTest, MainScreenAndMenuAfterStart) {
  Keys("x");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Row(1), "Quorvantixel version 2.5s");
  EXPECT_SCREEN(4, {"║                           ┌───────────┐                                      ║",
                    "║                           │ MAIN MENU │                                      ║",
                    "║                           └───────────┘                                      ║"});
  EXPECT_EQ(Text(10, 16, 42), "1. Load/Create Working File");
  EXPECT_EQ(Fg(16, 10), Colour::White);  // highlighted item 1: White on Green
  EXPECT_EQ(BgAt(16, 10), Colour::Green);
  EXPECT_EQ(Fg(19, 12), Colour::LightGray);  // other items: LightGray on Blue
  EXPECT_EQ(BgAt(19, 12), Colour::Blue);
}

TEST_F(MainMenuTest, KeysMoveHighlightWithClickAndItemTone) {
  // Up on item 1 stays; 3 moves without opening; Down, Down, Down stops at 5; Esc shows prompt 29.
  Keys("x Up 3 Down Down Down Home End Esc");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Row(25), std::string(22, ' ') + "Press ENTER to Confirm Exit to DOS");
  std::vector<ToneRecord> menuTones(platform.tones().begin() + 21, platform.tones().end());
  const std::vector<ToneRecord> want = {{1000, 1}, {310, 10}, {1000, 1}, {310, 10}, {1000, 1}, {330, 10},
                                        {1000, 1}, {340, 10}, {1000, 1}, {350, 10}, {1000, 1}, {350, 10},
                                        {1000, 1}, {310, 10}, {1000, 1}, {350, 10}};
  EXPECT_EQ(menuTones, want);
  EXPECT_EQ(Fg(28, 18), Colour::White);  // item 5 highlighted
  EXPECT_EQ(BgAt(28, 18), Colour::Green);
}

TEST_F(MainMenuTest, EscThenUpCancelsExitAndBlanksPrompt) {
  Keys("x Esc Up");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(BgAt(25, 16), Colour::Green);  // item 4 highlighted
}

TEST_F(MainMenuTest, StrayScanCodeOfStartKeyIsAnOrdinaryKey) {
  Keys("Down");  // leaves the start screen with 0; the scan code 80 ('P') reaches the main menu
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(BgAt(16, 10), Colour::Green);  // still item 1
  EXPECT_EQ(platform.tones().back(), (ToneRecord{310, 10}));
}

TEST_F(MainMenuTest, LeavingWritesConfigurationAndFarewell) {
  Keys("x Esc Enter");
  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "            0 1030 N");
  EXPECT_EQ(Row(5), "         HAVE A NICE");
  EXPECT_EQ(Row(7), std::string(21, ' ') + "$$$$   $   $   $$    $   $    $$$");
  EXPECT_EQ(Row(13), std::string(21, ' ') + "$$$$    $$$    $$    $   $    $$$");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(platform.screen().CursorRow(), 14);
  EXPECT_EQ(platform.screen().CursorColumn(), 1);
  EXPECT_EQ(Row(25), "");  // the Enter blanked the prompt; the farewell leaves row 25 alone
}

TEST_F(MainMenuTest, ConfigurationSurvivesARun) {
  dir.WriteFile("quorvant.cfg", "            401251 Y");
  Keys("x 5 Enter");
  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "            401251 Y");
}

TEST_F(MainMenuTest, StartTidiesWhatASaveStoppedHalfWayLeftBehind) {
  // A stale temporary copy of all drawings, and a rewrite in place of the (hard-linked) results
  // file named in the configuration, stopped by a kill half-way through its write.
  const std::string after = "3/24/93 3 10 7\r\n3/27/93 4 12 45\r\n";
  const auto setup = [&] {
    std::filesystem::remove(dir.path() / "backup.txt");
    dir.WriteFile("lotto.txt", "3/24/93 3 10 7\r\n");
    std::filesystem::create_hard_link(dir.path() / "lotto.txt", dir.path() / "backup.txt");
  };
  ASSERT_TRUE(test::RunKilledAt("pwrite " + (std::filesystem::canonical(dir.path()) / "lotto.txt").string(),
                                setup, [&] { Files(dir.path()).ReplaceSafely("lotto.txt", after); }));
  ASSERT_NE(dir.ReadFile("lotto.txt"), after);
  dir.WriteFile(".qvtmpAb12Cd", "3/24/93 3 10 7\r\n");
  dir.WriteFile("quorvant.cfg", "lotto.txt   451036 N");
  Keys("x Esc Enter");
  EXPECT_EQ(RunWholeProgram(), 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".qv")) << entry.path();
  EXPECT_EQ(dir.ReadFile("lotto.txt"), after);
}

class MonochromeMainMenuTest : public test::Session {
 protected:
  MonochromeMainMenuTest() : Session(true) {}
};

// The file menu's Exit item first erases the file-screen box in the box's fixed Blue, which a
// monochrome screen shows as a ring around the panel's place, then shows the exit panel.
TEST_F(MonochromeMainMenuTest, FileMenuExitItemErasesTheFileScreenBoxFirst) {
  Keys("x Enter 3");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Text(17, 35, 43), "MAIN MENU");
  for (const auto& [col, row] : {std::pair{23, 6}, {56, 6}, {23, 13}, {56, 21}})
    EXPECT_EQ(BgAt(col, row), Colour::Blue) << col << "," << row;
  EXPECT_EQ(Text(6, 23, 56), std::string(34, ' '));
  EXPECT_EQ(BgAt(22, 6), Colour::Black);  // the rest of the work area is in the Blue slot, which holds Black
  EXPECT_EQ(BgAt(24, 7), Colour::Black);
}

TEST_F(MonochromeMainMenuTest, HighlightInRemappedColours) {
  Keys("x");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Fg(16, 10), Colour::LightGreen);  // White slot holds LightGreen
  EXPECT_EQ(BgAt(16, 10), Colour::Green);
  EXPECT_EQ(BgAt(19, 12), Colour::Black);  // Blue slot holds Black
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class MainMenuAreasTest : public test::Session {};

TEST_F(MainMenuAreasTest, StartUpLoadsTheResultsFileNamedByTheConfiguration) {
  dir.WriteFile("lotto.txt", "3/24/93 3 10 7\r\n3/27/93 4 1 45\r\n");
  dir.WriteFile("quorvant.cfg", "LOTTO.TXT   991032 N");
  Keys("x Enter");  // item 1: the file menu, previewing the file screen
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Text(8, 25, 44), "File Name: LOTTO.TXT");
  EXPECT_EQ(Text(10, 30, 45), "Total lottos: 2 ");
  EXPECT_EQ(Text(12, 30, 48), "Last Date: 3/27/93 ");
  EXPECT_EQ(Text(16, 25, 50), "Largest Number (Range): 45");  // the load recomputed it
}

TEST_F(MainMenuAreasTest, ConfigurationWithAMissingFileStartsWithNoneAndNoMessage) {
  dir.WriteFile("quorvant.cfg", "LOTTO.TXT   491032 N");
  Keys("x Enter");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Text(8, 25, 39), "File Name: none");
  EXPECT_EQ(Row(25), std::string(8, ' ') + "Press ENTER to create/load new file or add new lottery results");
}

TEST_F(MainMenuAreasTest, ItemsOpenTheirAreasAndReturnToTheMainScreen) {
  Keys("x Enter Esc 4 Enter Esc 3 Enter Esc 2 Enter Down");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Text(5, 29, 41), "│ MAIN MENU │");
  EXPECT_EQ(BgAt(22, 14), Colour::Green);  // item 3 highlighted
}

}  // namespace
}  // namespace qv
