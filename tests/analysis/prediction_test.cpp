/*
 * Tests the prediction of lottery numbers at two levels. PredictionCore feeds hand-filled tables
 * and options to the report writer and reads the lines back from a recording sink, so votes and
 * texts are checked without a screen. PredictionScreen runs the same work inside a whole program
 * session and looks at the report file, the display, the paging keys and the printer. In both,
 * methods name numbers from drawings before the target, the numbers named collect votes, and the
 * combined pick is taken from those votes. The invented history lets every expected number be
 * worked out by hand.
 */
#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <map>

#include "analysis/prediction_window.h"
#include "screen/keys.h"
#include "support/recorded_report.h"
#include "support/session.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

constexpr int kDrawings = 20;
// The slot after the last drawing. As a target it stands for the drawing still to come; a smaller
// target is a back test, whose drawn numbers are already in the store.
constexpr int kNext = kDrawings + 1;

// Twenty drawings of a 6/49 lotto: drawing d holds the six numbers after 6d (mod 49), so two
// drawings next to each other share no number.
DrawingStore Lotto() {
  DrawingStore s;
  s.resultsFileName = "LOTTO.TXT";
  s.picksPerDrawing = 6;
  s.largestNumber = 49;
  s.drawingCount = kDrawings;
  for (int d = 1; d <= kDrawings; ++d) {
    s.dates[static_cast<size_t>(d)] = "1/" + std::to_string(d) + "/93";
    // The result stays in 1..49 and can wrap in the middle of a drawing: drawing 16 starts at 96
    // mod 49 + 1 = 48 and holds 48 49 1 2 3 4, drawing 17 goes on with 5 to 10. The numbers
    // expected in the tests rest on this formula.
    for (int p = 1; p <= 6; ++p) s.numbers[p][d] = static_cast<uint8_t>((6 * d + p - 1) % 49 + 1);
  }
  s.dates[kNext] = "NextTime";
  return s;
}

// Holds the parts a prediction reads and writes. The defaults ask for six numbers for the coming
// drawing with no rated methods, so a test sets only what it needs.
class PredictionCore : public ::testing::Test {
 protected:
  PredictionCore() : store(Lotto()) {
    options.amountOfNumbers = 6;
    options.predictTarget = kNext;
    options.bestMethodCount = 0;
  }
  // The sink goes on collecting, so a test that predicts twice has to reset it in between;
  // otherwise the second result would begin with the lines of the first.
  Lines Predict() {
    lines = WritePrediction(store, options, tables, list, generator, sink);
    return sink.file;
  }
  // Gives the writer alone, for calling PredictWithMethod and CombineVotes one at a time. It
  // counts in the fixture's own voteCounts, so tests can set votes beforehand and read them
  // afterwards. Nothing on this path clears them, which is why the tests do.
  PredictionReport Report() {
    return PredictionReport(store, options, tables.voteCounts, list, generator, sink);
  }

  DrawingStore store;
  AnalysisOptions options;
  AnalysisTables tables;
  PredictionList list;
  QuickPickGenerator generator;
  test::RecordedReport sink;
  int32_t lines = 0;
};

TEST_F(PredictionCore, WithoutMethodsTheReportKeepsItsFrame) {
  // The order is title, blank, method lines (none here), blank, heading, pick, blank. The pick is
  // an empty line because nothing was voted for.
  EXPECT_EQ(Predict(), (Lines{"Best Numbers for after 1/20/93", "", "", "By all above methods: ", "", ""}));
  EXPECT_EQ(lines, kLinesWithoutMethods);
  // A back test keeps its seventh line, the numbers drawn.
  sink = {};
  options.predictTarget = 5;
  EXPECT_EQ(Predict(), (Lines{"Best Numbers for 1/5/93", "", "", "By all above methods: ", "", "",
                              "Numbers hit on 1/5/93: 31 32 33 34 35 36"}));
  EXPECT_EQ(lines, 7);
}

TEST_F(PredictionCore, BackTestOnTheFirstDrawing) {
  // No method can look before drawing 1; a refused slot (depth 0) still writes its line.
  options.predictTarget = 1;
  // D5 would need drawing 1 - 5 = -4, so it leaves no line at all.
  options.chosenMethods[1] = {'D', 5};
  options.chosenMethods[2] = {' ', 0};
  tables.ratingTable[1] = {'A', 2, 50};
  options.bestMethodCount = 1;
  EXPECT_EQ(Predict(), (Lines{"Best Numbers for 1/1/93", "", "By method  0:  ", "",
                              "By all above methods: ", "", "", "Numbers hit on 1/1/93: 7 8 9 10 11 12"}));
}

