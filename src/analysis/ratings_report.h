#pragma once
// The rows of the method ratings, as the ratings window shows them and the printout and the
// companion commands print them.

#include <string>
#include <string_view>

#include "analysis/analysis_state.h"

namespace qv {

// " Method #A12 rated 12.3%   ": the depth padded to two places, the percentage to four.
std::string RatingRow(const MethodRating& rating);
std::string AverageRow(int tenths);

// What PrintRatings prints: the heading with the results file's name, every rating row in table
// order (the average row is not printed), two empty lines; CR LF line ends.
std::string RatingsPrintout(const AnalysisTables& tables, std::string_view resultsFileName);

}  // namespace qv
