/*
 * Lists the rated methods in a window, pages through them and prints them. PageRatings redraws
 * through ShowRatingsWindow, which starts at firstShownRating in prog.analysis; the rows come from
 * the ratings report, so the printout matches the screen.
 */
#include "analysis/ratings_window.h"

#include <cmath>

#include "analysis/analysis_results_window.h"
#include "analysis/ratings_report.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"

namespace qv {

namespace {

// The height of kRatingsWindow, rows 6 to 22.
constexpr int kRatingsRows = 17;
// One less than the rows, because the average row takes one on the first page: that page ends with
// entry 16 and the next begins with 17.
constexpr int kRatingsPageStep = 16;

}  // namespace

void ShowRatingsWindow(Program& prog) {
  Ui& ui = prog.ui;
  const AnalysisState& a = prog.analysis;
  const AnalysisTables& t = prog.tables;
  ui.SetWorkWindow(kRatingsWindow);
  ShowAnalysisWindowPrompt(prog, a.ratingsPaging, prompt::ReviewRatings);
  TextScreen& s = ui.screen();
  ui.Bg(Colour::DarkGray);
  ui.Fg(Colour::Cyan);
  // While paging the rows are written over the old ones; every row ends in blanks.
  if (!a.ratingsPaging) s.ClrScr();
  if (!a.analysisValid) {
    WriteExplanation(ui, 4,
                     {" After you Analyze Methods, this", " window will display all effective",
                      " methods and their ratings."},
                     3, " Hit ENTER to Analyze Methods");
    return;
  }
  ui.Fg(Colour::LightGray);
  s.GotoXY(1, 1);
  int rows = 0;
  for (int e = a.firstShownRating; e <= t.ratingCount && RatingTable::Holds(e) && rows < kRatingsRows; ++e) {
    ++rows;
    // The average stands above entry 1 only, and only when quick picks were rated; it counts as a
    // row, so the page still ends at 17.
    if (e == 1 && t.quickPickLastDepth > 0) {
      s.WriteLn(AverageRow(AverageRandomScore(t)));
      ++rows;
    }
    s.Write(RatingRow(t.ratingTable[e]));
    // No line end after the bottom row, which keeps the cursor inside the window.
    if (rows < kRatingsRows) s.WriteLn();
  }
  s.GotoXY(1, 1);
}

void PageRatings(Program& prog) {
  AnalysisState& a = prog.analysis;
  PagedView view;
  view.drawPage = [&prog] { ShowRatingsWindow(prog); };
  view.top = &a.firstShownRating;
  view.total = prog.tables.ratingCount;
  view.step = kRatingsPageStep;
  view.print = [&prog] { PrintRatings(prog); };
  RunPagedPreview(prog.ui, a.ratingsPaging, view);
}

void PrintRatings(Program& prog) {
  prog.platform().Print(RatingsPrintout(prog.tables, prog.store.resultsFileName));
}

}  // namespace qv
