#pragma once
// The analysis menu: the analysis run and its results, the ratings, the hit dates, the choice of
// methods, the prediction and the options, each previewed beside the menu while highlighted.

#include "program.h"

namespace qv {

// Refuses with a message when no results file is selected or fewer than five drawings are
// loaded; otherwise runs the menu until Esc or Exit.
void RunAnalysisMenu(Program& prog);

}  // namespace qv
