/*
 * Checks how raw key bytes fold into one-byte codes, how prompts are centred, and what messages,
 * prompts and key hints do to the bottom rows, the sound and the clock. The session tests queue
 * keys first, then compare the recorded tones and screen rows. ReadKeyCode both returns the folded
 * code and stores it in prog.ui.keyCode.
 */
#include "screen/keys.h"

#include "support/session.h"

namespace qv {
namespace {

TEST(FoldKeyTest, FoldsNavigationKeysLettersAndCollisions) {
  struct Case {
    uint8_t first, scan, code;
  };
  // A first byte of 0 means that the scan byte identifies the key. Different keys may share a
  // code: 13 and a blank both give 32, {0, 80} and '#' both give 35, and {0, 73} and {0, 64} both
  // give 64. Code that gets only the folded value cannot tell them apart.
  const Case cases[] = {
      {13, 0, 32}, {' ', 0, 32}, {0, 71, 38},   {0, 72, 37},   {0, 73, 64},   {0, 75, 126}, {0, 77, 124},
      {0, 79, 95}, {0, 80, 35},  {0, 81, 33},   {0, 59, 59},   {0, 64, 64},   {0, 68, 68},  {0, 82, 82},
      {0, 83, 83}, {0, 16, 16},  {'a', 0, 'A'}, {'z', 0, 'Z'}, {'Y', 0, 'Y'}, {27, 0, 27},  {9, 0, 9},
      {8, 0, 8},   {16, 0, 16},  {'7', 0, '7'}, {'#', 0, '#'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FoldKey(c.first, c.scan), c.code) << int(c.first) << "/" << int(c.scan);
}

TEST(PromptColumnTest, CentresWithHalvesToEven) {
  for (int n : {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40}) {
    const std::string_view text = PromptText(n);
    SCOPED_TRACE(n);
    const double exact = (80.0 - static_cast<double>(text.size())) / 2.0;
    const int col = PromptColumn(text);
    // Half a column either way passes here; the fixed cases below pin down the direction of
    // rounding.
    EXPECT_LE(std::abs(col - exact), 0.5);
  }
  // 63 characters leave 17, and 8.5 goes down to the even 8; 53 leave 27, and 13.5 goes up to 14.
  EXPECT_EQ(PromptColumn(std::string(63, 'x')), 8);
  EXPECT_EQ(PromptColumn(std::string(53, 'x')), 14);
  EXPECT_EQ(PromptColumn(PromptText(24)), 26);  // 29 characters: 25.5 goes to 26
  EXPECT_EQ(PromptColumn(PromptText(0)), 4);
}

class LinesTest : public test::Session {};

TEST_F(LinesTest, ReadKeyCodeClicksAndFolds) {
  Keys("Up a");
  EXPECT_EQ(ReadKeyCode(prog.ui), key::Up);
  EXPECT_EQ(ReadKeyCode(prog.ui), 'A');
  EXPECT_EQ(prog.ui.keyCode, 'A');
  // One click of 1000 for 1 ms per key read.
  EXPECT_EQ(platform.tones(), (std::vector<ToneRecord>{{1000, 1}, {1000, 1}}));
}

TEST_F(LinesTest, MessageBeepsPausesAndWaitsOnlyAfterTwoAndTen) {
  prog.ui.SetWorkWindow({1, 2, 80, 23});
  ShowMessage(prog.ui, 1, 15);
  EXPECT_EQ(Row(25), std::string(24, ' ') + "Error in reading file !");
  EXPECT_EQ(platform.tones(), (std::vector<ToneRecord>{{800, 250}}));
  // The pause counts in tenths of a second, so 15 is 1500 ms, after the 250 ms beep.
  EXPECT_EQ(platform.clockMs(), 250 + 1500);
  EXPECT_EQ(Fg(30, 25), Colour::LightRed);
  // Row 25 lies outside the work window, which must be in force again afterwards.
  EXPECT_EQ(platform.screen().CurrentWindow(), (Rect{1, 2, 80, 23}));

  platform.ClearTones();
  Keys("y");
  // Message 2 waits for a key, so the click of ReadKeyCode follows the beep.
  ShowMessage(prog.ui, 2, 0);
  EXPECT_EQ(prog.ui.keyCode, 'Y');
  EXPECT_EQ(platform.tones(), (std::vector<ToneRecord>{{800, 250}, {1000, 1}}));

  platform.ClearTones();
  // Message 0 clears the row without a beep.
  ShowMessage(prog.ui, 0, 20);
  EXPECT_EQ(Row(25), "");
  EXPECT_TRUE(platform.tones().empty());
}

TEST_F(LinesTest, KeyTypedDuringPauseIsNotLost) {
  // The key is meant for the read after the message, so the pause must leave it in the queue.
  Keys("wait:0 x");
  ShowMessage(prog.ui, 9, 25);
  EXPECT_EQ(ReadKeyCode(prog.ui), 'X');
}

TEST_F(LinesTest, PromptAndKeyHintsLeaveTheirColoursInForce) {
  ShowPrompt(prog.ui, 29);
  EXPECT_EQ(Row(25), std::string(22, ' ') + "Press ENTER to Confirm Exit to DOS");
  // The low four bits are the text colour; a later write takes it on unless it sets its own.
  EXPECT_EQ(platform.screen().TextAttr() & 0x0F, 10);
  ShowKeyHints(prog.ui, 2);
  EXPECT_EQ(Row(24), "CTRL+P to Print" + std::string(28, ' ') + "Keys: ↑↓ PgDn, PgUp Home End TAB ESC");
  EXPECT_EQ(platform.screen().TextAttr() & 0x0F, 7);
  ShowKeyHints(prog.ui, 1);
  // The hints end at column 79, here 57 + 22, and a shorter one leaves nothing of the one before.
  EXPECT_EQ(Row(24), std::string(57, ' ') + "Keys: ↑↓ ENTER TAB ESC");
  ShowKeyHints(prog.ui, 5);
  EXPECT_EQ(Row(24), "F1= FILL/CLEAR   F2= FILL W/METHOD" + std::string(24, ' ') + "ARROWS DIGITS TAB ESC");
  ShowKeyHints(prog.ui, 3);
  EXPECT_EQ(Row(24), std::string(67, ' ') + "Keys: ↑↓ ESC");
  ShowKeyHints(prog.ui, 0);
  EXPECT_EQ(Row(24), "");
}

}  // namespace
}  // namespace qv
