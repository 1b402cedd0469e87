/*
 * Holds the movement rules of the screens to one table and the drawing of a labelled field to
 * exact screen cells. The moves are plain data passed to MoveSelection with a field and a key, so
 * those cases need no running program. Drawing does need one: the session fixture supplies the
 * program and its screen, and the test sets a work window, draws two fields, parks the cursor and
 * then reads back text, colours and cursor position.
 */
#include "screen/selection.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/choose_methods_screen.h"
#include "analysis/options_screen.h"
#include "results/file_screen.h"
#include "screen/submenu.h"
#include "shell/main_menu.h"
#include "support/session.h"
#include "wheel/wheel_parameter_screen.h"

namespace qv {
namespace {

// One table for the moves of every screen: each row a screen, a field, a key and where the key
// leads (nullopt: the key is no move there, and the screen acts on it itself).
TEST(SelectionMovesTest, EveryScreensMoves) {
  struct Case {
    const char* screen;
    SelectionMoves moves;
    int from;
    uint8_t key;
    // A key that is a move but has nowhere to go returns the field it started from, as Up on the
    // first entry does; nullopt is kept for keys that are no move at all. Mixing the two up would
    // either swallow a key the screen should handle or hand it one that is already dealt with.
    std::optional<int> to;
  };
  // These two fields come before slot 1, so Down runs P, G, 1 and on to 18.
  constexpr int P = kPicksField, G = kGuaranteeField;
  // The argument is the number of entries, which also limits the digits: with 3 entries '3'
  // selects and '4' is no move.
  const SelectionMoves analysisMenu = SubmenuMoves(7), fileMenu = SubmenuMoves(3);
  const SelectionMoves wheel = kWheelFieldMoves, mainMenu = kMainMenuMoves;
  // The wheel's slots stand in three columns of six, so Right adds 6 (1 to 7, 12 to 18) and Left
  // takes 6 away. In the last column Right steps to the next slot instead (13 to 14), and in the
  // first Left steps to the one before (6 to 5). In the choose rows, fields 1 to 5 pair with 6 to
  // 10. Field 0 also goes Right to 6, but Left from 6 leads to 1, so that move does not reverse.
  const Case cases[] = {
      {"main", mainMenu, 1, '3', 3},
      {"main", mainMenu, 2, '5', 5},
      {"main", mainMenu, 2, '6', std::nullopt},
      {"main", mainMenu, 2, '0', std::nullopt},
      {"main", mainMenu, 1, key::Up, 1},
      {"main", mainMenu, 5, key::Down, 5},
      {"main", mainMenu, 3, key::Home, 1},
      {"main", mainMenu, 1, key::End, 5},
      {"main", mainMenu, 3, key::Right, std::nullopt},
      {"main", mainMenu, 3, key::Enter, std::nullopt},
      {"file menu", fileMenu, 1, '4', std::nullopt},
      {"file menu", fileMenu, 1, '3', 3},
      {"file menu", fileMenu, 2, key::Down, 3},
      {"file menu", fileMenu, 3, key::Down, 3},
      {"analysis menu", analysisMenu, 1, '7', 7},
      {"analysis menu", analysisMenu, 4, key::End, 7},
      {"analysis menu", analysisMenu, 4, key::Tab, std::nullopt},
      {"file screen", FileFieldMoves(3), 1, key::Down, 2},
      {"file screen", FileFieldMoves(3), 2, key::End, 3},
      {"file screen", FileFieldMoves(1), 1, key::Down, 1},
      {"file screen", FileFieldMoves(1), 1, key::End, 1},
      {"file screen", FileFieldMoves(3), 3, '2', std::nullopt},  // a digit opens the field
      {"wheel", wheel, P, key::Down, G},
      {"wheel", wheel, G, key::Down, 1},
      {"wheel", wheel, 17, key::Down, 18},
      {"wheel", wheel, 18, key::Down, 18},
      {"wheel", wheel, P, key::Up, P},
      {"wheel", wheel, G, key::Up, P},
      {"wheel", wheel, 1, key::Up, G},
      {"wheel", wheel, 9, key::Home, P},
      {"wheel", wheel, P, key::End, 18},
      {"wheel", wheel, P, key::Right, G},
      {"wheel", wheel, G, key::Right, 1},
      {"wheel", wheel, 1, key::Right, 7},
      {"wheel", wheel, 6, key::Right, 12},
      {"wheel", wheel, 12, key::Right, 18},
      {"wheel", wheel, 13, key::Right, 14},
      {"wheel", wheel, 17, key::Right, 18},
      {"wheel", wheel, 18, key::Right, 18},
      {"wheel", wheel, 7, key::Left, 1},
      {"wheel", wheel, 18, key::Left, 12},
      {"wheel", wheel, 13, key::Left, 7},
      {"wheel", wheel, 6, key::Left, 5},
      {"wheel", wheel, 1, key::Left, G},
      {"wheel", wheel, G, key::Left, P},
      {"wheel", wheel, P, key::Left, P},
      {"wheel", wheel, 5, key::PgDn, std::nullopt},
      {"wheel", wheel, 5, '3', std::nullopt},  // a digit is typed into the slot
      {"choose", kChooseMethodsMoves, 0, key::Right, 6},
      {"choose", kChooseMethodsMoves, 0, key::Left, 0},
      {"choose", kChooseMethodsMoves, 2, key::Right, 7},
      {"choose", kChooseMethodsMoves, 5, key::Right, 10},
      {"choose", kChooseMethodsMoves, 8, key::Right, 8},
      {"choose", kChooseMethodsMoves, 6, key::Left, 1},
      {"choose", kChooseMethodsMoves, 10, key::Left, 5},
      {"choose", kChooseMethodsMoves, 3, key::Left, 3},
      {"choose", kChooseMethodsMoves, 0, key::Down, 1},
      {"choose", kChooseMethodsMoves, 10, key::Down, 10},
      {"choose", kChooseMethodsMoves, 0, key::Up, 0},
      {"choose", kChooseMethodsMoves, 7, key::Home, 0},
      {"choose", kChooseMethodsMoves, 0, key::End, 10},
      {"choose", kChooseMethodsMoves, 4, '4', std::nullopt},
      {"options", kOptionMoves, 1, key::Down, 2},
      {"options", kOptionMoves, 6, key::Down, 6},
      {"options", kOptionMoves, 1, key::Up, 1},
      {"options", kOptionMoves, 4, key::Home, 1},
      {"options", kOptionMoves, 2, key::End, 6},
      {"options", kOptionMoves, 3, key::Right, std::nullopt},
      {"options", kOptionMoves, 3, key::Left, std::nullopt},
      {"options", kOptionMoves, 3, '2', std::nullopt},
  };
  // The key is widened to int for the message, since a uint8_t would be printed as a character.
  for (const auto& c : cases)
    EXPECT_EQ(MoveSelection(c.moves, c.from, c.key), c.to)
        << c.screen << ": from " << c.from << " key " << int{c.key};
}

class LabelledFieldTest : public test::Session {};

TEST_F(LabelledFieldTest, LabelWhiteValueLightGrayCurrentOnRed) {
  // Field positions count from 1 inside this window, whose corner is column 11, row 5. Column 3,
  // row 2 therefore lands on screen column 13, row 6, and the value column 11 on screen column 21.
  prog.ui.SetWorkWindow({11, 5, 60, 10});
  DrawLabelledField(prog.ui, {3, 2, 11}, "Method: ", "A12", true);
  DrawLabelledField(prog.ui, {3, 4, 12}, "Best: ", "10", false);
  // Parked after both fields are drawn, so the cursor has to return to the value of the first one,
  // not stay where the last drawing ended.
  ParkCursorOn(prog.ui, {3, 2, 11});
  EXPECT_EQ(Text(6, 13, 23), "Method: A12");
  EXPECT_INK(6, 13, 20, Colour::White, Colour::Blue);
  EXPECT_INK(6, 21, 23, Colour::LightGray, Colour::Red);
  EXPECT_EQ(Text(8, 13, 24), "Best:    10 ");  // the value at its own column
  EXPECT_INK(8, 22, 23, Colour::LightGray, Colour::Blue);
  EXPECT_EQ(platform.screen().CursorColumn(), 21);
  EXPECT_EQ(platform.screen().CursorRow(), 6);
  // What is written next goes on Blue, as the forms expect.
  EXPECT_EQ(platform.screen().TextAttr() >> 4, 1);
}

}  // namespace
}  // namespace qv
