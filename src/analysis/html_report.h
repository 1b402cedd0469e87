#pragma once
// The back test as pictures: one self-contained HTML page (inline SVG and CSS, no script, no
// network, light and dark as the browser prefers, a print style sheet) with the verdict at the
// top and five charts, each with a title, a one-line caption and its numbers in a table.
//
// The page is drawn from ReportFigures, which hold only numbers and texts already computed: by
// the back test, by the analysis (its hit records) and by the number statistics of the store.
// Nothing here computes a statistic; the drawing turns numbers into SVG with the chart kit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/number_statistics.h"
#include "results/drawing_store.h"

namespace qv {

struct ReportHeader {
  std::string file;  // the results file's name, as the user gave it
  int drawings = 0;
  int picks = 0;  // P of 1..N
  int range = 0;  // N
  bool repeats = false;
  int amount = 0, minimumHits = 0, best = 0;
  int trials = 0;
  uint64_t seed = 0;
  int from = 0;         // the first drawing of the walk-forward
  std::string made;     // when the report was made, e.g. "2026-12-24 12:49 UTC"
  std::string version;  // the program's version
  std::string verdict;  // the back test's plain words
};

// The best score of 841 methods in every fair history, and the file's own best.
struct BestOfAllFigures {
  std::vector<int> fairBest;   // one score (tenths of a percent) a fair history
  std::string fileBestMethod;  // e.g. "B12"; empty when no method scored
  int fileBestScore = 0;
  int atLeastAsHigh = 0;  // fair histories whose best scored at least fileBestScore
  double p = 1;           // the family-wise p-value, (atLeastAsHigh + 1) / (trials + 1)
  int chance95 = 0;       // the 95th percentile of the best of 841 under chance
};

struct RatedMethod {
  char family = 0;
  int depth = 0;
  int score = 0;     // tenths of a percent
  int chance95 = 0;  // the 95th percentile of this method's own score in the fair histories
  double p = 1;      // its own p-value
};

struct TopMethodsFigures {
  std::vector<RatedMethod> methods;  // best first, at most 30 are drawn
  int quickPickAverage = 0;          // the ratings screen's "Average random (J)"
  int quickPickBest = 0;
};

// One drawing of the walk-forward: the combined pick's hits and, summed up to this drawing,
// the hits and their chance expectation with its central 95 % range.
struct WalkForwardStep {
  int drawing = 0;
  std::string date;
  int hits = 0;
  int totalHits = 0;
  double totalMean = 0;
  int totalLow95 = 0, totalHigh95 = 0;
};

// One drawing of the hit dates: how many methods hit it with at least the minimum hits (as far
// as the analysis records them), and the most numbers one of them hit.
struct HitDateFigure {
  std::string date;
  int methods = 0;
  int mostHits = 0;
  bool recordsFull = false;  // every record slot of the drawing is taken: at least `methods`
};

struct ReportFigures {
  ReportHeader header;
  BestOfAllFigures bestOfAll;
  TopMethodsFigures topMethods;
  std::vector<WalkForwardStep> walkForward;
  std::vector<NumberStatistic> numbers;
  std::vector<HitDateFigure> hitDates;
};

// The drawings 1..last (at most the recorded ones) as the analysis recorded their hits.
std::vector<HitDateFigure> HitDateFigures(const DrawingStore& store, const AnalysisTables& tables, int last);

// The families as methods.txt names them; the letter's name at a depth (family A is two).
std::string_view FamilyName(char family, int depth);

// The whole page.
std::string HtmlReport(const ReportFigures& figures);

// The mark every report carries in its head, by which an earlier report is known.
inline constexpr std::string_view kReportMark =
    "<meta name=\"generator\" content=\"Quorvantixel back test report\">";

enum class ReportWrite { Written, Exists, Failed };
// Writes the page to `path` through the safe replace. An existing file is replaced only when
// it is an earlier report (it carries kReportMark near its start) or `force` is set.
ReportWrite WriteHtmlReport(const std::filesystem::path& path, std::string_view page, bool force);

}  // namespace qv
