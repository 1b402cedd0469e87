#include "analysis/analysis_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_window.h"
#include "methods/methods.h"
#include "platform/io_error.h"
#include "platform/streamed_report.h"
#include "screen/echoed_report.h"
#include "screen/keys.h"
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
  std::vector<std::string> checked;    // every method call's progress text and target, in order
  std::vector<std::string> lineCheck;  // for every line, the progress text in force when it is written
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
        r.checked.push_back(DescribeMethod(store, family, depth, t) + " @" + std::to_string(t));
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
        r.lineCheck.resize(r.lines.size(), r.checked.back());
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
// repeats, numbers up to 255 and beyond the largest, few drawings, targets below 4, any
// minimum and starting family; and beyond it, K up to 40 and long dates.
TEST(ComputeAnalysis, AgreesWithTheStepByStepRunOnRandomStores) {
  std::mt19937 rng(20261223);
  size_t lines = 0, fullDrawings = 0;
  for (int round = 0; round < 60; ++round) {
    // Some rounds with K above the 30 slots shown, up to the list's 40 (as a stored option may
    // give), and picks enough for the methods to fill slots beyond 30.
    const bool beyond30 = round % 7 == 3;
    const int picks = static_cast<int>(beyond30 ? 7 + rng() % 4 : rng() % 11);
    const int count = 1 + static_cast<int>(rng() % (round < 10 ? 200 : 40));
    const bool digits = rng() % 4 == 0;
    const int largest = digits ? 10 : (rng() % 5 == 0 ? 255 : 10 + static_cast<int>(rng() % 60));
    std::vector<std::vector<int>> drawings(static_cast<size_t>(count), std::vector<int>(10));
    for (auto& d : drawings)
      for (int& n : d) n = 1 + static_cast<int>(rng() % static_cast<unsigned>(largest));
    // Bytes beyond the largest number on every fourth drawing of some rounds, as a file may
    // give: the methods then predict values outside the game, negative ones too.
    if (round % 5 == 1)
      for (size_t d = 0; d < drawings.size(); d += 4)
        for (int& n : drawings[d]) n = 255 - n;
    DrawingStore store = Store(picks, largest, drawings);
    store.repeatsInDrawings = digits;
    // Dates longer than a results file gives, on every third drawing of some rounds.
    if (round % 9 == 4)
      for (int d = 1; d <= count; d += 3) store.dates[static_cast<size_t>(d)] = std::string(20 + d % 60, 'x');
    AnalysisOptions o;
    o.predictTarget = static_cast<int16_t>(1 + rng() % static_cast<unsigned>(count + 1));
    o.amountOfNumbers = static_cast<uint8_t>(std::min({30, std::max(1, 5 * picks), largest}));
    if (rng() % 2) o.amountOfNumbers = static_cast<uint8_t>(std::max(picks, 1));
    if (beyond30) o.amountOfNumbers = static_cast<uint8_t>(31 + round % 10);
    o.minimumHits = static_cast<uint8_t>(rng() % 4);
    o.showNumbersWhileAnalysing = rng() % 2 == 0 || beyond30;
    o.startingMethod = static_cast<char>('A' + rng() % 11);

    const Reference want = RunReference(store, o);
    for (const bool portable : {false, true}) {
      const std::string label = "round " + std::to_string(round) + (portable ? " portable count" : "");
      AnalysisTables tables;
      PredictionList list;
      QuickPickGenerator g;
      test::RecordedReport sink;
      // The methods the run tells it checks, each with the count of report lines before it.
      std::vector<std::string> told;
      std::vector<bool> toldAfterOthers;
      std::vector<size_t> toldAtLine;
      AnalysisHooks hooks;
      hooks.portableBitCount = portable;
      hooks.checking = [&](char f, int d, int t, bool afterOthers) {
        told.push_back(DescribeMethod(store, f, d, t) + " @" + std::to_string(t));
        toldAfterOthers.push_back(afterOthers);
        toldAtLine.push_back(sink.file.size());
      };
      const AnalysisOutcome outcome = ComputeAnalysis(store, o, tables, list, g, sink, hooks);
      EXPECT_FALSE(outcome.interrupted) << label;
      EXPECT_EQ(sink.file, want.lines) << label;
      EXPECT_EQ(sink.window, want.lines) << label;
      EXPECT_EQ(outcome.reportLines, static_cast<int>(want.lines.size())) << label;
      ExpectSameTables(tables, want.tables, label);
      // Every method told is the step-by-step run's next check, after others exactly when some
      // were not told; the last one checked is told at the end.
      size_t next = 0;
      for (size_t k = 0; k < told.size(); ++k) {
        size_t at = next;
        while (at < want.checked.size() && want.checked[at] != told[k]) ++at;
        ASSERT_LT(at, want.checked.size()) << label << ": " << told[k];
        EXPECT_EQ(toldAfterOthers[k], at > next) << label << ": " << told[k];
        next = at + 1;
      }
      EXPECT_EQ(next, want.checked.size()) << label;
      // Every line is written after the method that found it was told.
      for (size_t line = 0, k = 0; line < want.lines.size(); ++line) {
        while (k + 1 < told.size() && toldAtLine[k + 1] <= line) ++k;
        ASSERT_FALSE(told.empty()) << label;
        EXPECT_EQ(told[k], want.lineCheck[line]) << label << " line " << line;
      }
      if (!portable)
        for (int d = 1; d <= 200; ++d) fullDrawings += (*tables.hitsByDrawing)[d][101].family != 0;
    }
    lines += want.lines.size();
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

namespace qv {
namespace {

// The report streamed to its file through the fixed buffer is the whole text a run gives, byte
// for byte: on the largest report (a six-number game, 30 numbers shown for every hit of one
// number) and on runs a key interrupted.
TEST(ComputeAnalysis, TheStreamedReportIsTheWholeText) {
  std::mt19937 rng(649);
  std::vector<std::vector<int>> drawings(200, std::vector<int>(6));
  for (auto& d : drawings) {
    std::vector<int> all(49);
    std::iota(all.begin(), all.end(), 1);
    std::shuffle(all.begin(), all.end(), rng);
    std::copy(all.begin(), all.begin() + 6, d.begin());
  }
  const DrawingStore store = Store(6, 49, drawings);
  AnalysisOptions o;
  o.predictTarget = 201;
  o.amountOfNumbers = 30;
  o.minimumHits = 1;
  o.showNumbersWhileAnalysing = true;
  test::TempDir dir;
  const Files files(dir.path());
  for (const int polls : {-1, 0, 7, 60, 150, 700}) {
    const std::string label =
        polls < 0 ? "the whole run" : "a key after " + std::to_string(polls) + " depths";
    AnalysisHooks hooks;
    int asked = 0;
    hooks.keyWaiting = [&] { return polls >= 0 && asked++ >= polls; };
    AnalysisTables tables;
    PredictionList list;
    QuickPickGenerator g;
    ReportText whole;
    const AnalysisOutcome wholeRun = ComputeAnalysis(store, o, tables, list, g, whole, hooks);
    asked = 0;
    StreamedReport streamed(files, "analysis.lot");
    const AnalysisOutcome streamedRun = ComputeAnalysis(store, o, tables, list, g, streamed, hooks);
    streamed.Commit();
    EXPECT_EQ(streamedRun.interrupted, polls >= 0) << label;
    EXPECT_EQ(streamedRun.reportLines, wholeRun.reportLines) << label;
    const std::string file = dir.ReadFile("analysis.lot");
    EXPECT_TRUE(file == whole.text())
        << label << ": " << file.size() << " and " << whole.text().size() << " bytes";
    if (polls < 0) {
      EXPECT_GT(file.size(), 20u * StreamedReport::kBufferBytes) << "many times the buffer";
    }
    if (polls == 60) {
      EXPECT_GT(file.size(), 2u * StreamedReport::kBufferBytes) << "more than both buffers";
    }
  }
}

// The run on the screen, on a file of five drawings where family D repeats earlier drawings.
class AnalysisRunSession : public test::Session {
 protected:
  AnalysisRunSession() {
    prog.store = Store(3, 9, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}});
    prog.options.predictTarget = 6;
    prog.options.amountOfNumbers = 3;
    prog.options.minimumHits = 3;
    prog.options.startingMethod = 'D';
  }
  std::vector<std::string> ReportLines() const {
    std::vector<std::string> lines;
    std::istringstream in(dir.ReadFile("analysis.lot"));
    for (std::string line; std::getline(in, line);) {
      EXPECT_FALSE(line.empty() || line.back() != '\r') << "a line without its CR LF";
      if (!line.empty()) line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(AnalysisRunSession, ReportsScoresAndRecordsTheHitsFromTheStartingFamily) {
  RunAnalysis(prog);
  const std::vector<std::string> lines = ReportLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"", " Method #D2", "   Hit 3 on 3/1/93", "   Hit 3 on 4/1/93",
                                      "   Hit 3 on 5/1/93", "", " Method #D4", "   Hit 3 on 5/1/93"}));
  EXPECT_TRUE(prog.analysis.analysisValid);
  EXPECT_EQ(prog.analysis.analysisLineCount, 1 + static_cast<int>(lines.size()));
  // 300 / (6 - 2/3) x 10 = 562.5, to the even 562; 100 / (6 - 4/3) x 10 = 214.3.
  bool d2 = false, d4 = false;
  for (int e = 1; e <= prog.tables.ratingCount; ++e) {
    const MethodRating& r = prog.tables.ratingTable[e];
    EXPECT_GE(r.family, 'D');  // families A to C are not tested
    if (r.family == 'D' && r.depth == 2) d2 = r.score == 562;
    if (r.family == 'D' && r.depth == 4) d4 = r.score == 214;
    if (e > 1) {
      EXPECT_GE(prog.tables.ratingTable[e - 1].score, r.score);
    }
  }
  EXPECT_TRUE(d2 && d4);
  EXPECT_EQ((*prog.tables.hitsByDrawing)[3][1], (HitRecord{'D', 2, 3}));
  EXPECT_EQ((*prog.tables.hitsByDrawing)[5][2], (HitRecord{'D', 4, 3}));
  // Row 24 shows the last method checked: family J at depth 4 (T - 2) for drawing 5.
  EXPECT_EQ(Row(24), "Checking method J4 (quick-pick, independendent on past drawings)");
  EXPECT_INK(24, 1, 80, Colour::LightGray, Colour::Black);  // DarkGray as a background is Black
  EXPECT_EQ(BottomLine(), "Analysis in progress - Press any key to Interrupt");
}

TEST_F(AnalysisRunSession, ATonePerHitAboveTheMinimumWhenTheSoundIsOn) {
  prog.options.minimumHits = 2;
  RunAnalysis(prog);
  int threes = 0, twos = 0;
  for (const std::string& line : ReportLines()) {
    threes += line.starts_with("   Hit 3");
    twos += line.starts_with("   Hit 2");
  }
  EXPECT_GT(twos, 0);
  EXPECT_EQ(TimesHeard({1200, 10}), threes);
  EXPECT_EQ(TimesHeard({800, 10}), 0);  // a hit of just the minimum is silent

  platform.ClearTones();
  prog.options.soundOnHit = false;
  RunAnalysis(prog);
  EXPECT_EQ(TimesHeard({1200, 10}), 0);
}

TEST_F(AnalysisRunSession, AKeyInterruptsAfterTheDepthInProgressAndIsConsumed) {
  Keys("wait:3 Up");  // waiting at the fourth poll: family E, depth 2
  RunAnalysis(prog);
  EXPECT_EQ(platform.PendingKeyBytes(), 0u);  // both bytes of the extended key
  EXPECT_TRUE(prog.analysis.analysisValid);
  for (int e = 1; e <= prog.tables.ratingCount; ++e) EXPECT_EQ(prog.tables.ratingTable[e].family, 'D');
  EXPECT_EQ(prog.tables.ratingCount, 2);
  EXPECT_EQ(prog.tables.ratingTable[1], (MethodRating{'D', 2, 562}));
  EXPECT_EQ(ReportLines().size(), 8u);
}

TEST_F(AnalysisRunSession, FewerThanTwoTargetsTestNothing) {
  prog.options.predictTarget = 3;
  prog.options.startingMethod = 'A';
  RunAnalysis(prog);
  EXPECT_EQ(dir.ReadFile("analysis.lot"), "");
  EXPECT_EQ(prog.tables.ratingCount, 0);
  EXPECT_EQ(prog.analysis.analysisLineCount, 1);
  EXPECT_TRUE(prog.analysis.analysisValid);
}

TEST_F(AnalysisRunSession, AReportThatCannotBeWrittenIsAnIoError) {
  std::filesystem::create_directory(dir.path() / "analysis.lot");
  EXPECT_THROW(RunAnalysis(prog), IoError);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Every cell with its colours, the window, the cursor and the colours in force.
std::string ScreenState(const TextScreen& s) {
  std::string state;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      state += static_cast<char>(s.cell(c, r).ch);
      state += static_cast<char>(s.cell(c, r).attr);
    }
  const Rect w = s.CurrentWindow();
  for (int v : {w.left, w.top, w.right, w.bottom, s.WhereX(), s.WhereY(), static_cast<int>(s.TextAttr())})
    state += std::to_string(v) + ",";
  return state;
}

// The screen is seen when the run asks for a waiting key.
class SnapshotPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  bool KeyPressed() override {
    snapshots.push_back(ScreenState(screen()));
    return HeadlessPlatform::KeyPressed();
  }
  std::vector<std::string> snapshots;
};

// The run draws lazily; what can be seen must be what drawing every line and every progress
// text at once gives: the hit window's lines echoed as they come, row 24 rewritten before
// every method call.
TEST(RunAnalysis, ShowsWhatDrawingEveryLineAtOnceShows) {
  std::mt19937 rng(99);
  for (int round = 0; round < 6; ++round) {
    const bool monochrome = round % 3 == 2;
    const int picks = 3 + round % 4;
    std::vector<std::vector<int>> drawings(static_cast<size_t>(30 + 20 * round), std::vector<int>(10));
    for (auto& d : drawings)
      for (int& n : d) n = 1 + static_cast<int>(rng() % 15);
    auto setUp = [&](Program& prog) {
      prog.store = Store(picks, 15, drawings);
      if (monochrome) {
        prog.ui.monochromeMode = true;
        prog.ui.hitColours = kMonochromeHitColours;
        prog.ui.palette.ApplyMonochromeRemap();
      }
      prog.options.predictTarget = static_cast<int16_t>(drawings.size() + 1);
      prog.options.amountOfNumbers = static_cast<uint8_t>(std::min(15, 3 * picks));
      prog.options.minimumHits = static_cast<uint8_t>(1 + round % 3);
      prog.options.showNumbersWhileAnalysing = round % 2 == 0;
      prog.options.soundOnHit = round == 1;
      prog.ui.screen().Write(std::string(400, '#'));  // what stood on the screen before
    };

    test::TempDir lazyDir, eagerDir;
    SnapshotPlatform lazyPlatform{Files(lazyDir.path()), monochrome};
    Program lazy(lazyPlatform);
    setUp(lazy);
    RunAnalysis(lazy);

    SnapshotPlatform eagerPlatform{Files(eagerDir.path()), monochrome};
    Program eager(eagerPlatform);
    setUp(eager);
    Ui& ui = eager.ui;
    ShowKeyHints(ui, keyhints::Blank);
    ShowPrompt(ui, prompt::AnalysisInProgress);
    ui.SetWorkWindow(kAnalysisWindow);
    ui.Bg(Colour::DarkGray);
    ui.Fg(Colour::White);
    ui.screen().ClrScr();
    EchoedReport sink(ui);
    AnalysisHooks hooks;
    hooks.keyWaiting = [&] { return eagerPlatform.KeyPressed(); };
    hooks.hitTone = [&](int hz) { Tone(eagerPlatform, static_cast<uint16_t>(hz), 10); };
    // Row 24 rewritten for every method checked: the methods the run checked without telling
    // (afterOthers) were each written there in turn and wiped by the next one.
    hooks.checking = [&](char f, int d, int t, bool afterOthers) {
      TextScreen& s = ui.screen();
      const int x = s.WhereX(), y = s.WhereY();
      for (int times = afterOthers ? 2 : 1; times > 0; --times) {
        s.Window(1, 24, 80, 24);
        s.ClrScr();
        ui.Fg(Colour::LightGray);
        s.Write(DescribeMethod(eager.store, f, d, t));
      }
      s.Window(ui.workWindow);
      s.GotoXY(x, y);
    };
    ComputeAnalysis(eager.store, eager.options, eager.tables, eager.prediction, eager.quickPick, sink, hooks);

    const std::string label = "round " + std::to_string(round);
    EXPECT_EQ(lazyDir.ReadFile("analysis.lot"), sink.text()) << label;
    ASSERT_EQ(lazyPlatform.snapshots.size(), eagerPlatform.snapshots.size() + 1) << label;  // + the key check
    for (size_t i = 0; i < eagerPlatform.snapshots.size(); ++i)
      ASSERT_TRUE(lazyPlatform.snapshots[i] == eagerPlatform.snapshots[i]) << label << " at poll " << i;
    EXPECT_TRUE(ScreenState(lazyPlatform.screen()) == ScreenState(eagerPlatform.screen())) << label;
    EXPECT_EQ(lazyPlatform.tones(), eagerPlatform.tones()) << label;
    EXPECT_GT(sink.text().size(), 2000u) << label;  // enough lines to scroll the window
  }
}

}  // namespace
}  // namespace qv
