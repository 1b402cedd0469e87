#include "results/drawing_entry.h"

#include "core/text_value.h"
#include "results/file_screen.h"
#include "results/program_results_file.h"
#include "screen/input_fields.h"
#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

constexpr int kMaxDateLength = 8;
constexpr int kMessageDrawingExists = message::DrawingExists;
constexpr int kMessageTooManyDrawings = message::TooManyDrawings;
constexpr int kTooManyPause = 25;
constexpr int kWriteErrorPause = 15;

// The last drawing whose date begins with the typed text; 0 when none does.
int FindDrawing(const DrawingStore& s, std::string_view typed) {
  int found = 0;
  for (int i = 1; i <= s.drawingCount; ++i)
    if (std::string_view(s.dates[static_cast<size_t>(i)]).starts_with(typed)) found = i;
  return found;
}

// Removes a drawing: every later one moves down by one, its date and numbers together.
void DeleteDrawing(DrawingStore& s, int drawing) {
  for (int j = drawing; j < s.drawingCount; ++j) {
    const auto to = static_cast<size_t>(j), from = to + 1;
    s.dates[to] = s.dates[from];
    for (size_t k = 1; k <= s.picksPerDrawing; ++k) s.numbers[k][to] = s.numbers[k][from];
  }
  --s.drawingCount;
}

// Asks for the numbers of a drawing, position by position; false when one is left empty.
bool EnterNumbers(Program& prog, int drawing) {
  Ui& ui = prog.ui;
  TextScreen& screen = ui.screen();
  for (int k = 1; k <= prog.store.picksPerDrawing; ++k) {
    ShowPrompt(ui, prompt::EnterWinningNumber);
    ui.Bg(Colour::Blue);
    ui.Fg(Colour::LightGray);
    WriteAt(ui, 16, 14, std::to_string(k) + (k >= 10 ? ")" : ""));
    int value = 0;
    do {
      screen.GotoXY(19, 14);
      const std::string text = EditText(ui, '0', '9', 2);
      if (text.empty()) return false;
      value = TextValue(text);
    } while (value == 0);
    prog.store.numbers[static_cast<size_t>(k)][static_cast<size_t>(drawing)] = static_cast<uint8_t>(value);
  }
  return true;
}

void ReportChangeUnderneath(Program& prog) {
  // Nothing was written: the file is read again below, and the screen shows what it holds.
  ShowMessage(prog.ui, message::ReadError, kWriteErrorPause);
}

}  // namespace

void EnterDrawing(Program& prog, DateEntry entry) {
  Ui& ui = prog.ui;
  DrawingStore& s = prog.store;
  Files& files = prog.files();

  if (!FileExists(prog, s.resultsFileName)) {
    // Only the first drawing of a new file makes the file. A loaded file that has gone from
    // under the program is a change made underneath, shown as such: it is not made anew with
    // only the next drawing. Something of that name that is no writable file is left alone.
    // The new file is held at once, and its (empty) content noted, as a loaded one is.
    ResultsReading empty;
    if (entry != DateEntry::FreshKey) {
      files.ReleaseClaim();
      RefuseResultsFile(prog);
      prog.MarkAnalysisOutOfDate();
      return;
    }
    if (files.Resolve(s.resultsFileName) || !files.CreateEmpty(s.resultsFileName) ||
        !files.Claim(s.resultsFileName) || !ReadClaimedResults(files, s.resultsFileName, empty)) {
      RefuseResultsFile(prog);
      prog.MarkAnalysisOutOfDate();
      return;
    }
  }
  ShowPrompt(ui, s.drawingCount == 0 ? prompt::EnterFirstDrawingDate : prompt::EnterDrawingDate);
  ui.Bg(Colour::Blue);
  WriteAt(ui, 19, 14, "      ");
  ui.Fg(Colour::White);
  WriteAt(ui, 2, 12, "Enter date:");
  std::string date;
  if (entry == DateEntry::FreshKey) {
    date = EditText(ui, '!', 'Z', kMaxDateLength);
  } else {
    ui.screen().GotoXY(ui.screen().WhereX() + 1, ui.screen().WhereY());
    date = EditValue(ui, '!', 'Z', kMaxDateLength);
  }

  if (!date.empty()) {
    int drawing = FindDrawing(s, date);
    const bool isNew = drawing == 0;
    bool go = true;
    if (isNew) {
      drawing = ++s.drawingCount;
      s.dates[static_cast<size_t>(drawing)] = date;
      if (drawing > kMaxDrawings) {
        ShowMessage(ui, kMessageTooManyDrawings, kTooManyPause);
        go = false;
      }
    } else {
      ui.Fg(Colour::LightGray);
      WriteAt(ui, 14, 12, s.dates[static_cast<size_t>(drawing)]);
      ShowMessage(ui, kMessageDrawingExists, 0);
      if (ui.keyCode == 'D') {
        DeleteDrawing(s, drawing);
        if (!SaveResultsFile(prog)) ReportChangeUnderneath(prog);
      }
      go = ui.keyCode == 'E';
    }
    if (go && EnterNumbers(prog, drawing)) {
      if (isNew) {
        if (AppendDrawing(prog, drawing))
          DrawFileScreen(prog);
        else
          ReportChangeUnderneath(prog);
      } else if (!SaveResultsFile(prog)) {
        ReportChangeUnderneath(prog);
      }
    }
  }

  // The store is read back from the file whatever happened, which undoes a cancelled entry.
  LoadResultsFile(prog);
  if (s.drawingCount == 0) {
    s.picksPerDrawing = 0;
    if (s.FileSelected()) files.Remove(s.resultsFileName);
    s.resultsFileName.clear();
  }
  prog.MarkAnalysisOutOfDate();
}

}  // namespace qv
