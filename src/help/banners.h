#pragma once
#include "screen/ui.h"

namespace qv {

// The start screen, drawn row by row to 20 falling tones; returns after a key, leaving the second
// code of an extended key unread.
void ShowStartScreen(Ui& ui);
// The farewell banner; row 25 stays as it was.
void ShowFarewell(Ui& ui);

}  // namespace qv
