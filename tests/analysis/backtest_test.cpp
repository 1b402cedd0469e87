// The back test's engine: the same result on any count of threads, a stop, the refusals, a
// planted bias found, walk-forward p-values spread evenly on fair files, the verdict's tests
// corrected together, the numbers' counts, the game model and its warnings.

#include "analysis/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The text with its line breaks and runs of spaces made single spaces, to find wrapped phrases.
std::string Flat(const std::string& text) {
  std::string flat;
  for (const char c : text)
    if (c != ' ' && c != '\n')
      flat += c;
    else if (!flat.empty() && flat.back() != ' ')
      flat += ' ';
  return flat;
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
    BacktestProgress last;
    BacktestHooks hooks;
    hooks.progress = [&](const BacktestProgress& p) {
      EXPECT_GE(p.trialsDone, last.trialsDone);
      EXPECT_GE(p.drawingsDone, last.drawingsDone);
      last = p;
    };
    BacktestResult result;
    ASSERT_TRUE(RunBacktest(s, OptionsFor(s), settings, hooks, result));
    // Each stage counted by itself: the file with the trials, then drawings 6..20.
    EXPECT_EQ(last.trials, 1 + 10);
    EXPECT_EQ(last.drawings, 15);
    EXPECT_EQ(last.trialsDone, last.trials);
    EXPECT_EQ(last.drawingsDone, last.drawings);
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
       {"the best-rated method predicts (the default).",
        "For the one drawing followed, the 30th (" + s.dates[30] + "): ", "with the best-rated method, as"}},
      {10, {"the best 10 methods predict (the default).", "with the best 10 methods, as"}},
  };
  for (const Case& c : cases) {
    options.bestMethodCount = static_cast<uint8_t>(c.best);
    const std::string text = Flat(BacktestText(Backtested(s, options, settings)));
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
  MakeFairHistory({.picks = 6, .range = 49, .sorted = true}, drawings, random, s);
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
  EXPECT_TRUE(r.verdictUnusual) << r.verdict;
  EXPECT_TRUE(r.verdict.starts_with("Unusual")) << r.verdict;
  EXPECT_NE(r.verdict.find("7 (drawn 80 times)"), std::string::npos) << r.verdict;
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
    MakeFairHistory({.picks = 6, .range = 49, .sorted = true}, kDrawings, random, s);
    p.push_back(Backtested(s, OptionsFor(s), settings).walkForward.pick.p);
  }
  for (double bound : {0.05, 0.2, 0.5, 0.8}) {
    const auto below = std::count_if(p.begin(), p.end(), [&](double v) { return v <= bound; });
    const double spread = 3 * std::sqrt(kFiles * bound * (1 - bound));  // 3 standard deviations
    EXPECT_LE(below, bound * kFiles + spread) << bound;
    EXPECT_GE(below, bound * kFiles - spread - 0.1 * kFiles) << bound;
  }
}

// A result with the figures of the verdict's five tests set by hand.
BacktestResult Figures(double best, double pick, double bestMethod, double counts, double extreme) {
  BacktestResult r;
  r.game = {.picks = 6, .range = 49, .sorted = true};
  r.minimumHits = 3;
  r.ratings.tested = 841;
  r.ratings.bestMethod = {'G', 12};
  r.ratings.bestP = best;
  r.walkForward.drawings = 100;
  r.walkForward.pick = {.hits = 75, .numbers = 600, .chanceMean = 73.5, .p = pick};
  r.walkForward.bestMethod = {.hits = 80, .numbers = 600, .chanceMean = 73.5, .p = bestMethod};
  NumberStatistics& n = r.numbers;
  n.drawnCount.assign(50, 12);
  n.drawnCount[7] = 2;
  n.ownP.assign(50, 1.0);
  n.ownP[7] = extreme / 49;
  n.expectedCount = 12.2;
  n.degrees = 48;
  n.chiSquareP = counts;
  n.extremeNumber = 7;
  n.extremeP = extreme;
  return r;
}

