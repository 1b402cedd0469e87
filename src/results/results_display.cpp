/*
 * Turns the drawings in the store into rows of text for the screen and the printer.
 * DrawResultsList serves both the preview and the paged display, with results.previewMode choosing
 * the prompt. Paging shares results.firstShownDrawing with it through a pointer, so each redraw
 * starts from the current value.
 */
#include "results/results_display.h"

#include "core/program_name.h"
#include "results/file_screen.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"

namespace qv {

namespace {

constexpr int kRowsShown = 15;
// One less than the rows shown, so pages overlap by a row: 1..15, then 15..29.
constexpr int kPageStep = 14;
constexpr size_t kDateWidth = 8;

// The list area: 36 columns from column 27 hold rows of up to 6 numbers; for more numbers it
// grows to the right, keeping two columns to spare.
Rect ListArea(int picks) {
  // Date and colon take 10 columns, each number 4. Six numbers end at column 60, plus 2 spare is
  // 62; ten end at 78.
  const int right = picks <= 6 ? 62 : 26 + 10 + 4 * picks + 2;
  return {27, 7, right, 21};
}

}  // namespace

std::string ResultsRow(const DrawingStore& s, int drawing) {
  const std::string& date = s.dates[static_cast<size_t>(drawing)];
  std::string row = date + ": ";
  // Padding follows the colon, so "1/5/26" gets two blanks and its numbers still line up.
  if (date.size() < kDateWidth) row.append(kDateWidth - date.size(), ' ');
  for (int k = 1; k <= s.picksPerDrawing; ++k) {
    const std::string n = std::to_string(s.numbers[static_cast<size_t>(k)][static_cast<size_t>(drawing)]);
    row.append(n.size() < 4 ? 4 - n.size() : 0, ' ').append(n);
  }
  return row;
}

void DrawResultsList(Program& prog) {
  Ui& ui = prog.ui;
  DrawingStore& s = prog.store;
  if (prog.results.previewMode)
    ShowPrompt(ui, s.drawingCount > kPreviewedDrawings ? prompt::ViewResults : prompt::Blank);
  else
    ShowPrompt(ui, prompt::EscToFileMenu);
  const Rect& box = kFileScreenWindow;
  EraseBox(ui, box.left, box.top, box.right, box.bottom);
  if (!s.FileSelected()) {
    // Cleared before ListArea reads the picks, so no counts of a refused file set the width.
    s.drawingCount = 0;
    s.picksPerDrawing = 0;
  }
  ui.SetWorkWindow(ListArea(s.picksPerDrawing));
  ui.Bg(Colour::Black);
  TextScreen& screen = ui.screen();
  screen.ClrScr();
  if (!s.FileSelected()) {
    ui.Fg(Colour::White);
    WriteAt(ui, 1, 2, "       No File Selected");
    return;
  }
  ui.Fg(Colour::LightGray);
  const int first = prog.results.firstShownDrawing;
  for (int i = first; i < first + kRowsShown && i <= s.drawingCount; ++i)
    WriteAt(ui, 1, i - first + 1, ResultsRow(s, i));
}

void RunResultsDisplay(Program& prog) {
  prog.results.previewMode = false;
  PagedView view;
  view.drawPage = [&prog] { DrawResultsList(prog); };
  view.top = &prog.results.firstShownDrawing;
  view.total = prog.store.drawingCount;
  view.step = kPageStep;
  view.print = [&prog] { PrintResults(prog); };
  RunPagedView(prog.ui, view);
  // The file menu's preview expects this mode again.
  prog.results.previewMode = true;
}

void PrintResults(Program& prog) {
  Platform& p = prog.platform();
  const DrawingStore& s = prog.store;
  p.Print(PrintoutHeading("LOTTERY RESULTS in file " + s.resultsFileName));
  // Stops at drawingCount, leaving out the "NextTime" slot after it.
  for (int i = 1; i <= s.drawingCount; ++i) p.Print(ResultsRow(s, i) + "\r\n");
  p.Print("\r\n");
}

}  // namespace qv