// Method D with depth n starts at drawing target - n: for target 21, D5 reads drawing 16 and D12
// reads drawing 9. When one drawing does not fill the amount, the one before it follows, so twelve
// numbers of D5 go on with 42 to 47 from drawing 15. The name is padded to 15 characters and each
// number takes four, which keeps short and long depths in line.
TEST_F(PredictionCore, MethodLinesPutTheFirstNumberInColumnSixteen) {
  struct Case {
    MethodNumber method;
    int amount;
    // Empty when the method writes no line, which differs from a line that has a name but no
    // numbers.
    Lines file;
  };
  const Case cases[] = {
      {{'D', 5}, 6, {"By method D5:    48  49   1   2   3   4"}},
      {{'D', 12}, 6, {"By method D12:    6   7   8   9  10  11"}},
      // Twelve numbers: nine on the line, three on a continuation of 15 spaces.
      {{'D', 5}, 12, {"By method D5:    48  49   1   2   3   4  42  43  44", "                 45  46  47"}},
      {{'D', 20}, 6, {"By method D20:    7   8   9  10  11  12"}},  // the first drawing
      {{'D', 21}, 6, {}},                                           // before the first drawing
      {{'K', 12}, 6, {"By method K12: "}},                          // no family: no numbers
      {{' ', 0}, 6, {"By method  0:  "}},                           // a refused code
      {{'B', 2}, 6, {"By method B2:  "}},                           // predicts nothing
      {{0, 0}, 6, {}},                                              // a slot never filled
  };
  for (const auto& c : cases) {
    sink = {};
    tables.voteCounts.fill(0);
    options.amountOfNumbers = static_cast<uint8_t>(c.amount);
    PredictionReport report = Report();
    report.PredictWithMethod(c.method.family, c.method.depth);
    EXPECT_EQ(sink.file, c.file) << c.method.family << int{c.method.depth};
    EXPECT_EQ(sink.window, c.file) << c.method.family << int{c.method.depth};
    EXPECT_EQ(report.lines(), static_cast<int32_t>(c.file.size()));
  }
}

TEST_F(PredictionCore, MethodsVoteForTheNumbersOfTheirBets) {
  options.chosenMethods[1] = {'D', 5};  // drawing 16: 48 49 1 2 3 4
  options.chosenMethods[4] = {'D', 5};
  options.chosenMethods[9] = {'D', 4};  // drawing 17: 5 6 7 8 9 10
  PredictionReport report = Report();
  // Slot 0 and the gaps between the filled slots are visited too. They write no line, so the three
  // method lines take positions 0 to 2, the blank and the heading 3 and 4, and the pick position
  // 5.
  for (const MethodNumber& m : options.chosenMethods) report.PredictWithMethod(m.family, m.depth);
  std::map<int, int> votes;
  // Collecting every number with a vote, not just the expected ones, makes the comparison fail on
  // a stray vote as well.
  for (int n = 1; n <= 99; ++n)
    if (tables.voteCounts[n] > 0) votes[n] = tables.voteCounts[n];
  EXPECT_EQ(votes, (std::map<int, int>{{1, 2},
                                       {2, 2},
                                       {3, 2},
                                       {4, 2},
                                       {48, 2},
                                       {49, 2},
                                       {5, 1},
                                       {6, 1},
                                       {7, 1},
                                       {8, 1},
                                       {9, 1},
                                       {10, 1}}));
  report.CombineVotes();
  // Only numbers named by more than one method make the pick.
  EXPECT_EQ(sink.file.at(5), "1 2 3 4 48 49 ");
}

