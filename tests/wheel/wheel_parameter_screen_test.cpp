#include "wheel/wheel_parameter_screen.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/session.h"

namespace qv {
namespace {

class WheelParameterScreen : public test::Session {
 protected:
  WheelParameterScreen() {
    prog.ui.mainMenuSelection = 3;
    prog.wheel.picksPerTicket = 6;
    prog.wheel.guarantee = 4;
    prog.wheelState.wheelValid = true;
    prog.wheelState.firstShownWheelLine = 9;
  }
  void Edit(std::string_view script) {
    Keys(script);
    EditWheelParameters(prog);
    EXPECT_EQ(platform.PendingKeyBytes(), 0u);
  }
  std::vector<int> Slots() const {
    return std::vector<int>(prog.wheel.wheelNumbers.begin() + 1, prog.wheel.wheelNumbers.end());
  }
  bool WheelDiscarded() const {
    return !prog.wheelState.wheelValid && prog.wheelState.firstShownWheelLine == 1;
  }
};

TEST_F(WheelParameterScreen, ShowsTheFieldsInTheBox) {
  prog.wheel.wheelNumbers[1] = 40;
  prog.wheel.wheelNumbers[8] = 3;
  prog.wheel.wheelNumbers[18] = 99;
  Keys("Esc");
  EditWheelParameters(prog);
  EXPECT_SCREEN(6, {
                       "                       ┌──────────────────────────────────────────────┐",
                       "                       │                                              │",
                       "                       │  Picks: 6    Guarantee: 4                    │",
                       "                       │                                              │",
                       "                       │  Number: 40     Number:        Number:       │",
                       "                       │                                              │",
                       "                       │  Number:        Number: 3      Number:       │",
                   });
  EXPECT_SCREEN(20, {
                        "                       │  Number:        Number:        Number: 99    │",
                        "                       └──────────────────────────────────────────────┘",
                    });
  EXPECT_EQ(Row(24), "F1= FILL/CLEAR   F2= FILL W/METHOD                        ARROWS DIGITS TAB ESC");
  EXPECT_EQ(prog.ui.currentScreen, ScreenId::WheelParameters);
  // Labels White on Blue, values LightGray; the current field (Picks on entry) on Red.
  EXPECT_EQ(Fg(27, 8), Colour::White);
  EXPECT_EQ(BgAt(27, 8), Colour::Blue);
  EXPECT_EQ(Fg(34, 8), Colour::LightGray);
  EXPECT_EQ(BgAt(34, 8), Colour::Red);
  EXPECT_EQ(BgAt(50, 8), Colour::Blue);     // the guarantee's value
  EXPECT_TRUE(prog.wheelState.wheelValid);  // looking changes nothing
}

TEST_F(WheelParameterScreen, PromptAndHighlightFollowTheField) {
  struct Case {
    std::string keys;
    std::string prompt;
    int column, row;  // of the highlighted value on the screen
  };
  const Case cases[] = {
      {"", "Enter number of picks for each ticket", 34, 8},
      {"Right", "Enter how many hits you want to be guaranteed", 50, 8},
      {"Right Right Right", "Enter number to wheel", 50, 10},    // slot 7
      {"End Left Left Right", "Enter number to wheel", 50, 20},  // slot 12
      {"End", "Enter number to wheel", 65, 20},                  // slot 18
      {"Down Down Down Down", "Enter number to wheel", 35, 14},  // slot 3
      {"Tab", "Enter number of picks for each ticket", 34, 8},   // Tab leaves like Esc
  };
  for (const auto& c : cases) {
    Keys(c.keys + " Tab");
    // Stop after the moves: the last pass draws the field that the moves reached.
    EditWheelParameters(prog);
    EXPECT_EQ(Text(25, 1, 80).find(c.prompt) != std::string::npos, true) << c.keys << "\n" << Dump();
    EXPECT_EQ(BgAt(c.column, c.row), Colour::Red) << c.keys << "\n" << Dump();
    EXPECT_EQ(platform.screen().CursorColumn(), c.column) << c.keys;
    EXPECT_EQ(platform.screen().CursorRow(), c.row) << c.keys;
  }
}

TEST_F(WheelParameterScreen, FillAndClearWithF1) {
  Edit("F1 Esc");
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_TRUE(WheelDiscarded());
  EXPECT_SCREEN(20, {"                       │  Number: 6      Number: 12     Number: 18    │"});

  Edit("F1 Esc");
  EXPECT_EQ(Slots(), std::vector<int>(18, 0));
  EXPECT_SCREEN(20, {"                       │  Number:        Number:        Number:       │"});

  // Only slot 18 empty: F1 fills, over the typed numbers.
  for (int i = 1; i <= 17; ++i)
    prog.wheel.wheelNumbers[static_cast<size_t>(i)] = static_cast<uint8_t>(50 + i);
  Edit("F1 Esc");
  EXPECT_EQ(prog.wheel.wheelNumbers[1], 1);
  EXPECT_EQ(prog.wheel.wheelNumbers[17], 17);
  EXPECT_EQ(prog.wheel.wheelNumbers[18], 18);
}

TEST_F(WheelParameterScreen, TypingPicksAndGuarantee) {
  struct Case {
    std::string keys;
    int picks, guarantee;
    bool discarded;
  };
  const Case cases[] = {
      {"5 Enter Esc", 5, 4, true},
      {"0 Enter Esc", 6, 4, true},       // 0 opens the field but is not taken: the old value stays
      {"1 Enter Esc", 6, 4, true},       // below the picks' range
      {"3 Esc Esc", 6, 4, true},         // cancelled
      {"2 9 Enter Esc", 2, 4, true},     // one digit only
      {"Down 1 Enter Esc", 6, 1, true},  // the guarantee takes 1
      {"Down 0 Enter Esc", 6, 4, true},
      {"Down 8 Enter Esc", 6, 8, true},  // above the picks: refused only by the wheel run
      {"Down Up Esc", 6, 4, false},
  };
  for (const auto& c : cases) {
    prog.wheel.picksPerTicket = 6;
    prog.wheel.guarantee = 4;
    prog.wheelState.wheelValid = true;
    Edit(c.keys);
    EXPECT_EQ(prog.wheel.picksPerTicket, c.picks) << c.keys;
    EXPECT_EQ(prog.wheel.guarantee, c.guarantee) << c.keys;
    EXPECT_EQ(WheelDiscarded(), c.discarded) << c.keys;
  }
}

TEST_F(WheelParameterScreen, TypedPicksRedrawTheFrame) {
  Keys("5 Enter Esc");
  EditWheelParameters(prog);
  EXPECT_EQ(Text(8, 27, 40), "Picks: 5    Gu");
  EXPECT_EQ(Text(25, 1, 80).find("Enter number of picks for each ticket") != std::string::npos, true);

  // The start values of a ten-number lottery: the frame drawn after the entry shows the new
  // one-digit values, with nothing left of the old two digits.
  prog.wheel.picksPerTicket = 10;
  prog.wheel.guarantee = 10;
  Keys("5 Enter Down 3 Enter Esc");
  EditWheelParameters(prog);
  EXPECT_EQ(Text(8, 27, 52), "Picks: 5    Guarantee: 3  ");
}

TEST_F(WheelParameterScreen, TypingANumberMovesToTheNextSlot) {
  // Slot 3: the 7 is taken, the cursor moves to slot 4 and the wheel is discarded.
  Edit("Down Down Down Down 7 Enter Tab");
  EXPECT_EQ(prog.wheel.wheelNumbers[3], 7);
  EXPECT_TRUE(WheelDiscarded());
  EXPECT_EQ(Text(14, 27, 36), "Number: 7 ");

  prog.wheel.wheelNumbers.fill(0);
  prog.wheel.wheelNumbers[2] = 33;
  // Two digits in slot 1, a third is not taken; then slot 2 emptied by Enter on its own
  // digit 0, then slot 3 cancelled with Esc (empty), and 5 in slot 4.
  Edit("Down Down 4 2 9 Enter 0 Enter 1 Esc 5 Enter Esc");
  EXPECT_EQ(Slots(), (std::vector<int>{42, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // On slot 18 the cursor stays.
  Edit("End 6 Enter 8 Enter Esc");
  EXPECT_EQ(prog.wheel.wheelNumbers[18], 8);
  EXPECT_EQ(prog.wheel.wheelNumbers[17], 0);
}

// F2 with ten drawings of six numbers: method D2 repeats drawing 9 in slots 1..6 and drawing 8
// in the next block.
class WheelFillWithMethod : public WheelParameterScreen {
 protected:
  WheelFillWithMethod() {
    DrawingStore& store = prog.store;
    store.resultsFileName = "lotto.txt";
    store.drawingCount = 10;
    store.picksPerDrawing = 6;
    store.largestNumber = 49;
    for (int d = 1; d <= 10; ++d)
      for (int p = 1; p <= 6; ++p)
        store.numbers[static_cast<size_t>(p)][static_cast<size_t>(d)] = static_cast<uint8_t>(d + 6 * p);
    const int drawing9[] = {1, 2, 3, 4, 5, 6};
    const int drawing8[] = {3, 40, 41, 42, 43, 44};  // its 3 repeats slot 3
    for (int p = 1; p <= 6; ++p) {
      store.numbers[static_cast<size_t>(p)][9] = static_cast<uint8_t>(drawing9[p - 1]);
      store.numbers[static_cast<size_t>(p)][8] = static_cast<uint8_t>(drawing8[p - 1]);
    }
    prog.options.predictTarget = 11;
    prog.options.amountOfNumbers = 8;
    for (int i = 1; i <= 18; ++i) prog.wheel.wheelNumbers[static_cast<size_t>(i)] = 77;
  }
};

TEST_F(WheelFillWithMethod, FillsTheSlotsWithTheMethodsNumbers) {
  // The field opens with the A typed: Backspace, then D 2.
  Edit("F2 Backspace D 2 Enter Esc");
  // The earlier copy of the repeated 3 is dropped, so slot 3 keeps its old number; the slots
  // past the amount of numbers are emptied.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 77, 4, 5, 6, 3, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(WheelDiscarded());
  EXPECT_EQ(Text(22, 27, 43), "Enter Method: D2 ");
  EXPECT_SCREEN(10, {"                       │  Number: 1      Number: 3      Number:       │"});

  // With repeats in the drawings nothing is dropped.
  prog.store.repeatsInDrawings = true;
  Edit("F2 Backspace D 2 Enter Esc");
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 4, 5, 6, 3, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WheelFillWithMethod, AFamilyBeyondJFillsNothingButEmptiesTheRest) {
  Edit("F2 Backspace K 2 Enter Esc");
  EXPECT_EQ(Slots(), (std::vector<int>{77, 77, 77, 77, 77, 77, 77, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(WheelDiscarded());
}

TEST_F(WheelFillWithMethod, AnUnusableCodeLeavesTheScreen) {
  const std::vector<int> before(18, 77);
  struct Case {
    std::string keys;
  };
  const Case cases[] = {
      {"F2 Enter"},                // a single letter: no method
      {"F2 Esc"},                  // cancelled
      {"F2 1 1 Enter"},            // A11: depth 11 reaches before drawing 1
      {"F2 Backspace 1 2 Enter"},  // no letter
      {"F2 2 : Enter"},            // a character above 9 after the letter
      {"F2 Backspace D : Enter"},
  };
  for (const auto& c : cases) {
    Edit(c.keys);  // the screen is left with no Esc of its own
    EXPECT_EQ(Slots(), before) << c.keys;
    EXPECT_TRUE(prog.wheelState.wheelValid) << c.keys;
  }
  // A10 still has drawing 1 in its window.
  Edit("F2 1 0 Enter Esc");
  EXPECT_FALSE(prog.wheelState.wheelValid);
}

}  // namespace
}  // namespace qv
