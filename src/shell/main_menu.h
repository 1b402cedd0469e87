#pragma once
#include "program.h"
#include "screen/selection.h"

namespace qv {

// The main menu's five items: the digits, Home, End, Down and Up.
inline constexpr SelectionMoves kMainMenuMoves{1, 5, true};

// Prepares the screen and every store, shows the start screen, reads the configuration and
// reloads the results file named there, and draws the main screen.
void StartUp(Program& prog);
// The title line and the framed work area with the boxed "MAIN MENU".
void ShowMainScreen(Program& prog);
// Runs until Enter on the exit item.
void RunMainMenu(Program& prog);
// Writes the configuration and shows the farewell banner; returns the exit status. Files are read
// and written whole, so none is left open to close here.
int ShutDown(Program& prog);

}  // namespace qv
