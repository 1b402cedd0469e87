#pragma once
// Options, validity and tables of the analysis and the prediction.

#include <array>
#include <cstdint>
#include <memory>

#include "methods/prediction_list.h"
#include "screen/report_buffer.h"

namespace qv {

struct AnalysisOptions {
  bool showNumbersWhileAnalysing = false;
  bool soundOnHit = true;
  uint8_t amountOfNumbers = 0;
  uint8_t minimumHits = 3;
  int16_t predictTarget = 1;
  char startingMethod = 'A';
  uint8_t bestMethodCount = 10;
  std::array<MethodNumber, 11> chosenMethods{};  // slots 1..10
};

struct MethodRating {
  char family = 0;
  uint8_t depth = 0;
  int16_t score = 0;  // tenths of a percent
};

struct HitRecord {
  char family = 0;  // 0 marks a free slot
  uint8_t depth = 0;
  uint8_t hits = 0;
};

inline constexpr int kRatingSlots = 3000;
inline constexpr int kHitSlotsPerDrawing = 101;

// hitsByDrawing[d][s] for drawings 1..200 and slots 1..101: 200 x 101 x 3 = 60 600 bytes,
// the program's one heap block.
using HitsByDrawing = std::array<std::array<HitRecord, kHitSlotsPerDrawing>, 200>;

struct AnalysisTables {
  std::array<MethodRating, kRatingSlots + 1> ratingTable{};  // entries 1..3000
  int16_t ratingCount = 0;
  std::unique_ptr<HitsByDrawing> hitsByDrawing;  // taken at start-up
  uint8_t quickPickLastDepth = 0;
  uint32_t quickPickScoreSum = 0;
  std::array<uint16_t, 100> voteCounts{};  // numbers 1..99
};

struct AnalysisState {
  bool analysisValid = false;
  int16_t analysisLineCount = 1;
  int32_t firstShownResultLine = 1;
  bool resultsPaging = false;
  char familyUnderAnalysis = '*';
  bool predictionValid = false;
  int16_t predictionLineCount = 1;
  int32_t firstShownPredictionLine = 1;
  bool predictionPaging = false;
};

// Discards the current prediction: the next look at it computes it again.
inline void MarkPredictionOutOfDate(AnalysisState& a, ReportBuffer& predictionReport) {
  a.predictionValid = false;
  a.firstShownPredictionLine = 1;
  predictionReport.MarkForReload();
}

// Discards the current analysis (and with it the prediction).
inline void MarkAnalysisOutOfDate(AnalysisState& a, ReportBuffer& analysisReport,
                                  ReportBuffer& predictionReport) {
  a.analysisValid = false;
  a.firstShownResultLine = 1;
  analysisReport.MarkForReload();
  MarkPredictionOutOfDate(a, predictionReport);
}

}  // namespace qv
