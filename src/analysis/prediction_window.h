#pragma once
// The prediction on the screen: the report echoed in the prediction window as it is written,
// its pages, and its printout.

#include "program.h"

namespace qv {

inline constexpr Rect kPredictionWindow{22, 6, 75, 22};
inline constexpr int kPredictionPageStep = 16;

// Runs the analysis first when it is not valid, then writes the prediction report, echoed in the
// prediction window. A report for the next drawing without any method line is replaced by the
// notice "No Methods were Chosen!".
void RunPrediction(Program& prog);
// The prediction window: an explanation before an analysis; afterwards the report page (an
// out-of-date prediction is computed first, so that highlighting "Predict!" computes it).
void ShowPredictionWindow(Program& prog);
// Pages the report by 16 lines, Ctrl+P prints it, until Esc or Tab.
void PagePredictions(Program& prog);
void PrintPredictionReport(Program& prog);

}  // namespace qv
