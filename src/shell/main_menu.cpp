/*
 * Takes the full-screen program from start to end. StartUp must come first: it resets every store,
 * restores the saved settings and reloads the results file they name. RunMainMenu then loops over
 * keys until the exit item sets exitRequested, and ShutDown saves the settings for the next start.
 * All of them work on the one Program object, which also carries the menu's selection.
 */
#include "shell/main_menu.h"

#include "analysis/analysis_menu.h"
#include "help/banners.h"
#include "help/help_pages.h"
#include "results/file_menu.h"
#include "results/program_results_file.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "shell/config_file.h"
#include "wheel/wheeling_menu.h"

namespace qv {

void StartUp(Program& prog) {
  Ui& ui = prog.ui;
  ui.palette = Palette{};
  ui.monochromeMode = false;
  if (prog.platform().MonochromeDisplay()) {
    ui.monochromeMode = true;
    ui.hitColours = kMonochromeHitColours;
    ui.palette.ApplyMonochromeRemap();
  }
  ShowStartScreen(ui);

  // Every store back to its start value; the tables keep their one heap block.
  prog.options = AnalysisOptions{};
  prog.analysis = AnalysisState{};
  prog.store = DrawingStore{};
  prog.results = ResultsViewState{};
  prog.wheel = WheelParameters{};
  prog.wheelState = WheelState{};
  prog.prediction.Clear();
  prog.tables.Clear();
  prog.MarkAnalysisOutOfDate();
  prog.MarkWheelOutOfDate();

  prog.files().TidyUp();  // what a save stopped half-way left behind
  // Must follow the resets above, which would otherwise wipe the settings it puts into the store
  // and the options.
  ReadConfigFile(prog);
  // ConfigText pads the name with blanks, so a run without a results file saves 12 of them; a
  // leading blank therefore means no name.
  if (!prog.store.resultsFileName.empty() && prog.store.resultsFileName[0] == ' ')
    prog.store.resultsFileName.clear();
  if (!prog.store.resultsFileName.empty()) LoadResultsFile(prog);

  // These defaults depend on the loaded drawings, so they come after the load. The prediction aims
  // at the drawing after the last one: 200 drawings give 201.
  prog.wheel.picksPerTicket = prog.store.picksPerDrawing;
  prog.wheel.guarantee = prog.store.picksPerDrawing;
  prog.options.predictTarget = static_cast<int16_t>(prog.store.drawingCount + 1);
  ui.mainMenuSelection = 1;
  if (ui.monochromeMode) ui.palette.ApplyMonochromeRemap();
  ShowMainScreen(prog);
  prog.exitRequested = false;
}

void ShowMainScreen(Program& prog) {
  Ui& ui = prog.ui;
  ShowTitleLine(ui);
  ui.SetWorkWindow(kMenuWorkWindow);
  ui.Bg(Colour::Blue);
  ui.Fg(Colour::White);
  ui.screen().ClrScr();
  DrawBoxedTitle(ui, 31, 4, "MAIN MENU");
  DrawScreenFrame(ui);
}

namespace {

void StartItem(Program& prog, int item) {
  switch (item) {
    case 1: RunFileMenu(prog); break;
    case 2: RunAnalysisMenu(prog); break;
    case 3: RunWheelingMenu(prog); break;
    case 4: RunHelpPages(prog); break;
    case 5: prog.exitRequested = true; break;
    default: break;
  }
}

}  // namespace

void RunMainMenu(Program& prog) {
  Ui& ui = prog.ui;
  while (!prog.exitRequested) {
    if (ui.monochromeMode) ui.palette.ApplyMonochromeRemap();
    ui.currentScreen = ScreenId::MainMenu;
    DrawMenu(ui, ScreenId::MainMenu, ui.mainMenuSelection, Colour::Blue, Colour::LightGray, Colour::Green,
             Colour::White);
    const uint8_t code = ReadKeyCode(ui);
    // Sounds before the selection moves, so the pitch is that of the item being left: 310 for item
    // 1, 350 for item 5.
    Tone(ui.platform, static_cast<uint16_t>(300 + 10 * ui.mainMenuSelection), 10);
    ShowPrompt(ui, prompt::Blank);
    uint8_t& sel = ui.mainMenuSelection;
    if (const auto next = MoveSelection(kMainMenuMoves, sel, code)) {
      sel = static_cast<uint8_t>(*next);
    } else if (code == key::Esc) {
      // Esc only selects the exit item and asks; it takes Enter to leave, and another key can
      // still move away.
      sel = 5;
      ShowPrompt(ui, prompt::ConfirmExit);
    } else if (code == key::Enter) {
      StartItem(prog, sel);
      ShowMainScreen(prog);
    }
  }
}

int ShutDown(Program& prog) {
  WriteConfigFile(prog);
  ShowFarewell(prog.ui);
  return 0;
}

}  // namespace qv
