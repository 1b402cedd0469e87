#pragma once
// The method ratings beside the analysis menu's second item: every method that hit, best first,
// with its score as a percentage, headed by the average score of the random picks (family J).

#include "program.h"

namespace qv {

inline constexpr Rect kRatingsWindow{24, 6, 58, 22};

// The window with its prompt: an explanation until an analysis is current, then the list from
// firstShownRating.
void ShowRatingsWindow(Program& prog);
// Pages the list by 16 entries until Esc or Tab; Ctrl+P prints it.
void PageRatings(Program& prog);
// Every rating row on the printer under the program's name and the results file's.
void PrintRatings(Program& prog);

}  // namespace qv
