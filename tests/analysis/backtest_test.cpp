// The back test's engine: the same result on any count of threads, a stop, the refusals, a
// planted bias found, and walk-forward p-values spread evenly on fair files.

#include "analysis/backtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "analysis/backtest_report.h"
#include "analysis/fair_history.h"
#include "results/program_results_file.h"
#include "results/results_format.h"

namespace qv {
namespace {

// The first `count` drawings of a sample, loaded as a load puts them in the store.
DrawingStore Sample(const std::string& name, int count = kMaxDrawings) {
  std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::string line, text;
  for (int i = 0; i < count && std::getline(in, line); ++i) text += line + "\n";
  const ResultsReading r = ReadResultsText(text);
  DrawingStore s;
  AnalysisOptions options;
  PutReadingInStore(r, s, options);
  s.resultsFileName = name;
  return s;
}

AnalysisOptions OptionsFor(const DrawingStore& s, int minimumHits = 3) {
  AnalysisOptions o;
  o.amountOfNumbers = static_cast<uint8_t>(AmountOfNumbersInRange(0, s.picksPerDrawing, s.largestNumber));
  o.minimumHits = static_cast<uint8_t>(minimumHits);
  o.predictTarget = static_cast<int16_t>(s.drawingCount + 1);
  return o;
}

BacktestResult Backtested(const DrawingStore& s, const AnalysisOptions& o, BacktestSettings settings) {
  BacktestResult result;
  EXPECT_TRUE(RunBacktest(s, o, settings, {}, result));
  return result;
}

TEST(Backtest, OneThreadAndManyGiveTheSameResult) {
  for (const char* file : {"lotto649.txt", "daily3.ca"}) {
    const DrawingStore s = Sample(file, 45);
    BacktestSettings settings;
    settings.trials = 24;
    settings.threads = 1;
    const BacktestResult one = Backtested(s, OptionsFor(s), settings);
    settings.threads = 5;
    const BacktestResult many = Backtested(s, OptionsFor(s), settings);
    EXPECT_EQ(BacktestJson(one), BacktestJson(many)) << file;
    EXPECT_EQ(BacktestText(one), BacktestText(many)) << file;
    EXPECT_EQ(one.ratings.bestScoreByTrial.size(), 24u);
    EXPECT_EQ(one.walkForward.steps.size(), 40u);  // drawings 6..45
    // Another seed gives other fair histories.
    settings.seed = 7;
    EXPECT_NE(Backtested(s, OptionsFor(s), settings).ratings.bestScoreByTrial, one.ratings.bestScoreByTrial)
        << file;
  }
}

TEST(Backtest, AStopEndsTheRun) {
  const DrawingStore s = Sample("full649.txt");
  std::atomic<bool> stop{true};
  BacktestHooks hooks;
  hooks.stop = &stop;
  BacktestResult result;
  EXPECT_FALSE(RunBacktest(s, OptionsFor(s), {}, hooks, result));
}

TEST(Backtest, ProgressCountsEveryUnit) {
  const DrawingStore s = Sample("lotto649.txt", 20);
  for (int threads : {1, 3}) {
    BacktestSettings settings;
    settings.trials = 10;
    settings.threads = threads;
    int lastDone = -1, lastTotal = 0;
    BacktestHooks hooks;
    hooks.progress = [&](int done, int total) {
      EXPECT_GE(done, lastDone);
      lastDone = done;
      lastTotal = total;
    };
    BacktestResult result;
    ASSERT_TRUE(RunBacktest(s, OptionsFor(s), settings, hooks, result));
    EXPECT_EQ(lastTotal, 1 + 10 + 15);  // the file, the trials, drawings 6..20
    EXPECT_EQ(lastDone, lastTotal);
  }
}

TEST(Backtest, MethodsTestedFollowTheFileLength) {
  BacktestSettings settings;
  settings.trials = 2;
  // Five drawings: the analysis tests depths 2..4 (B, C and G from 3).
  const DrawingStore five = Sample("lotto649.txt", 5);
  EXPECT_EQ(Backtested(five, OptionsFor(five), settings).ratings.tested, 27);
  const DrawingStore full = Sample("full649.txt");
  settings.from = 199;
  const BacktestResult r = Backtested(full, OptionsFor(full), settings);
  EXPECT_EQ(r.ratings.tested, 841);
  EXPECT_DOUBLE_EQ(r.ratings.chanceBelowFive, 42.05);
  EXPECT_EQ(r.walkForward.drawings, 2);
}

TEST(Backtest, Refusals) {
  const DrawingStore four = Sample("lotto649.txt", 4);
  const DrawingStore lotto = Sample("lotto649.txt", 30);
  const DrawingStore digits = Sample("daily3.ca", 30);
  struct Case {
    const DrawingStore* store;
    int minimumHits, range, from;
    std::string refusal;  // the start of it; empty: testable
  } const cases[] = {
      {&lotto, 3, 0, 6, ""},
      {&four, 3, 0, 6, "Not Enough Data!"},
      {&digits, 4, 0, 6, "minimum hits 4 is more than the 3 numbers"},
      {&lotto, 3, 45, 6, "the file holds numbers up to 49"},
      {&lotto, 3, 60, 6, ""},
      {&lotto, 3, 0, 31, "the walk-forward would start at drawing 31"},
      {&lotto, 3, 0, 30, ""},
  };
  for (const Case& c : cases) {
    BacktestSettings settings;
    settings.range = c.range;
    settings.from = c.from;
    const std::string refusal = BacktestRefusal(*c.store, OptionsFor(*c.store, c.minimumHits), settings);
    if (c.refusal.empty())
      EXPECT_EQ(refusal, "");
    else
      EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
  }
}

TEST(Backtest, AFileWhereNoMethodHitsHasNothingToRate) {
  const DrawingStore s = Sample("lotto649.txt", 12);
  BacktestSettings settings;
  settings.trials = 5;
  const BacktestResult r = Backtested(s, OptionsFor(s, 6), settings);
  EXPECT_EQ(r.ratings.bestMethod.family, 0);
  EXPECT_TRUE(r.ratings.methods.empty());
  EXPECT_DOUBLE_EQ(r.ratings.bestP, 1);
  EXPECT_NE(r.verdict.find("no method hit a drawing with 6 numbers or more"), std::string::npos) << r.verdict;
  EXPECT_EQ(r.walkForward.pick.numbers, 0);  // no method rated before any drawing: nothing to vote on
  EXPECT_NE(r.verdict.find("the program's advice named no numbers to follow"), std::string::npos)
      << r.verdict;
  EXPECT_NE(BacktestText(r).find("No method hit a drawing of the file with 6 numbers or more"),
            std::string::npos)
      << BacktestText(r);
  EXPECT_NE(BacktestJson(r).find("\"best_method\":null"), std::string::npos);
}

// The text counts what it names: one drawing followed, one method predicting.
TEST(Backtest, TheTextNamesOneDrawingAndOneMethodInTheSingular) {
  const DrawingStore s = Sample("lotto649.txt", 30);
  AnalysisOptions options = OptionsFor(s);
  BacktestSettings settings;
  settings.trials = 5;
  settings.from = 30;
  struct Case {
    int best;
    std::vector<std::string> pieces;
  } const cases[] = {
      {1,
       {"the best-rated method predicts.",
        "For the one drawing followed, the 30th (" + s.dates[30] + "): ", "with the best-rated method, as"}},
      {10, {"the best 10 methods predict.", "with the best 10 methods, as"}},
  };
  for (const Case& c : cases) {
    options.bestMethodCount = static_cast<uint8_t>(c.best);
    const std::string text = BacktestText(Backtested(s, options, settings));
    for (const std::string& piece : c.pieces)
      EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_EQ(text.find("1 drawings"), std::string::npos) << text;
  }
}

// A six of 49 history of chance drawings in which 7 is drawn every time.
DrawingStore PlantedBias(int drawings) {
  DrawingStore s;
  s.resultsFileName = "BIASED.TXT";
  TrialRandom random(42, 0);
  MakeFairHistory({6, 49, false, false, true}, drawings, random, s);
  for (int d = 1; d <= drawings; ++d) {
    bool seven = false;
    for (int p = 1; p <= 6; ++p) seven |= s.numbers[p][d] == 7;
    if (!seven) s.numbers[1][d] = 7;  // in place of one of the others, then in order again
    std::array<uint8_t, 6> row{};
    for (int p = 1; p <= 6; ++p) row[static_cast<size_t>(p - 1)] = s.numbers[p][d];
    std::sort(row.begin(), row.end());
    for (int p = 1; p <= 6; ++p) s.numbers[p][d] = row[static_cast<size_t>(p - 1)];
    s.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
  }
  s.largestNumber = 49;
  return s;
}

TEST(Backtest, APlantedBiasIsFound) {
  const DrawingStore s = PlantedBias(80);
  BacktestSettings settings;
  settings.trials = 40;
  const BacktestResult r = Backtested(s, OptionsFor(s), settings);
  EXPECT_LT(r.walkForward.pick.p, 0.001) << BacktestText(r);
  EXPECT_GT(r.walkForward.pick.hits, r.walkForward.pick.chanceHigh95);
  EXPECT_LT(r.ratings.bestP, 0.05) << BacktestText(r);
  EXPECT_NE(r.verdict.find("unusual"), std::string::npos) << r.verdict;
  // A p too small for three decimals is said as the table says it, not as 0.
  EXPECT_NE(r.verdict.find("numbers where chance gives"), std::string::npos) << r.verdict;
  EXPECT_NE(r.verdict.find("(p < 0.001)"), std::string::npos) << r.verdict;
  EXPECT_EQ(r.verdict.find("p = 0.000"), std::string::npos) << r.verdict;
}

TEST(Backtest, WalkForwardPValuesOfFairFilesAreSpreadEvenly) {
  // 200 fair files of 20 drawings: the share of p below a bound is at most the bound (the
  // counts are whole numbers, so p is a little conservative) and not far below it.
  constexpr int kFiles = 200;
  constexpr int kDrawings = 20;
  std::vector<double> p;
  BacktestSettings settings;
  settings.trials = 0;
  settings.threads = 4;
  for (int i = 0; i < kFiles; ++i) {
    DrawingStore s;
    s.resultsFileName = "FAIR.TXT";
    for (int d = 1; d <= kDrawings; ++d) s.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
    TrialRandom random(2026, static_cast<uint64_t>(i));
    MakeFairHistory({6, 49, false, false, true}, kDrawings, random, s);
    p.push_back(Backtested(s, OptionsFor(s), settings).walkForward.pick.p);
  }
  for (double bound : {0.05, 0.2, 0.5, 0.8}) {
    const auto below = std::count_if(p.begin(), p.end(), [&](double v) { return v <= bound; });
    const double spread = 3 * std::sqrt(kFiles * bound * (1 - bound));  // 3 standard deviations
    EXPECT_LE(below, bound * kFiles + spread) << bound;
    EXPECT_GE(below, bound * kFiles - spread - 0.1 * kFiles) << bound;
  }
}

}  // namespace
}  // namespace qv
