/*
 * Draws the analysis window both as the menu's preview and as the paged report, and prints the
 * report. Paging draws through the same function as the preview, and the two share the state's
 * paging flag and first shown line. Until an analysis is valid the window holds an explanation
 * instead of report lines.
 */
#include "analysis/analysis_results_window.h"

#include <string>

#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"

namespace qv {

namespace {

constexpr int kResultsPageStep = 17;
// The page lays each line over 54 blanks and keeps 160 lines before it in the viewer's window,
// so paging back rarely reloads.
constexpr int kResultsLineWidth = 54;
constexpr int kResultsReloadBack = 160;

ReportPageStyle ResultsPageStyle(const Ui& ui) {
  ReportPageStyle style;
  style.width = kResultsLineWidth;
  style.reloadBack = kResultsReloadBack;
  // The style keeps a reference to ui, so it must not outlive it.
  style.lineColour = [&ui](std::string_view line) { return AnalysisLineColour(ui, line); };
  return style;
}

}  // namespace

// Tries each "Hit " in turn until one is followed by 2..9: in "   Hit 4 on" the match is at 3, so
// character 7 gives hitColours[4]. Only one character is read, so "Hit 10" counts as 1 and stays
// LightGray.
uint8_t AnalysisLineColour(const Ui& ui, std::string_view line) {
  for (size_t at = line.find("Hit "); at != std::string_view::npos; at = line.find("Hit ", at + 1)) {
    if (at + 4 >= line.size()) break;
    const char digit = line[at + 4];
    if (digit >= '2' && digit <= '9') return ui.hitColours[static_cast<size_t>(digit - '0')];
  }
  return ui.palette[Colour::LightGray];
}

void ShowAnalysisWindowPrompt(Program& prog, bool paging, int reviewPrompt) {
  // Validity is tested first, so without a current analysis the paging flag has no effect on the
  // prompt.
  ShowPrompt(prog.ui, !prog.analysis.analysisValid ? prompt::AnalyzeMethods
                                                   : (paging ? prompt::EscToAnalysisMenu : reviewPrompt));
}

void ShowAnalysisWindow(Program& prog) {
  Ui& ui = prog.ui;
  const AnalysisState& a = prog.analysis;
  ui.SetWorkWindow(kAnalysisWindow);
  ShowAnalysisWindowPrompt(prog, a.resultsPaging, prompt::ReviewAnalysis);
  TextScreen& s = ui.screen();
  ui.Bg(Colour::DarkGray);
  ui.Fg(Colour::Cyan);
  // While paging, the old page is left standing and overwritten, since each line is laid over
  // blanks.
  if (!a.resultsPaging) s.ClrScr();
  s.GotoXY(1, 1);
  if (a.analysisValid) {
    ShowReportPage(ui, ReportId::Analysis, a.firstShownResultLine, ResultsPageStyle(ui));
    return;
  }
  WriteExplanation(
      ui, 1,
      {"", " This option checks hundreds of different statistical", " methods against past lotto results.",
       "", " If any of the methods generates winning numbers, this",
       " window displays method number and respective dates", " that are hit.", "",
       " It can show you which prediction methods were best",
       " and when you could win and what prize level."},
      17, "Press ENTER to analyze!");
}

void PageAnalysisResults(Program& prog) {
  AnalysisState& a = prog.analysis;
  PagedView view;
  view.drawPage = [&prog] { ShowAnalysisWindow(prog); };
  // The pager gets the address of the field that drawPage reads, so a new top line shows at the
  // next draw.
  view.top = &a.firstShownResultLine;
  view.total = a.analysisLineCount;
  view.step = kResultsPageStep;
  view.print = [&prog] { PrintAnalysisReport(prog); };
  RunPagedPreview(prog.ui, a.resultsPaging, view);
}

void PrintAnalysisReport(Program& prog) {
  PrintReportFile(prog.ui, ReportId::Analysis, "ANALYSIS RESULTS for file " + prog.store.resultsFileName);
}

}  // namespace qv
