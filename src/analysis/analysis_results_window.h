#pragma once
// The analysis results window beside the analysis menu's first item: an explanation until an
// analysis is current, then the page of the analysis report with its hit lines in the hit
// colours, for paging and printing.

#include <cstdint>
#include <string_view>

#include "analysis/analysis_window.h"  // kAnalysisWindow, where the run's hits scroll
#include "program.h"

namespace qv {

// The colour of a report line on the page: the hit colour of n for a line holding "Hit n" with
// n = 2..9, LightGray for every other line (also the hit lines of 1 and of 10 hits).
uint8_t AnalysisLineColour(const Ui& ui, std::string_view line);

// The prompt of the analysis windows: how to analyse until an analysis is current, then how to
// review the window, or how to leave it while it is paged.
void ShowAnalysisWindowPrompt(Program& prog, bool paging, int reviewPrompt);

// The window with its prompt: the explanation, or the report page from firstShownResultLine.
void ShowAnalysisWindow(Program& prog);
// Pages the report by 17 lines until Esc or Tab; Ctrl+P prints it.
void PageAnalysisResults(Program& prog);
// The report on the printer under the program's name and the results file's.
void PrintAnalysisReport(Program& prog);

}  // namespace qv
