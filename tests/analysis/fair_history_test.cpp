// Fair histories: the game model of a file, and drawings made by chance for it.

#include "analysis/fair_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "results/program_results_file.h"
#include "results/results_format.h"

namespace qv {
namespace {

// Takes a sample file through the reader and into a store, so that GameOf sees what those two
// steps make of real text. Binary mode keeps the line ends as they are in the file. A file that
// does not open gives an empty text, not an error at this point.
DrawingStore Sample(const std::string& name) {
  std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const ResultsReading r = ReadResultsText(text.str());
  DrawingStore s;
  AnalysisOptions options;
  PutReadingInStore(r, s, options);
  return s;
}

TEST(GameModel, ReadFromTheSamples) {
  struct Case {
    const char* file;
    int picks, range;
    bool repeats, sorted;
  } const cases[] = {
      {"lotto649.txt", 6, 49, false, true},
      {"full649.txt", 6, 49, false, true},
      {"daily3.ca", 3, 10, true, false},
      {"decco.txt", 4, 13, true, false},
  };
  // The file name goes with each expectation, since the loop runs on after a failure.
  for (const Case& c : cases) {
    const GameModel game = GameOf(Sample(c.file));
    EXPECT_EQ(game.picks, c.picks) << c.file;
    EXPECT_EQ(game.range, c.range) << c.file;
    EXPECT_EQ(game.repeats, c.repeats) << c.file;
    EXPECT_EQ(game.sorted, c.sorted) << c.file;
    EXPECT_FALSE(game.zero) << c.file;
  }
  // A range given by the caller takes the place of the one found in the file: 59 instead of 49.
  EXPECT_EQ(GameOf(Sample("lotto649.txt"), 59).range, 59);
}

TEST(GameModel, ADrawnZeroIsANumberOfTheGame) {
  DrawingStore s;
  s.drawingCount = 2;
  s.picksPerDrawing = 3;
  s.largestNumber = 9;  // a load leaves the 0, stored as 99, out of the largest number
  const int drawings[2][3] = {{1, 99, 9}, {99, 2, 2}};
  // The store is indexed by position first and drawing second, both from 1, while the table above
  // counts from 0.
  for (int d = 1; d <= 2; ++d)
    for (int p = 1; p <= 3; ++p) s.numbers[p][d] = static_cast<uint8_t>(drawings[d - 1][p - 1]);
  const GameModel game = GameOf(s);
  EXPECT_TRUE(game.zero);
  // The numbers 1 to 9 and the 0 make ten outcomes, although the largest number is 9.
  EXPECT_EQ(game.Outcomes(), 10);
  // The first drawing settles this however its 99 is read: neither 1, 99, 9 nor 1, 0, 9 ascends.
  EXPECT_FALSE(game.sorted);
}

TEST(TrialRandom, OneSequencePerSeedAndTrial) {
  TrialRandom a(7, 3), b(7, 3), otherTrial(7, 4), otherSeed(8, 3);
  bool trialDiffers = false, seedDiffers = false;
  for (int i = 0; i < 100; ++i) {
    // One value is taken from each generator per round, so all four stay at the same position of
    // their sequences.
    const uint64_t v = a.Next();
    EXPECT_EQ(v, b.Next());
    // One difference in the hundred rounds is enough, as two sequences may agree by chance at some
    // position. The |= still draws from the other generator once the flag is set, where || would
    // stop doing so.
    trialDiffers |= v != otherTrial.Next();
    seedDiffers |= v != otherSeed.Next();
  }
  EXPECT_TRUE(trialDiffers);
  EXPECT_TRUE(seedDiffers);
  // Every value of a small range comes about equally often (a coarse chi-square, 9 degrees).
  TrialRandom r(1, 0);
  // With 100000 draws, each of the ten values is expected 10000 times.
  std::vector<int> counts(10, 0);
  for (int i = 0; i < 100000; ++i) {
    const int v = r.Below(10);
    // These bounds have to stop the test, because v is the index into counts just below.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[static_cast<size_t>(v)];
  }
  double chi = 0;
  // A value counted 10100 times adds 100 * 100 / 10000 = 1 to the sum.
  for (int c : counts) chi += (c - 10000.0) * (c - 10000.0) / 10000.0;
  EXPECT_LT(chi, 30.0);  // far beyond the 0.1 % point (27.9) only for a biased generator
}

TEST(FairHistory, ALottoDrawsDistinctNumbersInOrder) {
  DrawingStore s;
  // The values stand for picks, range, zero, repeats and sorted, in that order.
  const GameModel game{6, 49, false, false, true};
  TrialRandom random(1993, 0);
  MakeFairHistory(game, 200, random, s);
  EXPECT_EQ(s.drawingCount, 200);
  EXPECT_EQ(s.picksPerDrawing, 6);
  EXPECT_FALSE(s.repeatsInDrawings);
  // The entry after the last drawing stands for the drawing to come and gets a text in place of a
  // date.
  EXPECT_EQ(s.dates[201], "NextTime");
  std::vector<int> counts(50, 0);
  int largest = 0;
  for (int d = 1; d <= 200; ++d) {
    for (int p = 1; p <= 6; ++p) {
      const int v = s.numbers[p][d];
      ASSERT_GE(v, 1);
      ASSERT_LE(v, 49);
      if (p > 1) {
        // Strictly less checks two rules at once: the numbers ascend and none occurs twice.
        EXPECT_LT(s.numbers[p - 1][d], v) << "drawing " << d;
      }
      ++counts[static_cast<size_t>(v)];
      largest = std::max(largest, v);
    }
  }
  // The store keeps the largest number really drawn, which may be below the 49 of the game.
  EXPECT_EQ(s.largestNumber, largest);
  // 1200 numbers: each about 24.5 times; none absurdly rare or common.
  for (int n = 1; n <= 49; ++n) {
    EXPECT_GT(counts[static_cast<size_t>(n)], 5) << n;
    EXPECT_LT(counts[static_cast<size_t>(n)], 50) << n;
  }
}

TEST(FairHistory, ADigitGameRepeatsNumbers) {
  DrawingStore s;
  const GameModel game{3, 10, false, true, false};
  TrialRandom random(5, 2);
  MakeFairHistory(game, 60, random, s);
  EXPECT_TRUE(s.repeatsInDrawings);
  // 60 drawings of 3 give 180 numbers, about 18 for each of the ten values, enough for all of them
  // to turn up.
  std::set<int> seen;
  bool outOfOrder = false;
  for (int d = 1; d <= 60; ++d)
    for (int p = 1; p <= 3; ++p) {
      const int v = s.numbers[p][d];
      ASSERT_GE(v, 1);
      ASSERT_LE(v, 10);
      seen.insert(v);
      // A single step down within a drawing shows that the numbers were not sorted.
      if (p > 1 && s.numbers[p - 1][d] > v) outOfOrder = true;
    }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_TRUE(outOfOrder);  // a digit game keeps the positions as drawn
}

TEST(FairHistory, AGameWithZeroStoresItAsTheProgramDoes) {
  DrawingStore s;
  const GameModel game{4, 9, true, true, false};
  TrialRandom random(3, 1);
  MakeFairHistory(game, 50, random, s);
  std::set<int> seen;
  for (int d = 1; d <= 50; ++d)
    for (int p = 1; p <= 4; ++p) seen.insert(s.numbers[p][d]);
  // The exact set shows that the 0 is stored as 99, that no plain 0 gets in, and that all ten
  // outcomes occur among the 200 numbers.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 99}));
  EXPECT_EQ(s.largestNumber, 9);  // as a load counts it, without the 0
}

}  // namespace
}  // namespace qv