TEST_F(PredictionCore, RepeatedNumbersAndNumbersAbove99) {
  // A digit game keeps a number the method names twice, and votes for it twice.
  store.repeatsInDrawings = true;
  store.picksPerDrawing = 3;
  store.largestNumber = 9;
  store.numbers[1][16] = 7;
  store.numbers[2][16] = 7;
  store.numbers[3][16] = 2;
  options.amountOfNumbers = 3;
  PredictionReport digits = Report();
  digits.PredictWithMethod('D', 5);
  EXPECT_EQ(sink.file, (Lines{"By method D5:     7   7   2"}));
  EXPECT_EQ(tables.voteCounts[7], 2);

  // A lotto drops the earlier copy; a stored number above 99 is written but gets no vote.
  store = Lotto();
  // The fresh store also undoes the settings of the digit game. Drawing 16 becomes 4 150 1 2 3 4;
  // the first 4 goes and the gap is not refilled from drawing 15, so five numbers are written.
  // Only 1, 2, 3 and 4 get a vote, hence the total of four.
  store.numbers[1][16] = 4;
  store.numbers[2][16] = 150;
  options.amountOfNumbers = 6;
  tables.voteCounts.fill(0);
  sink = {};
  PredictionReport lotto = Report();
  lotto.PredictWithMethod('D', 5);
  EXPECT_EQ(sink.file, (Lines{"By method D5:   150   1   2   3   4"}));
  EXPECT_EQ(tables.voteCounts[4], 1);
  int total = 0;
  for (uint16_t v : tables.voteCounts) total += v;
  EXPECT_EQ(total, 4);
}

// CombineVotes goes down from the highest vote count and adds all numbers with equal votes at
// once, until the pick has at least as many numbers as a drawing, here six. Two fives are too few,
// so all five fours join and make seven; six threes are enough, so the number with two votes stays
// out. Counts above 20 form one group, which is why 10, 50 and 99 come in order of number and not
// of votes.
TEST_F(PredictionCore, CombinedPickTakesWholeGroups) {
  struct Case {
    std::string what;
    std::map<int, int> votes;
    // The amount is what each method is asked for. The wheeling hint needs an amount above six and
    // a pick of more than six: the first case has 12 and 7, the third fails on its amount of 6,
    // the fourth on its pick of 6.
    int amount, target;
    // The window puts two blanks after each number and ends with the pick. The file puts one blank
    // and goes on with an empty line and, where due, the hint or the drawn numbers.
    Lines window, file;  // from the line after "By all above methods: "
  };
  const Case cases[] = {
      {"the group of fours whole",
       {{3, 5}, {17, 5}, {8, 4}, {9, 4}, {22, 4}, {40, 4}, {41, 4}},
       12,
       kNext,
       {"3  17  8  9  22  40  41  "},
       {"3 17 8 9 22 40 41 ", "", "Use Wheeling System to create tickets"}},
      {"single votes never count",
       {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
       12,
       kNext,
       {""},
       {"", ""}},
      {"more than 20 votes: one group, in rising order",
       {{50, 30}, {10, 21}, {99, 25}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 2}},
       6,
       kNext,
       {"10  50  99  2  3  4  5  "},
       {"10 50 99 2 3 4 5 ", ""}},  // no hint: the methods give no more numbers than a drawing has
      {"exactly a drawing's picks: no hint",
       {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 2}},
       12,
       kNext,
       {"1  2  3  4  5  6  "},
       {"1 2 3 4 5 6 ", ""}},
      {"a back test gives the drawn numbers, never the hint",
       {{3, 5}, {17, 5}, {8, 4}, {9, 4}, {22, 4}, {40, 4}, {41, 4}},
       12,
       5,
       {"3  17  8  9  22  40  41  "},
       {"3 17 8 9 22 40 41 ", "", "Numbers hit on 1/5/93: 31 32 33 34 35 36"}},
  };
  for (const auto& c : cases) {
    sink = {};
    tables.voteCounts.fill(0);
    for (const auto& [n, v] : c.votes) tables.voteCounts[n] = static_cast<uint16_t>(v);
    options.amountOfNumbers = static_cast<uint8_t>(c.amount);
    options.predictTarget = static_cast<int16_t>(c.target);
    PredictionReport report = Report();
    report.CombineVotes();
    Lines file = {"", "By all above methods: "};
    file.insert(file.end(), c.file.begin(), c.file.end());
    Lines window = {"", "By all above methods: "};
    window.insert(window.end(), c.window.begin(), c.window.end());
    EXPECT_EQ(sink.file, file) << c.what;
    EXPECT_EQ(sink.window, window) << c.what;
    EXPECT_EQ(report.lines(), static_cast<int32_t>(file.size())) << c.what;
    // Listed numbers are zeroed; the others keep their votes.
    for (const auto& [n, v] : c.votes) {
      // The blanks around the number make the search match whole numbers only; a bare 1 would also
      // be found in 17 or 41.
      const std::string shown = " " + c.window[0], number = std::to_string(n);
      const bool listed = shown.find(" " + number + "  ") != std::string::npos;
      EXPECT_EQ(tables.voteCounts[n], listed ? 0 : v) << c.what << ": " << n;
    }
  }
}

