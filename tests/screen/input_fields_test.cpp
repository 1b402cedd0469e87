/*
 * Runs the input fields on scripted keys and checks the returned text, the last key code and the
 * cells they blank or fill. EditValue and EditCode start from a key that has already been read,
 * while EditText reads its first key itself. The cursor position at the call decides where a field
 * stands, so tests that look at the screen set it again before the next field.
 */
#include "screen/input_fields.h"

#include "screen/keys.h"
#include "support/session.h"

namespace qv {
namespace {

class InputFieldTest : public test::Session {
 protected:
  void SetUp() override {
    prog.ui.SetWorkWindow({1, 2, 80, 23});
    prog.ui.Bg(Colour::Blue);
    prog.ui.screen().ClrScr();
    // The window starts at row 2, so its row 5 is screen row 6, where the tests look.
    prog.ui.screen().GotoXY(10, 5);
  }
  // Opens a field with a key, as a caller does after reading the key that starts it.
  void Opening(std::string_view script) {
    Keys(script);
    // The key's code stays in prog.ui.keyCode, from which the field takes its first character;
    // Keys then queues the rest.
    ReadKeyCode(prog.ui);
  }
};

TEST_F(InputFieldTest, EditTextStartsOneRightReadsItsOwnKeysAndIgnoresOutOfRange) {
  // x is outside 0 to 9 and 3 comes after the maximum of 2 characters, so neither is stored or
  // shown.
  Keys("1 x 2 3 Enter");
  EXPECT_EQ(EditText(prog.ui, '0', '9', 2), "12");
  EXPECT_EQ(prog.ui.keyCode, key::Enter);
  EXPECT_EQ(Text(6, 11, 13), "12 ");
  EXPECT_EQ(Fg(11, 6), Colour::LightGray);
  EXPECT_EQ(BgAt(11, 6), Colour::Blue);
}

TEST_F(InputFieldTest, EscResults) {
  Opening("4");
  Keys("5 Esc");
  // What Esc returns depends on the variant: Raw keeps the typed 45, Number and Method give 000,
  // and EditValue and EditText give an empty string.
  EXPECT_EQ(EditCode(prog.ui, '0', '9', 2, CodeMode::Raw), "45");
  Opening("4");
  Keys("Esc");
  EXPECT_EQ(EditCode(prog.ui, '0', '9', 2, CodeMode::Number), "000");
  Opening("A");
  Keys("Esc");
  EXPECT_EQ(EditCode(prog.ui, '0', 'Z', 3, CodeMode::Method), "000");
  Opening("4");
  Keys("Esc");
  EXPECT_EQ(EditValue(prog.ui, '0', '9', 2), "");
  Keys("4 Esc");
  EXPECT_EQ(EditText(prog.ui, '0', '9', 2), "");
  EXPECT_EQ(prog.ui.keyCode, key::Esc);
}

TEST_F(InputFieldTest, OpenedByEnterEndsAtOnce) {
  Opening("Enter");
  EXPECT_EQ(EditValue(prog.ui, '0', '9', 2), "");
  Opening("Enter");
  // Number mode returns an empty string here but 000 after Esc, so a caller can tell the two
  // apart; Method mode gives 000 for both.
  EXPECT_EQ(EditCode(prog.ui, '0', '9', 2, CodeMode::Number), "");
  Opening("Enter");
  EXPECT_EQ(EditCode(prog.ui, '0', 'Z', 3, CodeMode::Method), "000");
  EXPECT_EQ(platform.PendingKeyBytes(), 0u);
}

TEST_F(InputFieldTest, MethodModeNeedsTwoCharactersAndOpeningDigitShowsAtOnce) {
  Opening("A");
  Keys("1 2 Enter");
  EXPECT_EQ(EditCode(prog.ui, '0', 'Z', 3, CodeMode::Method), "A12");
  prog.ui.screen().GotoXY(10, 5);
  Opening("B");
  Keys("Enter");
  EXPECT_EQ(EditCode(prog.ui, '0', 'Z', 3, CodeMode::Method), "000");
}

TEST_F(InputFieldTest, MaximumLengthAndBackspace) {
  Opening("1");
  // The 3 is dropped at the maximum of 2, so Backspace removes the 2 and 4 makes 14. Had the 3
  // been stored, Backspace would have removed it instead.
  Keys("2 3 Backspace 4 Enter");
  EXPECT_EQ(EditValue(prog.ui, '0', '9', 2), "14");
}

TEST_F(InputFieldTest, ValueWithBlankInRangeCutsTheEndingBlank) {
  Opening("N");
  Keys("E X T Enter");
  // Enter folds to 32, the code of a blank, which lies inside this range; the result must still
  // not end in one.
  EXPECT_EQ(EditValue(prog.ui, ' ', 'Z', 8), "NEXT");
  prog.ui.screen().GotoXY(10, 5);
  Opening("3");
  // Space has the same code as Enter, so the entry ends at 3/2 and the 4 is not part of it.
  Keys("/ 2 Space 4 Enter");
  EXPECT_EQ(EditValue(prog.ui, ' ', 'Z', 8), "3/2");
}

TEST_F(InputFieldTest, BlankedWidthDependsOnVariantAndScreen) {
  prog.ui.screen().Write(std::string(20, 'x'));
  prog.ui.screen().GotoXY(10, 5);
  Opening("Enter");
  EditValue(prog.ui, '0', '9', 2);
  // Blanking starts at the cursor: 12 cells from column 10 reach column 21, and the x at 22
  // survives.
  EXPECT_EQ(Text(6, 10, 22), std::string(12, ' ') + "x");

  prog.ui.screen().GotoXY(10, 5);
  prog.ui.screen().Write(std::string(20, 'x'));
  prog.ui.screen().GotoXY(10, 5);
  // On this screen EditValue blanks only 5 cells, columns 10 to 14. The setting stays for the rest
  // of the test, yet EditText below still blanks 12.
  prog.ui.currentScreen = ScreenId::WheelParameters;
  Opening("Enter");
  EditValue(prog.ui, '0', '9', 2);
  EXPECT_EQ(Text(6, 10, 15), "     x");

  prog.ui.screen().GotoXY(10, 5);
  prog.ui.screen().Write(std::string(20, 'x'));
  prog.ui.screen().GotoXY(10, 5);
  Opening("Enter");
  EditCode(prog.ui, '0', '9', 2, CodeMode::Number);
  EXPECT_EQ(Text(6, 10, 13), "   x");

  prog.ui.screen().GotoXY(10, 5);
  prog.ui.screen().Write(std::string(20, 'x'));
  prog.ui.screen().GotoXY(10, 5);
  Keys("Enter");
  EditText(prog.ui, '0', '9', 2);
  EXPECT_EQ(Text(6, 10, 22), std::string(12, ' ') + "x");
}

}  // namespace
}  // namespace qv