TEST(Backtest, TheVerdictCorrectsItsTestsTogether) {
  struct Case {
    const char* what;
    BacktestResult result;
    bool unusual;
    std::vector<double> adjusted;  // best, pick, best method, counts, extreme
    std::vector<std::string> pieces;
  } cases[] = {
      // Each of three figures below 0.05 alone, none once the five are counted together.
      {"three at 0.04",
       Figures(0.04, 0.04, 0.04, 0.5, 1),
       false,
       {0.2, 0.2, 0.2, 1, 1},
       {"Nothing here can be told apart from chance: ", "The 5 tests of this verdict are corrected together",
        "That does not show that nothing is there"}},
      {"a number far out",
       Figures(0.5, 0.5, 0.5, 0.5, 0.008),
       true,
       {1, 1, 1, 1, 0.04},
       {"Unusual after the correction for the 5 tests", "the number 7 (drawn 2 times) lies far from the 12.2",
        "check the file", "promises no hits"}},
      {"the best method",
       Figures(0.002, 0.5, 0.5, 0.5, 1),
       true,
       {0.01, 1, 1, 1, 1},
       {"the best of 841 methods, G12, scored higher", "The rest cannot be told apart from chance"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    JudgeBacktest(c.result);
    EXPECT_EQ(c.result.verdictUnusual, c.unusual) << c.result.verdict;
    ASSERT_EQ(c.result.verdictTests.size(), c.adjusted.size());
    for (size_t i = 0; i < c.adjusted.size(); ++i) {
      EXPECT_NEAR(c.result.verdictTests[i].adjustedP, c.adjusted[i], 1e-12) << c.result.verdictTests[i].name;
      EXPECT_EQ(c.result.verdictTests[i].unusual, c.adjusted[i] <= 0.05);
    }
    for (const std::string& piece : c.pieces)
      EXPECT_NE(c.result.verdict.find(piece), std::string::npos) << piece << "\n" << c.result.verdict;
    // Never a claim that nothing is there.
    EXPECT_EQ(c.result.verdict.find("did better on this file than chance"), std::string::npos);
  }
  const std::string json = BacktestJson(cases[0].result);
  EXPECT_NE(json.find("\"verdict_unusual\":false"), std::string::npos);
  EXPECT_NE(json.find("{\"name\":\"best_of_all\",\"p\":0.04,\"adjusted_p\":0.2,\"unusual\":false}"),
            std::string::npos)
      << json;
}

// Figures as a player reads them: a percentage below 1 keeps its 0, and the JSON holds no
// rounding noise of the sums.
TEST(Backtest, FiguresAreWrittenToTheDigitsThatMeanSomething) {
  BacktestResult r = Figures(0.5, 0.5, 0.5, 0.5, 1);
  r.ratings.methods.push_back({.method = {'B', 9}, .score = 7, .p = 0.5, .chanceP95 = 0});
  r.ratings.chanceBelowFive = 42.050000000000004;
  r.numbers.expectedCount = 60.00000000000097;
  JudgeBacktest(r);
  r.walkForward.drawings = 0;  // no steps to show
  const std::string text = BacktestText(r);
  EXPECT_NE(text.find("B9         0.7%                 0.0%"), std::string::npos) << text;
  EXPECT_EQ(text.find(" .0%"), std::string::npos);
  const std::string json = BacktestJson(r);
  for (const char* piece : {"\"chance_below_05\":42.05,", "\"expected_count\":60,"})
    EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
}

// A fair six of 49 history of 150 drawings with `seven` put into the given share of drawings
// (0: never drawn), in place of another of its numbers.
DrawingStore WithSeven(double share, uint64_t seed) {
  DrawingStore s;
  s.resultsFileName = "SEVEN.TXT";
  TrialRandom random(seed, 0);
  constexpr int kDrawings = 150;
  MakeFairHistory({.picks = 6, .range = 49, .sorted = true}, kDrawings, random, s);
  for (int d = 1; d <= kDrawings; ++d) {
    std::array<uint8_t, 6> row{};
    for (int p = 1; p <= 6; ++p) row[static_cast<size_t>(p - 1)] = s.numbers[p][d];
    auto seven = std::find(row.begin(), row.end(), 7);
    const bool wanted = d <= share * kDrawings;
    if (seven != row.end() && !wanted) {
      for (uint8_t other = 49; seven != row.end(); --other)
        if (std::find(row.begin(), row.end(), other) == row.end()) *seven = other, seven = row.end();
    } else if (seven == row.end() && wanted) {
      row[static_cast<size_t>(d % 6)] = 7;
    }
    std::sort(row.begin(), row.end());
    for (int p = 1; p <= 6; ++p) s.numbers[p][d] = row[static_cast<size_t>(p - 1)];
    s.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
  }
  s.largestNumber = 49;
  return s;
}

TEST(Backtest, ANumberNeverDrawnIsNamedInTheVerdict) {
  const DrawingStore s = WithSeven(0, 11);
  BacktestSettings settings;
  settings.trials = 20;
  settings.from = 150;
  const BacktestResult r = Backtested(s, OptionsFor(s), settings);
  EXPECT_EQ(r.numbers.drawnCount[7], 0);
  EXPECT_EQ(r.numbers.extremeNumber, 7);
  EXPECT_LT(r.numbers.extremeP, 1e-6);  // (43/49)^150 twice, times 49
  EXPECT_TRUE(r.verdictUnusual) << r.verdict;
  EXPECT_NE(r.verdict.find("the number 7 (drawn 0 times)"), std::string::npos) << r.verdict;
  EXPECT_NE(BacktestJson(r).find("\"extreme_number\":7,"), std::string::npos);
}

// With 1 000 fair histories no method can pass Holm's correction over 841, but a number drawn
// in 55 % of the drawings lets the most-frequent methods through the max-T step-down.
TEST(Backtest, WestfallYoungFindsWhatHolmCannot) {
  const DrawingStore s = WithSeven(0.55, 12);
  BacktestSettings settings;
  settings.trials = 1000;
  settings.from = 150;
  const BacktestResult r = Backtested(s, OptionsFor(s), settings);
  EXPECT_EQ(r.ratings.holmSurvivors, 0);
  EXPECT_GT(r.ratings.westfallYoungSurvivors, 0) << BacktestText(r);
  int survivors = 0;
  for (const MethodAgainstChance& m : r.ratings.methods) {
    survivors += m.wySurvivor;
    EXPECT_GE(m.wyP, m.p);  // the correction never makes a method look better than alone
  }
  EXPECT_EQ(survivors, r.ratings.westfallYoungSurvivors);
  // The count below 0.05 that chance gives, measured on the histories: about 5 % of those
  // tested and more (the p-values are tied), with a range around its mean.
  EXPECT_GE(r.ratings.chanceBelowFiveMean, 0.02 * r.ratings.tested);
  EXPECT_LE(r.ratings.chanceBelowFiveLow95, r.ratings.chanceBelowFiveMean);
  EXPECT_GE(r.ratings.chanceBelowFiveHigh95, r.ratings.chanceBelowFiveMean);
}

TEST(Backtest, ANumbersExpectationAtTheEdgesOfTheGameTable) {
  BacktestSettings settings;
  settings.trials = 0;
  for (const int range : {10, 49, 80})
    for (int picks = 1; picks <= 10; ++picks)
      for (const int drawings : {170, 171, 200}) {
        if (drawings == 170 && range != 49) continue;
        DrawingStore s;
        s.resultsFileName = "GAME.TXT";
        for (int d = 1; d <= drawings; ++d) s.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
        TrialRandom random(5, static_cast<uint64_t>(picks));
        MakeFairHistory({.picks = picks, .range = range, .repeats = true}, drawings, random, s);
        settings.from = drawings;
        settings.range = range;
        const BacktestResult r = Backtested(s, OptionsFor(s, 1), settings);
        SCOPED_TRACE(std::to_string(picks) + " of " + std::to_string(range) + ", " +
                     std::to_string(drawings));
        EXPECT_NEAR(r.numbers.expectedCount, static_cast<double>(drawings) * picks / range, 1e-9);
        EXPECT_LT(r.numbers.lowCount95, r.numbers.expectedCount);
        EXPECT_GT(r.numbers.highCount95, r.numbers.expectedCount);
        EXPECT_EQ(BacktestJson(r).find("null,\"count_low95\""), std::string::npos);
      }
}

// The order of the drawings and their repeats decide the game; a few lines against the rule
// are named, many make it the other game.
TEST(Backtest, TheGameModelAndWhatDecidedIt) {
  const DrawingStore lotto = Sample("full649.txt");
  auto swapped = [&](std::vector<int> lines) {
    DrawingStore s = lotto;
    for (int d : lines) std::swap(s.numbers[2][d], s.numbers[3][d]);
    return s;
  };
  auto repeated = [&](std::vector<int> lines) {
    DrawingStore s = lotto;
    for (int d : lines) s.numbers[2][d] = s.numbers[1][d];
    return s;
  };
  std::vector<int> many;
  for (int d = 1; d <= 40; ++d) many.push_back(d * 5);
  struct Case {
    const char* what;
    DrawingStore store;
    bool sorted, repeats;
    std::vector<int> outOfOrder, repeatedIn;
    std::string warning;  // a piece of the only warning; empty: none
  } const cases[] = {
      {"in order", lotto, true, false, {}, {}, ""},
      {"two lines out of order",
       swapped({17, 52}),
       true,
       false,
       {17, 52},
       {},
       "The numbers of drawings 17 and 52 are not in rising order"},
      {"many out of order", swapped(many), false, false, {}, {}, ""},
      {"one line with a number twice", repeated({9}), true, false, {}, {9}, "Drawing 9 holds a number twice"},
      {"digits", Sample("daily3.ca"), false, true, {}, {}, ""},
  };
  BacktestSettings settings;
  settings.trials = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameModel game = GameOf(c.store);
    EXPECT_EQ(game.sorted, c.sorted);
    EXPECT_EQ(game.repeats, c.repeats);
    EXPECT_EQ(game.outOfOrder, c.outOfOrder);
    EXPECT_EQ(game.repeatedIn, c.repeatedIn);
    settings.from = c.store.drawingCount;
    const BacktestResult r = Backtested(c.store, OptionsFor(c.store), settings);
    if (c.warning.empty()) {
      EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    } else {
      ASSERT_EQ(r.warnings.size(), 1u);
      EXPECT_TRUE(r.warnings[0].starts_with(c.warning)) << r.warnings[0];
    }
    const std::string text = Flat(BacktestText(r));
    EXPECT_NE(text.find(c.sorted ? "listed in rising order" : "listed as drawn"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace qv