// D4 names 5 to 10 and D12 names 6 to 11, so 6 to 10 have two votes each. That is one number short
// of a drawing, yet the single votes are not used to fill it. Had the 9 votes for 30 survived, 30
// would lead the pick.
TEST_F(PredictionCore, BestRatedMethodsFirstThenTheChosenOnes) {
  tables.ratingTable[1] = {'D', 4, 300};
  tables.ratingTable[2] = {'D', 12, 200};
  tables.ratingCount = 2;
  options.bestMethodCount = 99;  // more than were rated: the empty entries write nothing
  options.chosenMethods[3] = {'D', 5};
  options.chosenMethods[5] = {'J', 99};  // reaches before the first drawing
  tables.voteCounts[30] = 9;             // votes of an earlier prediction are cleared
  EXPECT_EQ(Predict(),
            (Lines{"Best Numbers for after 1/20/93", "", "By method D4:     5   6   7   8   9  10",
                   "By method D12:    6   7   8   9  10  11", "By method D5:    48  49   1   2   3   4", "",
                   "By all above methods: ", "6 7 8 9 10 ", ""}));  // named by D4 and D12
  EXPECT_EQ(lines, 9);
}

// Runs on the same history with the report read back from predict.lot. Tests that want
// RunPrediction to use just their own methods set analysisValid first, because otherwise an
// analysis runs before the prediction.
class PredictionScreen : public test::Session {
 protected:
  PredictionScreen() {
    prog.store = Lotto();
    prog.ui.mainMenuSelection = 2;
    prog.options.amountOfNumbers = 6;
    prog.options.predictTarget = kNext;
    prog.options.bestMethodCount = 0;
  }
  std::string Report() const { return dir.ReadFile("predict.lot"); }
};

TEST_F(PredictionScreen, ComputedReportIsWrittenAndEchoed) {
  prog.analysis.analysisValid = true;
  prog.options.chosenMethods[1] = {'D', 5};
  // The same method twice gives its six numbers two votes each; chosen once, it would leave the
  // pick empty.
  prog.options.chosenMethods[2] = {'D', 5};
  RunPrediction(prog);
  EXPECT_EQ(Report(),
            "Best Numbers for after 1/20/93\r\n\r\n"
            "By method D5:    48  49   1   2   3   4\r\n"
            "By method D5:    48  49   1   2   3   4\r\n\r\n"
            "By all above methods: \r\n"
            "1 2 3 4 48 49 \r\n\r\n");
  EXPECT_EQ(prog.analysis.predictionLineCount, 8);
  EXPECT_TRUE(prog.analysis.predictionValid);
  EXPECT_FALSE(dir.Exists("analysis.lot"));  // the analysis was valid: not run again
  EXPECT_EQ(Text(6, 22, 51), "Best Numbers for after 1/20/93");
  EXPECT_EQ(Text(12, 22, 45), "1  2  3  4  48  49      ");
  EXPECT_INK(6, 22, 75, Colour::White, Colour::Black);  // DarkGray as a background
}

// The notice replaces the whole frame in the file, while the line count is still that of the
// frame. A back test has drawn numbers to show, so its report is kept; drawing 3 starts at 18 + 1
// = 19.
TEST_F(PredictionScreen, NoMethodsForTheNextDrawingLeavesTheNotice) {
  prog.analysis.analysisValid = true;
  RunPrediction(prog);
  EXPECT_EQ(Report(), "\r\n           No Methods were Chosen!\r\n");
  EXPECT_EQ(prog.analysis.predictionLineCount, kLinesWithoutMethods);
  // A back test keeps its seven lines.
  prog.options.predictTarget = 3;
  RunPrediction(prog);
  EXPECT_EQ(Report(),
            "Best Numbers for 1/3/93\r\n\r\n\r\nBy all above methods: \r\n\r\n\r\n"
            "Numbers hit on 1/3/93: 19 20 21 22 23 24\r\n");
  EXPECT_EQ(prog.analysis.predictionLineCount, 7);
}

