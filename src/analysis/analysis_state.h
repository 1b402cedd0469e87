#pragma once
// Options, validity and tables of the analysis and the prediction.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/numbered_table.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

inline constexpr int kChosenMethodSlots = 10;
// An analysis needs at least this many drawings; the analysis menu refuses fewer.
inline constexpr int kFewestAnalysedDrawings = 5;

struct AnalysisOptions {
  bool showNumbersWhileAnalysing = false;
  bool soundOnHit = true;
  uint8_t amountOfNumbers = 0;
  uint8_t minimumHits = 3;
  int16_t predictTarget = 1;
  char startingMethod = 'A';
  uint8_t bestMethodCount = 10;
  NumberedTable<MethodNumber, 1, kChosenMethodSlots> chosenMethods{};  // letter 0: never filled
};

struct MethodRating {
  char family = 0;
  uint8_t depth = 0;
  int16_t score = 0;  // tenths of a percent
  bool operator==(const MethodRating&) const = default;
};

struct HitRecord {
  char family = 0;  // 0 marks a free slot
  uint8_t depth = 0;
  uint8_t hits = 0;
  bool operator==(const HitRecord&) const = default;
};

inline constexpr int kRatingSlots = 3000;
inline constexpr int kHitSlotsPerDrawing = 101;
inline constexpr int kRecordedDrawings = 200;
inline constexpr int kLargestVotedNumber = 99;

using RatingTable = NumberedTable<MethodRating, 1, kRatingSlots>;
using DrawingHits = NumberedTable<HitRecord, 1, kHitSlotsPerDrawing>;
// hitsByDrawing[d][s] for drawings 1..200 and slots 1..101: the program's one heap block.
using HitsByDrawing = NumberedTable<DrawingHits, 1, kRecordedDrawings>;
static_assert(sizeof(HitsByDrawing) == 60600);
using VoteCounts = NumberedTable<uint16_t, 1, kLargestVotedNumber>;

struct AnalysisTables {
  RatingTable ratingTable{};  // entries 1..ratingCount, best first after a run
  int16_t ratingCount = 0;
  std::unique_ptr<HitsByDrawing> hitsByDrawing = std::make_unique<HitsByDrawing>();
  uint8_t quickPickLastDepth = 0;
  uint32_t quickPickScoreSum = 0;
  VoteCounts voteCounts{};

  // Every entry, record and count back to its start value; the heap block stays.
  void Clear() {
    ratingTable.fill({});
    ratingCount = 0;
    hitsByDrawing->fill({});
    quickPickLastDepth = 0;
    quickPickScoreSum = 0;
    voteCounts.fill(0);
  }
};

struct AnalysisState {
  bool analysisValid = false;
  // One more than the lines of the analysis report: with minimum hits 1 a report has more
  // lines than a 16-bit count holds.
  int32_t analysisLineCount = 1;
  int32_t firstShownResultLine = 1;
  bool resultsPaging = false;
  // The ratings and hit-dates windows: their first rows and whether they are paged (otherwise
  // they are the analysis menu's previews). The menu resets them on every entry.
  int32_t firstShownRating = 1;
  bool ratingsPaging = false;
  int32_t firstShownHitDate = 1;
  bool hitDatesPaging = false;
  bool predictionValid = false;
  int32_t predictionLineCount = 1;
  int32_t firstShownPredictionLine = 1;
  bool predictionPaging = false;
};

// The rules that keep the options in range, for the Options screen and for a load.
// The amount of numbers each method predicts, from a typed value: at least the picks, then at
// most five times the picks, 30 and the largest number, in that order.
int AmountOfNumbersInRange(int typed, int picks, int largestNumber);
// Minimum hits raised for drawings of many picks: 1 becomes 2 with more than 4 picks, then 2
// becomes 3 with more than 6 picks. A load applies it to the options as they are.
int MinimumHitsForPicks(int hits, int picks);
// The minimum hits from a typed value (0: the old one kept): 1 becomes 2 with more than 4 picks,
// then 2 becomes 3 with more than 6 picks, then at most the picks.
int MinimumHitsInRange(int typed, int old, int picks);
// The drawing a typed "Predict for:" text names: the next drawing for an empty text or one
// beginning with N; then the last drawing whose date begins with the text; otherwise `old`.
int PredictTargetFromText(std::string_view text, const DrawingStore& store, int old);
// "Predict for:" takes at most this many characters.
inline constexpr int kPredictForLength = 8;

// The flags and view positions of MarkPredictionOutOfDate and MarkAnalysisOutOfDate; Program's
// operations of the same names also mark the viewer's copies of the reports for reloading.
inline void MarkPredictionOutOfDate(AnalysisState& a) {
  a.predictionValid = false;
  a.firstShownPredictionLine = 1;
}

inline void MarkAnalysisOutOfDate(AnalysisState& a) {
  a.analysisValid = false;
  a.firstShownResultLine = 1;
  MarkPredictionOutOfDate(a);
}

// The average score of the random picks in tenths of a percent, as the ratings show it:
// quickPickScoreSum / (quickPickLastDepth - 1), rounded halves to even; only meaningful while
// quickPickLastDepth is above 0.
int AverageRandomScore(const AnalysisTables& tables);

}  // namespace qv
