#pragma once
// The analysis run: every method of the catalogue tested against every usable past drawing.
// Each hit of at least the minimum hits is reported the moment it is found (to the report
// sink: the analysis report, and its echo in the hit window when the run is on the screen) and
// recorded under the drawing it hit; every method that hit at least once is scored, and the
// scored methods are sorted best first.
//
// ComputeAnalysis only computes: it draws nothing and asks its hooks whether a key is waiting
// (once per depth), which method it checks (whenever that can be seen) and how to sound a hit.
// It keeps no state between calls and touches only what it is given, so runs on separate
// tables, lists and generators can go on side by side on many threads. RunAnalysis
// is the run behind the analysis menu: the hit window, the progress line on row 24, the hit
// tone, and the report file (analysis/analysis_window).

#include <cstdint>
#include <functional>

#include "analysis/analysis_state.h"
#include "core/report_sink.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

struct AnalysisHooks {
  std::function<bool()> keyWaiting;  // asked before every depth
  // The method checked last, told before anything else the run does after checking it (a hit
  // reported, a key asked for, the end), not at every call: `afterOthers` when other methods
  // were checked since the last time.
  std::function<void(char family, int depth, int target, bool afterOthers)> checking;
  std::function<void(int hz)> hitTone;  // a hit above the minimum
  // Counts the hits without the machine's popcount instruction even where it has one (the
  // portable count is otherwise used only on machines without it).
  bool portableBitCount = false;
};

struct AnalysisOutcome {
  bool interrupted = false;  // a waiting key ended the run
  int32_t reportLines = 0;   // lines written to the report
};

// The whole run for target T = options.predictTarget, from options.startingMethod to family J.
// Clears and fills the tables; `list` and `generator` are the program's prediction list and
// random generator, which the methods use.
AnalysisOutcome ComputeAnalysis(const DrawingStore& store, const AnalysisOptions& options,
                                AnalysisTables& tables, PredictionList& list, QuickPickGenerator& generator,
                                ReportSink& sink, const AnalysisHooks& hooks);

// How many numbers of drawing `target` the bet in slots 1..K hits. Set count (the list already
// without repeats): the pairs of a position and a slot holding the same number. Positional
// count (store.repeatsInDrawings, digit games): the most positions matched by the slots at any
// shift; 0 when K is below the picks.
int CountHits(const DrawingStore& store, const PredictionList& list, int amountOfNumbers, int target);

// The score of a method in tenths of a percent: accumulator / (T - depth / 3) x 10 in extended
// precision, in that order, rounded to the nearest integer, halves to even.
int MethodScore(int accumulator, int target, int depth);

// Sorts ratingTable entries l..r by falling score; equal scores land where this quicksort puts
// them.
void SortRatings(RatingTable& table, int l, int r);

}  // namespace qv
