#include "analysis/analysis_menu.h"

#include <array>

#include "analysis/analysis_results_window.h"
#include "analysis/analysis_window.h"
#include "analysis/choose_methods_screen.h"
#include "analysis/hit_dates_window.h"
#include "analysis/options_screen.h"
#include "analysis/prediction.h"
#include "analysis/prediction_window.h"
#include "analysis/ratings_window.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/submenu.h"

namespace qv {

namespace {

constexpr int kAnalysisMenuItems = 7;
constexpr int kMessagePauseTenths = 20;

// Enter on the first three items shows their result once an analysis is current; until then
// it runs the analysis.
void OpenAnalysisResults(Program& prog) {
  if (prog.analysis.analysisValid)
    PageAnalysisResults(prog);
  else
    RunAnalysis(prog);
}
void OpenRatings(Program& prog) {
  if (prog.analysis.analysisValid)
    PageRatings(prog);
  else
    RunAnalysis(prog);
}
// Before an analysis, Enter on "Predict!" analyses and predicts and stays in the menu.
void OpenPrediction(Program& prog) {
  if (prog.analysis.analysisValid)
    PagePredictions(prog);
  else
    RunPrediction(prog);
}
void OpenHitDates(Program& prog) {
  if (prog.analysis.analysisValid)
    PageHitDates(prog);
  else
    RunAnalysis(prog);
}

// What items 1..6 preview while highlighted and what Enter opens; a null entry draws or does
// nothing.
struct ItemScreens {
  void (*preview)(Program&) = nullptr;
  void (*open)(Program&) = nullptr;
};
constexpr std::array<ItemScreens, kAnalysisMenuItems> kItems = {{
    {},  // no item 0
    {ShowAnalysisWindow, OpenAnalysisResults},
    {ShowRatingsWindow, OpenRatings},
    {ShowHitDatesWindow, OpenHitDates},
    {ShowChosenMethods, RunChooseMethods},
    {ShowPredictionWindow, OpenPrediction},
    {ShowOptionsWindow, RunOptions},
}};

// Every window shows its preview again, the ratings and hit dates from their first rows.
void ResetViews(AnalysisState& a) {
  a.resultsPaging = false;
  a.ratingsPaging = false;
  a.hitDatesPaging = false;
  a.predictionPaging = false;
  a.firstShownRating = 1;
  a.firstShownHitDate = 1;
}

}  // namespace

void RunAnalysisMenu(Program& prog) {
  Ui& ui = prog.ui;
  if (!prog.store.FileSelected()) {
    ShowMessage(ui, message::FileNotSelected, kMessagePauseTenths);
    return;
  }
  if (prog.store.drawingCount < kFewestAnalysedDrawings) {
    ShowMessage(ui, message::NotEnoughData, kMessagePauseTenths);
    return;
  }
  ResetViews(prog.analysis);
  uint8_t selection = 1;
  Submenu menu;
  menu.menu = ScreenId::AnalysisMenu;
  menu.items = kAnalysisMenuItems;
  menu.keyHintLine = keyhints::Menu;
  menu.drawScreen = [&ui] { DrawMenuScreen(ui, "ANALYSIS MENU", 31, 3); };
  menu.preview = [&prog](int item) {
    if (kItems[static_cast<size_t>(item)].preview) kItems[static_cast<size_t>(item)].preview(prog);
  };
  menu.action = [&prog](int item) {
    if (kItems[static_cast<size_t>(item)].open) kItems[static_cast<size_t>(item)].open(prog);
  };
  RunSubmenu(ui, menu, selection);
}

}  // namespace qv
