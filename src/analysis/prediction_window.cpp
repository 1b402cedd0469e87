/*
 * Computes the prediction, echoes it while it is written, stores it as the report file and shows
 * that file page by page. ShowPredictionWindow calls RunPrediction when the analysis is current
 * but the prediction is not, and PagePredictions redraws through ShowPredictionWindow. They share
 * the valid flags, the line count and the first shown line in prog.analysis.
 */
#include "analysis/prediction_window.h"

#include <string>
#include <string_view>

#include "analysis/analysis_results_window.h"
#include "analysis/analysis_window.h"
#include "analysis/prediction.h"
#include "screen/echoed_report.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"

namespace qv {

void RunPrediction(Program& prog) {
  Ui& ui = prog.ui;
  AnalysisState& state = prog.analysis;
  state.predictionValid = true;
  if (!state.analysisValid) RunAnalysis(prog);
  state.firstShownPredictionLine = 1;
  ui.SetWorkWindow(kPredictionWindow);
  ui.Bg(Colour::DarkGray);
  ui.Fg(Colour::White);
  ui.screen().ClrScr();

  // The sink shows the lines in the window and also keeps their text, from which the file is made
  // below.
  EchoedReport sink(ui);
  const int32_t lines =
      WritePrediction(prog.store, prog.options, prog.tables, prog.prediction, prog.quickPick, sink);
  // With only the notice left the count stays that of the full report.
  state.predictionLineCount = lines;
  NewFile report = prog.files().Create(ReportFileName(ReportId::Prediction), Settling::Report);
  report.Write(PredictionFileText(sink.text(), lines));
  report.Commit();
  // Marked after the commit, so that a reload finds the new report and not the one before it.
  ui.report(ReportId::Prediction).MarkForReload();
}

void ShowPredictionWindow(Program& prog) {
  Ui& ui = prog.ui;
  const AnalysisState& state = prog.analysis;
  ui.SetWorkWindow(kPredictionWindow);
  ShowAnalysisWindowPrompt(prog, state.predictionPaging, prompt::ReviewPrediction);
  ui.Bg(Colour::DarkGray);
  TextScreen& s = ui.screen();
  s.GotoXY(1, 1);
  // Testing the analysis first means that drawing this window does not start one: RunPrediction
  // would run a missing analysis itself, but is reached here only when it is valid.
  if (state.analysisValid) {
    if (!state.predictionValid) RunPrediction(prog);
    ui.Fg(Colour::LightGray);
    ShowReportPage(ui, ReportId::Prediction, state.firstShownPredictionLine);
    return;
  }
  s.ClrScr();
  WriteExplanation(ui, 4,
                   {" After you Analyze Methods, this window will display",
                    " predictions for the next lottery drawing using", " Chosen Methods."},
                   13, "Press ENTER to Analyze Methods");
}

void PrintPredictionReport(Program& prog) {
  PrintReportFile(prog.ui, ReportId::Prediction, "PREDICTIONS for file " + prog.store.resultsFileName);
}

void PagePredictions(Program& prog) {
  AnalysisState& state = prog.analysis;
  PagedView view;
  view.drawPage = [&prog] { ShowPredictionWindow(prog); };
  view.top = &state.firstShownPredictionLine;
  view.total = state.predictionLineCount;
  view.step = kPredictionPageStep;
  view.print = [&prog] { PrintPredictionReport(prog); };
  RunPagedPreview(prog.ui, state.predictionPaging, view);
}

}  // namespace qv
