#pragma once
// The Options screen: the six settings that steer the analysis and the prediction (the rules
// that bring each typed value into range are the options' own, in analysis/analysis_state).

#include "analysis/analysis_state.h"
#include "program.h"
#include "screen/selection.h"

namespace qv {

inline constexpr Rect kOptionsWindow{25, 10, 70, 21};

// The fields in screen order: 1 show numbers, 2 sound, 3 amount of numbers, 4 minimum hits,
// 5 predict for, 6 starting method. Down, Up, Home and End walk them.
inline constexpr int kOptionFields = 6;
inline constexpr SelectionMoves kOptionMoves{1, kOptionFields};

// The message line cleared, the box, prompt 24 and the panel with no field highlighted.
void ShowOptionsWindow(Program& prog);
// The panel with field 1..6 highlighted (0: none); the cursor then stands on its value.
void DrawOptionsPanel(Program& prog, int current);
// The editing loop, until Esc or Tab.
void RunOptions(Program& prog);

}  // namespace qv
