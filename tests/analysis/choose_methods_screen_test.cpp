/*
 * Runs scripted keys through the screen that sets the number of best methods and the ten chosen
 * methods, then checks the options, the drawn text, the colours and the cursor. The fixture starts
 * with a valid prediction, because entering a value has to discard it while merely looking must
 * not. Slots count from 1 and stand five to a column, with the Best count above them. Named keys
 * cover the ordinary paths; the last test feeds raw bytes and holds the stored options against
 * their allowed ranges.
 */
#include "analysis/choose_methods_screen.h"

#include <gtest/gtest.h>

#include <random>

#include "screen/keys.h"
#include "support/session.h"

namespace qv {
namespace {

// Starts from a current analysis and prediction. The helpers read the choice from the options, not
// from the screen, so stored and drawn values are checked apart.
class ChooseMethodsScreen : public test::Session {
 protected:
  ChooseMethodsScreen() {
    prog.ui.mainMenuSelection = 2;
    prog.analysis.analysisValid = true;
    prog.analysis.predictionValid = true;
    // Any line other than 1 would do: discarding sets the line back to 1, and the change has to be
    // visible.
    prog.analysis.firstShownPredictionLine = 7;
  }
  MethodNumber Slot(int i) const { return prog.options.chosenMethods[i]; }
  // Both parts must hold: the prediction is marked invalid and its display is back at the first
  // line.
  bool PredictionDiscarded() const {
    return !prog.analysis.predictionValid && prog.analysis.firstShownPredictionLine == 1;
  }
  // A slot the screen can leave: never filled, refused, or a letter with a depth 1..99.
  static bool SlotAllowed(const MethodNumber& m) {
    // An empty slot may hold family 0 or a blank, but its depth has to be 0 in both cases; a blank
    // with a leftover depth is rejected.
    if (m.family == 0 || m.family == ' ') return m.depth == 0;
    return m.family >= 'A' && m.family <= 'Z' && m.depth >= 1 && m.depth <= 99;
  }
  // The ASSERT macros return from the function they stand in, so this helper has to be void, and
  // it stops at the first bad slot.
  void ExpectChoiceAllowed() {
    ASSERT_LE(prog.options.bestMethodCount, 99);
    for (int i = 1; i <= kChosenMethodSlots; ++i)
      ASSERT_TRUE(SlotAllowed(Slot(i)))
          << "slot " << i << ": " << int{Slot(i).family} << " " << int{Slot(i).depth};
  }
};

TEST_F(ChooseMethodsScreen, ShowsBestAndTenSlotsInTheBox) {
  prog.options.chosenMethods[1] = {'A', 12};
  // A refused slot and the slots left unset are both drawn as " 0".
  prog.options.chosenMethods[7] = {' ', 0};
  prog.options.chosenMethods[10] = {'J', 99};
  RunThrough("Esc", [&] { RunChooseMethods(prog); });
  // The first string is screen row 6, which puts Best on row 8. Slot i of the left column is on
  // row 8 + 2i, so slot 1 is on row 10 and slot 5 on row 18; slots 6 to 10 use the same rows in
  // the right column.
  EXPECT_SCREEN(6, {
                       "                       ┌──────────────────────────────────┐",
                       "                       │                                  │",
                       "                       │  Best: 10                        │",
                       "                       │                                  │",
                       "                       │  Method: A12     Method:  0      │",
                       "                       │                                  │",
                       "                       │  Method:  0      Method:  0      │",
                       "                       │                                  │",
                       "                       │  Method:  0      Method:  0      │",
                       "                       │                                  │",
                       "                       │  Method:  0      Method:  0      │",
                       "                       │                                  │",
                       "                       │  Method:  0      Method: J99     │",
                       "                       │                                  │",
                       "                       │                                  │",
                       "                       └──────────────────────────────────┘",
                   });
  EXPECT_EQ(BottomLine(), "ENTER number of best methods to use for predictions");
  EXPECT_INK(8, 27, 32, Colour::White, Colour::Blue);
  EXPECT_INK(8, 33, 34, Colour::LightGray, Colour::Red);  // "Best: " is current on entry
  EXPECT_INK(10, 35, 37, Colour::LightGray, Colour::Blue);
  EXPECT_FALSE(PredictionDiscarded());  // looking changes nothing
}

TEST_F(ChooseMethodsScreen, PreviewHighlightsNothing) {
  // Draws the box without reading keys. The value at columns 33 and 34 therefore keeps the blue
  // ground that it loses to red once the screen is entered.
  ShowChosenMethods(prog);
  EXPECT_EQ(BottomLine(), "Press ENTER to choose which methods will be used for predictions");
  EXPECT_INK(8, 33, 34, Colour::LightGray, Colour::Blue);
  EXPECT_EQ(Text(8, 27, 34), "Best: 10");
}

TEST_F(ChooseMethodsScreen, MovesBetweenTheColumns) {
  struct Case {
    std::string keys;
    // Values start at column 33 for Best, 35 for slots 1 to 5 and 51 for slots 6 to 10. Slot 3 is
    // thus column 35, row 8 + 2 * 3 = 14.
    int column, row;  // of the highlighted value on the screen
  };
  const Case cases[] = {
      {"", 33, 8},                       // Best
      {"Right", 51, 10},                 // Best -> slot 6
      {"Right Left", 35, 10},            // slot 6 -> slot 1
      {"Down Down Down Left", 35, 14},   // slot 3 stays
      {"Down Down Down Right", 51, 14},  // slot 3 -> slot 8
      {"End Right", 51, 18},             // slot 10 stays
      {"End Down", 51, 18},
      {"End Left Up", 35, 16},  // slot 10 -> 5 -> 4
      {"Down Down Home", 33, 8},
      {"Up", 33, 8},
  };
  for (const auto& c : cases) {
    // Each run has to begin at Best again, whatever field the run before ended on: three Downs
    // lead to slot 3 although the previous case stopped at slot 1.
    RunThrough(c.keys + " Esc", [&] { RunChooseMethods(prog); });
    // Looks at the first cell of the value, which is also where the cursor has to stand.
    EXPECT_INK(c.row, c.column, c.column, Colour::LightGray, Colour::Red) << c.keys;
    EXPECT_EQ(platform.screen().CursorColumn(), c.column) << c.keys;
    EXPECT_EQ(platform.screen().CursorRow(), c.row) << c.keys;
    EXPECT_EQ(BottomLine(), c.row == 8 ? "ENTER number of best methods to use for predictions"
                                       : "ENTER method to to be used for predictions")
        << c.keys;
  }
}

TEST_F(ChooseMethodsScreen, CodesAreCheckedAsTheyAreEntered) {
  struct Case {
    std::string keys;  // typed in slot 2, which held B7
    MethodNumber slot;
    std::string shown;
  };
  const Case cases[] = {
      {"\"A12\" Enter", {'A', 12}, "A12"},
      {"\"B5\" Enter", {'B', 5}, "B5"},
      {"\"J99\" Enter", {'J', 99}, "J99"},
      {"\"K12\" Enter", {'K', 12}, "K12"},  // accepted: the prediction writes it without numbers
      {"\"A05\" Enter", {' ', 0}, " 0"},
      {"\"12A\" Enter", {' ', 0}, " 0"},
      {"\"A1B\" Enter", {' ', 0}, " 0"},
      {"A Enter", {' ', 0}, " 0"},          // too short
      {"\"A1\" Esc", {' ', 0}, " 0"},       // Esc empties the slot
      {"A 1 2 3 Enter", {'A', 12}, "A12"},  // no fourth character
      {"A 1 Backspace 3 Enter", {'A', 3}, "A3"},
      {"Space", {'B', 7}, "B7"},  // Enter opens nothing
  };
  for (const auto& c : cases) {
    // Slot 2 is refilled for each case, so an empty slot afterwards was emptied by this entry, and
    // B7 after Space was left alone.
    prog.options.chosenMethods[2] = {'B', 7};
    prog.analysis.predictionValid = true;
    // Two Downs go from Best to slot 2 on row 12. The added Esc leaves the screen; in the case
    // that has its own Esc, the first one ends the entry.
    RunThrough("Down Down " + c.keys + " Esc", [&] { RunChooseMethods(prog); });
    EXPECT_EQ(Slot(2), c.slot) << c.keys;
    // The shown code is padded to the three cells of the field, so a character left over from a
    // longer value would fail the comparison: B5 must read "B5 ".
    EXPECT_EQ(Text(12, 35, 37), c.shown + std::string(3 - c.shown.size(), ' ')) << c.keys << "\n" << Dump();
    // A refused code also costs the prediction, since it empties the slot; Space changes nothing
    // and keeps it.
    EXPECT_EQ(PredictionDiscarded(), c.keys != "Space") << c.keys;
  }
}

TEST_F(ChooseMethodsScreen, BestMethodCount) {
  struct Case {
    std::string keys;
    int count;
  };
  // The field takes two digits, so 9 9 9 gives 99. Enter alone keeps the 10, while leaving a
  // started entry with Esc, or typing a letter, gives 0.
  const Case cases[] = {
      {"2 5 Enter", 25}, {"9 9 9 Enter", 99}, {"Enter", 10}, {"7 Esc", 0},
      {"A Enter", 0},    {"0 4 Enter", 4},    {"3 Tab", 3},
  };
  for (const auto& c : cases) {
    prog.options.bestMethodCount = 10;
    // Tab neither closes the field nor is taken: the field ends with the Enter after it.
    RunThrough(c.keys + (c.keys.ends_with("Tab") ? " Enter" : "") + " Esc", [&] { RunChooseMethods(prog); });
    EXPECT_EQ(prog.options.bestMethodCount, c.count) << c.keys;
    // A count below 10 needs the blank after it, otherwise the 0 of the earlier 10 would stay on
    // the screen.
    EXPECT_EQ(Text(8, 27, 34), "Best: " + std::to_string(c.count) + (c.count < 10 ? " " : "")) << c.keys;
  }
}

TEST_F(ChooseMethodsScreen, NoKeyLeavesAChoiceOutsideItsRange) {
  // Field 0 is Best, and field i is slot i, reached by i Downs.
  for (int field = 0; field <= kChosenMethodSlots; ++field) {
    // The length is given because the string starts with a zero byte, at which a plain literal
    // would end; the append below needs it for the same reason.
    std::string moves("\0G", 2);  // Home, then Down to the field
    for (int i = 0; i < field; ++i) moves.append("\0P", 2);
    const std::string bytes = EveryKeyBytes(moves);
    RunOnBytes(
        bytes, [&] { RunChooseMethods(prog); }, [&] { ExpectChoiceAllowed(); });
  }
  // The fixed seed and the plain remainder give the same bytes on every run, so a failure can be
  // repeated.
  std::mt19937 random(11);
  std::string burst;
  for (int i = 0; i < 30000; ++i) burst += static_cast<char>(random() % 256);
  RunOnBytes(
      burst, [&] { RunChooseMethods(prog); }, [&] { ExpectChoiceAllowed(); });
  // The burst filled slots and the count, and the screen still shows them in their places.
  EXPECT_EQ(Text(8, 27, 32), "Best: ");
  // Just the labels are compared, here that of slot 10, because the values beside them depend on
  // the burst.
  EXPECT_EQ(Text(18, 43, 50), "Method: ");
}

}  // namespace
}  // namespace qv
