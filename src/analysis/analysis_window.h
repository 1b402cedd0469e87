#pragma once
// The analysis run on the screen: the hits scroll by in the hit window, the method being
// checked shows on row 24, each hit sounds, and the report goes to its file.

#include "program.h"

namespace qv {

inline constexpr Rect kAnalysisWindow{22, 6, 76, 22};

// The run behind the analysis menu, on the screen.
void RunAnalysis(Program& prog);

}  // namespace qv
