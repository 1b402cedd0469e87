#pragma once
// "Predict!": the best-rated methods and the chosen methods run for the target drawing, each
// method's numbers written to the prediction report ("predict.lot") and voted on, and the
// numbers most methods named combined into one pick.
//
// PredictionReport only computes: it writes its lines to a report sink (the report file, and
// its echo in the prediction window when it runs on the screen) and draws nothing.
// RunPrediction (analysis/prediction_window) is the same behind the analysis menu, on the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "core/report_sink.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

// A report of just these lines has no method line: the heading, its empty line and the empty
// combined block.
inline constexpr int kLinesWithoutMethods = 6;

// The lines of one prediction for options.predictTarget, written as they are computed.
class PredictionReport {
 public:
  PredictionReport(const DrawingStore& store, const AnalysisOptions& options, VoteCounts& votes,
                   PredictionList& list, QuickPickGenerator& generator, ReportSink& sink);

  // "Best Numbers for " the target's date (or "after " the last drawing's date), and an empty
  // line.
  void WriteHeading();
  // One method's line and votes. Nothing when the letter is 0 (a slot never filled) or the
  // depth reaches before the first drawing; a letter that names no family gets its line with
  // no numbers. Numbers above 99 are written but get no vote.
  void PredictWithMethod(char letter, int depth);
  // The combined pick: the numbers by falling vote count (more than 20 votes counting as one
  // group), whole groups until at least a drawing's picks are listed; a single vote never
  // counts. Then, in the report only, the wheel hint or the back test's drawn numbers.
  void CombineVotes();

  int32_t lines() const { return lines_; }                // lines of the report file so far
  int listed() const { return listed_; }                  // numbers in the combined pick
  const std::vector<int>& pick() const { return pick_; }  // the combined pick, in the order listed

 private:
  void Write(std::string_view text, ReportCopy copy = ReportCopy::Both);
  void EndLine(ReportCopy copy = ReportCopy::Both);

  const DrawingStore& store_;
  const AnalysisOptions& options_;
  VoteCounts& votes_;
  PredictionList& list_;
  QuickPickGenerator& generator_;
  ReportSink& sink_;
  int column_ = 1;  // of the method line being written, counted from 1
  int32_t lines_ = 0;
  int listed_ = 0;
  std::vector<int> pick_;
};

// The whole report: the votes cleared, the heading, the first bestMethodCount entries of the
// rating table, the ten chosen slots, the combined pick. Returns the report's line count; the
// combined pick's numbers go to `pick` when it is given.
int32_t WritePrediction(const DrawingStore& store, const AnalysisOptions& options, AnalysisTables& tables,
                        PredictionList& list, QuickPickGenerator& generator, ReportSink& sink,
                        std::vector<int>* pick = nullptr);

// What predict.lot holds after WritePrediction wrote `text` in `lines` lines: the text, or, when
// no method wrote a line for the next drawing, an empty line and the notice "No Methods were
// Chosen!".
std::string PredictionFileText(std::string text, int32_t lines);

}  // namespace qv
