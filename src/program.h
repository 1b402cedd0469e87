#pragma once
// The program's stores, held together for one run. Operations are plain functions that take
// what they need; a test builds a fresh Program on the headless platform.

#include "analysis/analysis_state.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"
#include "results/results_view_state.h"
#include "screen/ui.h"
#include "wheel/wheel_parameters.h"

namespace qv {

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

  // Discards the current analysis, and with it the prediction: the next look at either
  // computes it again from the drawings and options now in force.
  void MarkAnalysisOutOfDate() {
    qv::MarkAnalysisOutOfDate(analysis);
    ui.report(ReportId::Analysis).MarkForReload();
    ui.report(ReportId::Prediction).MarkForReload();
  }
  // Discards the current prediction (new chosen methods).
  void MarkPredictionOutOfDate() {
    qv::MarkPredictionOutOfDate(analysis);
    ui.report(ReportId::Prediction).MarkForReload();
  }
  // Discards the current wheel (a change of the wheel parameters).
  void MarkWheelOutOfDate() {
    qv::MarkWheelOutOfDate(wheelState);
    ui.report(ReportId::Wheel).MarkForReload();
  }
};

}  // namespace qv
