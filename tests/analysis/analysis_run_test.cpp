#include "analysis/analysis_run.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "methods/methods.h"
#include "support/recorded_report.h"
#include "support/session.h"

namespace qv {
namespace {

DrawingStore Store(int picks, int largest, const std::vector<std::vector<int>>& drawings) {
  DrawingStore s;
  s.resultsFileName = "TEST.TXT";
  s.picksPerDrawing = static_cast<uint8_t>(picks);
  s.largestNumber = static_cast<uint8_t>(largest);
  s.drawingCount = static_cast<int16_t>(drawings.size());
  for (size_t d = 0; d < drawings.size(); ++d) {
    s.dates[d + 1] = std::to_string(d + 1) + "/1/93";
    for (int p = 1; p <= picks; ++p) s.numbers[p][d + 1] = static_cast<uint8_t>(drawings[d][p - 1]);
  }
  s.dates[drawings.size() + 1] = "NextTime";
  return s;
}

PredictionList List(std::vector<int> slots) {
  PredictionList list;
  for (size_t i = 0; i < slots.size(); ++i) list[static_cast<int>(i) + 1] = static_cast<int16_t>(slots[i]);
  return list;
}

TEST(CountHits, SetCountAndPositionalCount) {
  struct Case {
    bool repeats;
    std::vector<int> drawing;
    std::vector<int> slots;
    int amount;
    int hits;
  };
  const Case cases[] = {
      {false, {4, 9, 17}, {9, 1, 4, 30}, 4, 2},
      {false, {4, 9, 17}, {9, 1, 4, 17}, 3, 2},   // slot 4 is beyond K
      {false, {4, 4, 17}, {4, 5, 6}, 3, 2},       // a drawing that repeats a number counts each position
      {false, {251, 9, 17}, {251, -5, 0}, 3, 1},  // a stored 251 (from "-5") is hit only by 251
      {true, {2, 3, 9}, {1, 2, 3, 4}, 4, 2},      // shift 1 matches positions 1 and 2
      {true, {2, 3, 9}, {2, 3, 9}, 3, 3},
      {true, {2, 3, 9}, {3, 9, 2}, 3, 0},  // the positional count does not look elsewhere
      {true, {2, 3, 9}, {2, 3}, 2, 0},     // K below the picks: no hits
      {true, {5, 5, 5}, {5, 1, 5, 5, 5}, 5, 3},
  };
  for (const Case& c : cases) {
    DrawingStore s = Store(3, 49, {c.drawing});
    s.repeatsInDrawings = c.repeats;
    EXPECT_EQ(CountHits(s, List(c.slots), c.amount, 1), c.hits) << c.repeats << " " << c.slots.size();
  }
}

TEST(MethodScore, ExtendedPrecisionInTheGivenOrderHalvesToEven) {
  struct Case {
    int accumulator, target, depth, score;
  };
  const Case cases[] = {
      {100, 101, 10, 10},  // 1000 / (101 - 3.33) = 10.24
      {100, 81, 3, 12},    // exactly 12.5: to the even 12
      {2300, 199, 3, 116},
      {19700, 201, 2, 983},
      {0, 201, 2, 0},
      // 1000 / (T - depth / 3) with 3T - depth = 80: exactly 37.5 in real numbers; in extended
      // precision a little below it, where a double lands a little above.
      {100, 35, 25, 37},
      {100, 36, 28, 37},
      {100, 37, 31, 37},
      {100, 38, 34, 37},
      {100, 39, 37, 37},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MethodScore(c.accumulator, c.target, c.depth), c.score)
        << c.accumulator << " " << c.target << " " << c.depth;
  // The doubles of the same cases round the other way: the precision decides.
  EXPECT_EQ(static_cast<int>(std::nearbyint(100.0 / (35.0 - 25.0 / 3.0) * 10.0)), 38);
}

TEST(SortRatings, FallingScoresTiesWhereTheQuicksortPutsThem) {
  RatingTable t;
  const MethodRating in[] = {{'A', 2, 5}, {'B', 3, 7}, {'C', 4, 5}, {'D', 5, 7}, {'E', 6, 5}};
  for (int i = 0; i < 5; ++i) t[i + 1] = in[i];
  t[6] = {'F', 9, 99};  // beyond the sorted range: untouched
  SortRatings(t, 1, 5);
  std::string order;
  for (int i = 1; i <= 6; ++i) order += MethodText({t[i].family, t[i].depth}) + " ";
  EXPECT_EQ(order, "D5 B3 E6 A2 C4 F9 ");
  SortRatings(t, 1, 0);  // no entries: nothing happens
  SortRatings(t, 2, 2);
  EXPECT_EQ(t[2].family, 'B');
}

// The run step by step as the program describes it, with none of the engine's shortcuts: every
// call through RunMethod, the bet made with DeduplicatePrediction, every hit counted pair by
// pair, the lines built as text. The engine must agree with it in every line and table.
struct Reference {
  std::vector<std::string> lines;
  AnalysisTables tables;
  std::vector<std::string> checked;
};

Reference RunReference(const DrawingStore& store, const AnalysisOptions& o, int keyAfterDepths = -1) {
  Reference r;
  PredictionList list;
  QuickPickGenerator g;
  const int T = o.predictTarget, K = o.amountOfNumbers;
  int polls = 0;
  bool stop = false;
  for (char family = o.startingMethod; family >= 'A' && family <= 'J' && !stop; ++family) {
    if (T - 2 < 2) continue;
    for (int depth = 2; depth <= T - 2; ++depth) {
      if (polls++ == keyAfterDepths) {
        stop = true;
        break;
      }
      bool first = true, last = false;
      int acc = 0;
      for (int t = depth + 1; t <= T - 1; ++t) {
        r.checked.push_back(DescribeMethod(store, family, depth, t));
        last = RunMethod(store, K, list, g, family, depth, t);
        if (!store.repeatsInDrawings) DeduplicatePrediction(list, K);
        const int hits = CountHits(store, list, K, t);
        if (hits < o.minimumHits) continue;
        if (first) {
          r.lines.push_back("");
          r.lines.push_back(" Method #" + std::string(1, family) + std::to_string(depth));
          first = false;
        }
        r.lines.push_back("   Hit " + std::to_string(hits) + " on " + store.dates[t]);
        if (o.showNumbersWhileAnalysing) {
          std::string line = "    ";
          bool any = false;
          for (int i = 1; i <= 30; ++i) {
            if (list[i] <= 0) continue;
            if (any) line += ", ";
            if (line.size() >= 50) {
              r.lines.push_back(line);
              line = "    ";
            }
            line += std::to_string(list[i]);
            any = true;
          }
          r.lines.push_back(line);
        }
        auto& slots = (*r.tables.hitsByDrawing)[t];
        for (int s = 1; s <= 101; ++s)
          if (slots[s].family == 0) {
            slots[s] = {family, static_cast<uint8_t>(depth), static_cast<uint8_t>(hits)};
            break;
          }
        acc += 100;
      }
      const int score = acc == 0 ? 0 : static_cast<int>(std::nearbyintl(acc / (T - depth / 3.0L) * 10.0L));
      if (score > 0) {
        r.tables.ratingTable[++r.tables.ratingCount] = {family, static_cast<uint8_t>(depth),
                                                        static_cast<int16_t>(score)};
        if (family == 'J') {
          r.tables.quickPickLastDepth = static_cast<uint8_t>(depth);
          r.tables.quickPickScoreSum += static_cast<uint32_t>(score);
        }
      }
      if (last || depth == 99) break;
    }
  }
  SortRatings(r.tables.ratingTable, 1, r.tables.ratingCount);
  return r;
}

void ExpectSameTables(const AnalysisTables& got, const AnalysisTables& want, const std::string& label) {
  EXPECT_EQ(got.ratingCount, want.ratingCount) << label;
  EXPECT_TRUE(got.ratingTable == want.ratingTable) << label;
  EXPECT_TRUE(*got.hitsByDrawing == *want.hitsByDrawing) << label;
  EXPECT_EQ(got.quickPickLastDepth, want.quickPickLastDepth) << label;
  EXPECT_EQ(got.quickPickScoreSum, want.quickPickScoreSum) << label;
}

// Any store the reader accepts: dates only, ten picks with 30 numbers, digit games with
// repeats, numbers up to 255, few drawings, targets below 4, any minimum and starting family.
TEST(ComputeAnalysis, AgreesWithTheStepByStepRunOnRandomStores) {
  std::mt19937 rng(20261223);
  size_t lines = 0, fullDrawings = 0;
  for (int round = 0; round < 60; ++round) {
    const int picks = static_cast<int>(rng() % 11);
    const int count = 1 + static_cast<int>(rng() % (round < 10 ? 200 : 40));
    const bool digits = rng() % 4 == 0;
    const int largest = digits ? 10 : (rng() % 5 == 0 ? 255 : 10 + static_cast<int>(rng() % 60));
    std::vector<std::vector<int>> drawings(static_cast<size_t>(count), std::vector<int>(10));
    for (auto& d : drawings)
      for (int& n : d) n = 1 + static_cast<int>(rng() % static_cast<unsigned>(largest));
    DrawingStore store = Store(picks, largest, drawings);
    store.repeatsInDrawings = digits;
    AnalysisOptions o;
    o.predictTarget = static_cast<int16_t>(1 + rng() % static_cast<unsigned>(count + 1));
    o.amountOfNumbers = static_cast<uint8_t>(std::min({30, std::max(1, 5 * picks), largest}));
    if (rng() % 2) o.amountOfNumbers = static_cast<uint8_t>(std::max(picks, 1));
    o.minimumHits = static_cast<uint8_t>(rng() % 4);
    o.showNumbersWhileAnalysing = rng() % 2 == 0;
    o.startingMethod = static_cast<char>('A' + rng() % 11);
    const std::string label = "round " + std::to_string(round);

    const Reference want = RunReference(store, o);
    AnalysisTables tables;
    PredictionList list;
    QuickPickGenerator g;
    test::RecordedReport sink;
    std::vector<std::string> checked;
    AnalysisHooks hooks;
    hooks.checking = [&](char f, int d, int t) { checked.push_back(DescribeMethod(store, f, d, t)); };
    const AnalysisOutcome outcome = ComputeAnalysis(store, o, tables, list, g, sink, hooks);
    EXPECT_FALSE(outcome.interrupted) << label;
    EXPECT_EQ(sink.file, want.lines) << label;
    EXPECT_EQ(sink.window, want.lines) << label;
    EXPECT_EQ(outcome.reportLines, static_cast<int>(want.lines.size())) << label;
    EXPECT_EQ(checked, want.checked) << label;
    ExpectSameTables(tables, want.tables, label);
    lines += want.lines.size();
    for (int d = 1; d <= 200; ++d) fullDrawings += (*tables.hitsByDrawing)[d][101].family != 0;
  }
  EXPECT_GT(lines, 10000u);      // the stores give many hits ...
  EXPECT_GT(fullDrawings, 10u);  // ... and drawings with more hits than their 101 slots
}

TEST(ComputeAnalysis, AKeyEndsTheRunBeforeTheNextDepth) {
  std::mt19937 rng(7);
  std::vector<std::vector<int>> drawings(60, std::vector<int>(6));
  for (auto& d : drawings)
    for (int& n : d) n = 1 + static_cast<int>(rng() % 20);
  const DrawingStore store = Store(6, 20, drawings);
  AnalysisOptions o;
  o.predictTarget = 61;
  o.amountOfNumbers = 12;
  o.minimumHits = 2;
  for (const int polls : {0, 1, 40, 59, 100}) {
    AnalysisTables tables;
    PredictionList list;
    QuickPickGenerator g;
    test::RecordedReport sink;
    AnalysisHooks hooks;
    int asked = 0;
    hooks.keyWaiting = [&] { return asked++ >= polls; };
    const AnalysisOutcome outcome = ComputeAnalysis(store, o, tables, list, g, sink, hooks);
    const Reference want = RunReference(store, o, polls);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(sink.file, want.lines) << polls;
    ExpectSameTables(tables, want.tables, "after " + std::to_string(polls) + " polls");
    EXPECT_EQ(asked, polls + 1) << "the waiting key is asked once per depth, then the run ends";
  }
}

}  // namespace
}  // namespace qv
