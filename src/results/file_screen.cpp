/*
 * Runs the screen where a results file is chosen, created or refused and where its largest number
 * and dates are entered. RunFileScreen gives a Form callbacks that draw the panel and act on a
 * typed key; for the file name that key, still in ui.keyCode, becomes the first character. The
 * methods share prog.store: an empty resultsFileName means no file, and drawing the panel in that
 * state sets the counts to 0.
 */
#include "results/file_screen.h"

#include <array>

#include "analysis/analysis_state.h"
#include "core/program_files.h"
#include "core/text_value.h"
#include "results/drawing_entry.h"
#include "results/program_results_file.h"
#include "screen/form.h"
#include "screen/input_fields.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/selection.h"

namespace qv {

namespace {

// The names take rows 3 to 14 of the list's window, which has 16 rows (7 to 22).
constexpr size_t kMaxListedFiles = 12;
// Matches kMaxPositions, the highest position for which DrawingStore has a row of numbers.
constexpr int kPicksLimit = 10;
constexpr int kFormatErrorPause = 15;

// Where the fields stand in the panel; their labels are the items of the FileFields menu.
constexpr std::array<FieldPlace, 4> kFieldPlaces = {{{}, {2, 2, 13}, {2, 10, 26}, {2, 12, 14}}};

void Put(Ui& ui, int column, int row, Colour fg, Colour bg, std::string_view text) {
  ui.Bg(bg);
  ui.Fg(fg);
  WriteAt(ui, column, row, text);
}

// Blanks the rest of a panel row, so a shorter value leaves nothing of a longer one behind.
void EndRow(Ui& ui) {
  ui.Bg(Colour::Blue);
  ui.screen().ClrEol();
}

int PromptOfField(int field) {
  switch (field) {
    case kFieldFileName: return prompt::EnterFileName;
    case kFieldLargestNumber: return prompt::EnterLargestNumber;
    default: return prompt::EnterDrawingDate;
  }
}

// A name that can become a new file here: a plain name with nothing of that name in the way
// (no directory, no read-only file).
bool CanCreate(Program& prog, std::string_view name) {
  return Files::IsPlainName(name) && !prog.files().Resolve(name);
}

}  // namespace

// Resets the name and the counts but leaves dates and numbers as they were, so readers must go by
// FileSelected and drawingCount.
void RefuseResultsFile(Program& prog) {
  ShowMessage(prog.ui, message::ReadError, kFormatErrorPause);
  prog.store.resultsFileName.clear();
  prog.store.drawingCount = 0;
  prog.store.picksPerDrawing = 0;
  prog.store.largestNumber = 0;
}

void DrawFileScreen(Program& prog) {
  Ui& ui = prog.ui;
  ShowMessage(ui, message::Clear, 0);
  ui.SetWorkWindow(kFileScreenWindow);
  ShowPrompt(ui, prompt::LoadOrAddDrawings);
  ui.Bg(Colour::Blue);
  ui.screen().ClrScr();
  DrawFilePanel(prog, 0);
  const Rect& w = kFileScreenWindow;
  DrawBox(ui, w.left, w.top, w.right, w.bottom);
}

// Does more than draw: without a selected file it sets the store's counts to 0, so for a new file
// resultsFileName must be set before the panel is drawn.
void DrawFilePanel(Program& prog, int field) {
  Ui& ui = prog.ui;
  DrawingStore& s = prog.store;
  if (!s.FileSelected()) {
    s.drawingCount = 0;
    s.picksPerDrawing = 0;
    s.largestNumber = 0;
  }
  for (int item = 1; item <= 3; ++item)
    DrawMenuItem(ui, ScreenId::FileFields, item, Colour::Blue, Colour::White);

  const FieldPlace& name = kFieldPlaces[static_cast<size_t>(kFieldFileName)];
  DrawFieldValue(ui, name.valueColumn, name.row, s.FileSelected() ? s.resultsFileName : "none",
                 field == kFieldFileName);
  EndRow(ui);
  Put(ui, 7, 4, Colour::LightGreen, Colour::Blue, "Total lottos: " + std::to_string(s.drawingCount));
  EndRow(ui);
  // With picks set but no drawing yet, this reads dates[0], which stays empty; the fixed text
  // appears only while the picks are 0.
  const std::string lastDate =
      s.picksPerDrawing == 0 ? "735 B.C." : s.dates[static_cast<size_t>(s.drawingCount)];
  Put(ui, 7, 6, Colour::LightGreen, Colour::Blue, "Last Date: " + lastDate);
  EndRow(ui);
  // The label on this row starts at column 2 or 7, so the row is blanked first; otherwise the
  // start of the label from column 2 would remain to the left of column 7.
  ui.screen().GotoXY(1, 8);
  EndRow(ui);
  const std::string picks = std::to_string(s.picksPerDrawing);
  // Without drawings the label stands where CreateResultsFile asks for the picks.
  if (s.drawingCount == 0) {
    Put(ui, 2, 8, Colour::White, Colour::Blue, "Picks per lotto: ");
    ui.Fg(Colour::LightGray);
    ui.screen().Write(picks);
  } else {
    Put(ui, 7, 8, Colour::LightGreen, Colour::Blue, "Picks per lotto: " + picks);
  }
  const FieldPlace& largest = kFieldPlaces[static_cast<size_t>(kFieldLargestNumber)];
  DrawFieldValue(ui, largest.valueColumn, largest.row, std::to_string(s.largestNumber),
                 field == kFieldLargestNumber);
  EndRow(ui);
  const FieldPlace& date = kFieldPlaces[static_cast<size_t>(kFieldDate)];
  DrawFieldValue(ui, date.valueColumn, date.row, "        ", field == kFieldDate);
  Put(ui, 2, 14, Colour::LightGray, Colour::Blue, "Enter number (1):");

  ui.Bg(Colour::Blue);
  if (field >= kFieldFileName && field <= kFieldDate)
    ParkCursorOn(ui, kFieldPlaces[static_cast<size_t>(field)]);
}

void ListMatchingFiles(Program& prog, std::string_view text) {
  Ui& ui = prog.ui;
  TextScreen& screen = ui.screen();
  // Put back at the end, because EditFileName goes on placing its text by positions in this
  // window.
  const Rect previous = screen.CurrentWindow();
  const Rect& w = kMatchingFilesWindow;
  screen.Window(w);
  ui.Bg(Colour::Blue);
  screen.ClrScr();
  ui.Fg(Colour::White);
  screen.Write("Matching Files:");
  // A typed AB searches for AB*.*, AB.T for AB.T*, and an empty text for *.*.
  const std::string pattern = std::string(text) + (text.find('.') != std::string_view::npos ? "*" : "*.*");
  const std::vector<std::string> names = prog.files().Search(pattern);
  ui.Fg(Colour::LightGray);
  // Columns 59 to 79 give 21 characters, both ends counted.
  const int columns = w.right - w.left + 1;
  const size_t width = static_cast<size_t>(columns);
  for (size_t i = 0; i < names.size() && i < kMaxListedFiles; ++i) {
    screen.GotoXY(1, 3 + static_cast<int>(i));
    // Cut to the window, and with no line-end characters, so that no name moves the list.
    std::string shown = names[i].substr(0, width);
    for (char& c : shown)
      if (c == '\r' || c == '\n') c = '?';
    screen.Write(shown);
  }
  if (names.empty()) {
    screen.GotoXY(1, 3);
    screen.Write("New File");
  }
  screen.Window(previous);
}

// Each pass rewrites the field, takes a key, changes the text and lists the matches again. The
// cursor must stand on the field at entry, since its position is kept as the field's start.
std::string EditFileName(Program& prog) {
  Ui& ui = prog.ui;
  TextScreen& screen = ui.screen();
  const int column = screen.WhereX();
  const int row = screen.WhereY();
  std::string text;
  uint8_t code = ui.keyCode;
  for (bool first = true;; first = false) {
    screen.GotoXY(column, row);
    ui.Bg(Colour::Blue);
    ui.Fg(Colour::LightGray);
    screen.Write(std::string(kMaxResultsFileName, ' '));
    screen.GotoXY(column, row);
    screen.Write(text);
    // The first pass uses the key that opened the field; reading one there too would lose that
    // character.
    if (!first) code = ReadKeyCode(ui);
    if (code == key::Backspace && !text.empty()) text.pop_back();
    // Codes from space to 'Z' are taken, so lower-case codes add nothing; once the field holds 12
    // characters, further ones are dropped.
    if (code >= 32 && code <= 90 && text.size() < kMaxResultsFileName) text += static_cast<char>(code);
    ListMatchingFiles(prog, text);
    if (code == key::Enter || code == key::Esc) break;
  }
  if (code == key::Esc) return {};
  // Cut at the first blank: AB CD gives AB and a leading blank gives an empty name. Without a
  // blank, find returns npos and the whole text stays.
  return text.substr(0, text.find(' '));
}

void AdjustMinimumHits(Program& prog) {
  prog.options.minimumHits =
      static_cast<uint8_t>(MinimumHitsForPicks(prog.options.minimumHits, prog.store.picksPerDrawing));
}

// Expects the wanted name in resultsFileName already. It either goes on to EnterDrawing or clears
// the name, which the caller reads as no file selected.
void CreateResultsFile(Program& prog) {
  Ui& ui = prog.ui;
  DrawingStore& s = prog.store;
  if (!CanCreate(prog, s.resultsFileName)) {
    // A name with wildcards or a path, or one taken by a directory or a read-only file.
    RefuseResultsFile(prog);
    return;
  }
  // Counts left from the file selected before must go before the panel is drawn, or it would show
  // them under the new name.
  s.drawingCount = 0;
  s.picksPerDrawing = 0;
  DrawFileScreen(prog);
  ShowPrompt(ui, prompt::EnterPicksPerDrawing);
  int picks = 0;
  // Two digits can exceed the limit, so 11 asks again; 0 gets through and ends below with no file
  // selected.
  do {
    Put(ui, 2, 8, Colour::White, Colour::Blue, "Picks per lotto:");
    picks = TextValue(EditText(ui, '0', '9', 2));
  } while (picks > kPicksLimit);
  s.picksPerDrawing = static_cast<uint8_t>(picks);
  if (picks == 0) {
    s.resultsFileName.clear();
    s.drawingCount = 0;
    s.largestNumber = 0;
    return;
  }
  EnterDrawing(prog, DateEntry::FreshKey);
}

void RunFileScreen(Program& prog) {
  DrawingStore& s = prog.store;
  DrawFileScreen(prog);
  Form form;
  // No file (the last drawing was deleted, or the file refused): the other fields cannot be
  // reached, and the prompt is the one of the name field.
  form.movesNow = [&s] { return FileFieldMoves(s.FileSelected() ? kFieldDate : kFieldFileName); };
  form.prompt = [](int field) { return PromptOfField(field); };
  form.draw = [&prog](int field) {
    prog.ui.currentScreen = ScreenId::FileFields;
    DrawFilePanel(prog, field);
  };
  form.act = [&prog, &s](int& field, uint8_t code) {
    // Only codes 33 ('!') to 90 ('Z') open a field.
    if (code < 33 || code > 90) return true;
    Ui& ui = prog.ui;
    if (field == kFieldFileName) {
      // Puts the cursor on the name field, where EditFileName picks up its starting position.
      DrawFilePanel(prog, field);
      // The store takes the typed name before it is checked, so a branch below that turns it down
      // has to clear it again.
      s.resultsFileName = EditFileName(prog).substr(0, kMaxResultsFileName);
      ui.screen().Window(kMatchingFilesWindow);
      ui.Bg(Colour::Blue);
      ui.screen().ClrScr();
      ui.screen().Window(ui.workWindow);
      if (IsProgramFileName(s.resultsFileName)) {
        // The configuration, a report or the printer file would be overwritten by the
        // program itself.
        RefuseResultsFile(prog);
      } else if (s.FileSelected()) {
        if (FileExists(prog, s.resultsFileName)) {
          LoadResultsFile(prog);
        } else {
          ShowMessage(ui, message::CreateFileQuestion, 0);
          // Only 'Y' creates the file; any other answer drops the name.
          if (ui.keyCode == 'Y')
            CreateResultsFile(prog);
          else
            s.resultsFileName.clear();
        }
      }
      // Reached after each branch, so Esc, a refused name and a declined question all pass here
      // with an empty name.
      if (!s.FileSelected()) prog.files().ReleaseClaim();
      // Comes after the load or creation, which may have changed the picks. The analysis is then
      // marked out of date whatever the outcome, even after Esc.
      AdjustMinimumHits(prog);
      DrawFileScreen(prog);
      prog.MarkAnalysisOutOfDate();
    } else if (field == kFieldLargestNumber) {
      DrawFilePanel(prog, field);
      // Two digits keep the value within 0..99, so the cast loses nothing.
      s.largestNumber = static_cast<uint8_t>(TextValue(EditValue(ui, '0', '9', 2)));
    } else {
      EnterDrawing(prog, DateEntry::OpeningKey);
    }
    return true;
  };
  RunForm(prog.ui, form, kFieldFileName);
}

}  // namespace qv
