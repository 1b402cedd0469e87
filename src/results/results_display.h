#pragma once
// The list of the loaded drawings: the preview beside the file menu, the paged display and
// its print-out.

#include <string>

#include "program.h"

namespace qv {

// The drawings the file menu's preview shows; with more the list is paged.
inline constexpr int kPreviewedDrawings = 13;

// One row of the list: the date, ": ", blanks up to 8 characters of date, then every number
// right-aligned in 4 columns.
std::string ResultsRow(const DrawingStore& store, int drawing);

// The prompt and up to 15 rows from firstShownDrawing on, in the list area.
void DrawResultsList(Program& prog);
// Pages the list by 14 rows until Esc or Tab; Ctrl+P prints it.
void RunResultsDisplay(Program& prog);
// Every drawing on the printer, under the program's name and the file's.
void PrintResults(Program& prog);

}  // namespace qv
