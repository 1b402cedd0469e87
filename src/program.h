#pragma once
// The program's stores, held together for one run. Operations are plain functions that take
// what they need; a test builds a fresh Program on the headless platform.

#include "analysis/analysis_state.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"
#include "screen/ui.h"
#include "wheel/wheel_parameters.h"

namespace qv {

// State of the file menu, the file screen and the results display.
struct ResultsViewState {
  int32_t firstShownDrawing = 1;
  bool previewMode = false;
};

struct Program {
  explicit Program(Platform& p) : ui(p) {}

  Ui ui;
  Platform& platform() { return ui.platform; }
  Files& files() { return ui.platform.files(); }

  bool exitRequested = false;

  DrawingStore store;
  ResultsViewState results;

  AnalysisOptions options;
  AnalysisState analysis;
  AnalysisTables tables;
  PredictionList prediction;
  QuickPickGenerator quickPick;

  WheelParameters wheel;
  WheelState wheelState;

  uint8_t helpTopic = 1;

  void MarkAnalysisOutOfDate() {
    qv::MarkAnalysisOutOfDate(analysis, ui.report(ReportId::Analysis), ui.report(ReportId::Prediction));
  }
  void MarkPredictionOutOfDate() { qv::MarkPredictionOutOfDate(analysis, ui.report(ReportId::Prediction)); }
  void MarkWheelOutOfDate() { qv::MarkWheelOutOfDate(wheelState, ui.report(ReportId::Wheel)); }
};

}  // namespace qv