TEST_F(PredictionScreen, WithoutAValidAnalysisTheAnalysisRunsFirst) {
  prog.options.bestMethodCount = 3;
  RunPrediction(prog);
  EXPECT_TRUE(prog.analysis.analysisValid);
  EXPECT_TRUE(dir.Exists("analysis.lot"));
  ASSERT_GE(prog.tables.ratingCount, 3);
  // The three best-rated methods, in rating order.
  const std::string report = Report();
  size_t at = 0;
  for (int i = 1; i <= 3; ++i) {
    const MethodRating& r = prog.tables.ratingTable[i];
    std::string line = "By method ";
    line += r.family;
    line += std::to_string(r.depth) + ": ";
    // Each search starts where the last line was found, so lines out of rating order fail. The
    // colon in the text keeps a depth of 1 from matching 12.
    at = report.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << report;
  }
}

TEST_F(PredictionScreen, WindowExplainsThenComputesAndShowsThePage) {
  ShowPredictionWindow(prog);
  EXPECT_EQ(BottomLine(), "Press ENTER to analyze different methods against past lotteries");
  EXPECT_SCREEN(9, {"                      After you Analyze Methods, this window will display",
                    "                      predictions for the next lottery drawing using",
                    "                      Chosen Methods."});
  EXPECT_EQ(Text(21, 34, 63), "Press ENTER to Analyze Methods");
  EXPECT_INK(21, 34, 63, Colour::Green, Colour::Black);
  EXPECT_FALSE(dir.Exists("predict.lot"));

  // After an analysis, merely showing the window computes the prediction.
  prog.analysis.analysisValid = true;
  prog.options.chosenMethods[1] = {'D', 4};
  ShowPredictionWindow(prog);
  EXPECT_TRUE(prog.analysis.predictionValid);
  EXPECT_EQ(BottomLine(), "Press ENTER to review predicted numbers");
  EXPECT_EQ(Text(8, 22, 60), "By method D4:     5   6   7   8   9  10");
  EXPECT_INK(8, 22, 75, Colour::LightGray, Colour::Black);
  // Shown again while valid, it is not computed again.
  dir.WriteFile("predict.lot", "kept\r\n");
  prog.ui.report(ReportId::Prediction).MarkForReload();
  ShowPredictionWindow(prog);
  EXPECT_EQ(Text(6, 22, 26), "kept ");
}

TEST_F(PredictionScreen, PagesBySixteenLinesAndPrints) {
  prog.analysis.analysisValid = true;
  prog.options.amountOfNumbers = 30;  // each method line wraps into four lines
  for (int i = 1; i <= 10; ++i) prog.options.chosenMethods[i] = {'D', static_cast<uint8_t>(i + 4)};
  RunPrediction(prog);
  ASSERT_GT(prog.analysis.predictionLineCount, 40);
  RunThrough("PgDn Esc", [&] { PagePredictions(prog); });
  EXPECT_EQ(prog.analysis.firstShownPredictionLine, 17);
  EXPECT_FALSE(prog.analysis.predictionPaging);
  RunThrough("End Esc", [&] { PagePredictions(prog); });
  EXPECT_EQ(prog.analysis.firstShownPredictionLine, prog.analysis.predictionLineCount - 16);

  // The keys run out while the display still waits for one, so the flag and the screen are seen as
  // they are during paging.
  RunUntilOut("Home PgDn", [&] { PagePredictions(prog); });
  EXPECT_TRUE(prog.analysis.predictionPaging);
  EXPECT_EQ(BottomLine(), "Press ESC to return to the ANALYSIS MENU");
  EXPECT_EQ(Row(24).substr(0, 15), "CTRL+P to Print");
  // Line 17 at the top of the window, line 33 at its bottom.
  std::vector<std::string> lines;
  const std::string report = Report();
  for (size_t from = 0, to; (to = report.find("\r\n", from)) != std::string::npos; from = to + 2)
    lines.push_back(report.substr(from, to - from));
  // Both lines compared are method lines, whose text is the same in file and window; the pick
  // would differ in its blanks.
  EXPECT_EQ(test::Trimmed(Text(6, 22, 75)), test::Trimmed(lines.at(16)));
  EXPECT_EQ(test::Trimmed(Text(22, 22, 75)), test::Trimmed(lines.at(32)));

  RunThrough("Ctrl+P Tab", [&] { PagePredictions(prog); });
  EXPECT_EQ(platform.printed(),
            "Quorvantixel version 2.5s\r\n\r\nPREDICTIONS for file LOTTO.TXT\r\n\r\n" + report + "\r\n\r\n");
}

}  // namespace
}  // namespace qv
