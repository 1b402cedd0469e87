#pragma once
// The method ratings beside the analysis menu's second item: every method that hit, best first,
// with its score as a percentage, headed by the average score of the random picks (family J).

#include <string>
#include <string_view>

#include "program.h"

namespace qv {

inline constexpr Rect kRatingsWindow{24, 6, 58, 22};

// " Method #A12 rated 12.3%   ": the depth padded to two places, the percentage to four.
std::string RatingRow(const MethodRating& rating);
std::string AverageRow(int tenths);

// The window with its prompt: an explanation until an analysis is current, then the list from
// firstShownRating.
void ShowRatingsWindow(Program& prog);
// Pages the list by 16 entries until Esc or Tab; Ctrl+P prints it.
void PageRatings(Program& prog);
// What PrintRatings prints: the heading with the results file's name, every rating row in table
// order (the average row is not printed), two empty lines; CR LF line ends.
std::string RatingsPrintout(const AnalysisTables& tables, std::string_view resultsFileName);
// Every rating row on the printer under the program's name and the results file's.
void PrintRatings(Program& prog);

}  // namespace qv
