#pragma once
// The Options screen: the six settings that steer the analysis and the prediction, and the
// rules that bring each typed value into range.

#include <string_view>

#include "analysis/analysis_state.h"
#include "program.h"
#include "results/drawing_store.h"
#include "screen/selection.h"

namespace qv {

inline constexpr Rect kOptionsWindow{25, 10, 70, 21};

// The fields in screen order: 1 show numbers, 2 sound, 3 amount of numbers, 4 minimum hits,
// 5 predict for, 6 starting method. Down, Up, Home and End walk them.
inline constexpr int kOptionFields = 6;
inline constexpr SelectionMoves kOptionMoves{1, kOptionFields};

// The amount of numbers each method predicts, from a typed value: at least the picks, then at
// most five times the picks, 30 and the largest number, in that order.
int AmountOfNumbersInRange(int typed, int picks, int largestNumber);
// The minimum hits from a typed value (0: the old one kept): 1 becomes 2 with more than 4 picks,
// then 2 becomes 3 with more than 6 picks, then at most the picks.
int MinimumHitsInRange(int typed, int old, int picks);
// The drawing a typed "Predict for:" text names: the next drawing for an empty text or one
// beginning with N; then the last drawing whose date begins with the text; otherwise `old`.
int PredictTargetFromText(std::string_view text, const DrawingStore& store, int old);

// The message line cleared, the box, prompt 24 and the panel with no field highlighted.
void ShowOptionsWindow(Program& prog);
// The panel with field 1..6 highlighted (0: none); the cursor then stands on its value.
void DrawOptionsPanel(Program& prog, int current);
// The editing loop, until Esc or Tab.
void RunOptions(Program& prog);

}  // namespace qv
