#pragma once
// The hit dates beside the analysis menu's third item: every drawing before the predicted one
// with the methods that hit it, each in the colour of its number of hits.

#include <string>

#include "program.h"

namespace qv {

inline constexpr Rect kHitDatesWindow{23, 6, 72, 22};

// The window with its prompt: an explanation until an analysis is current, then the drawings
// from firstShownHitDate on.
void ShowHitDatesWindow(Program& prog);
// Pages the drawings by three until Esc or Tab; Ctrl+P prints them.
void PageHitDates(Program& prog);
// Every drawing before the predicted one with its methods and their hits, A12(3), on the
// printer under the program's name and the results file's.
void PrintHitDates(Program& prog);

}  // namespace qv
