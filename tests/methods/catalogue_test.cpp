/*
 * Checks the table of method families in three ways: the texts made from it, its own letters and
 * depth ranges, and what the methods really do. The text tests compare exact strings, so a changed
 * word or space fails them. The size test sums depth ranges over the table, and the last test runs
 * each family at each visited depth, so a range edited in the table alone, or a method changed
 * alone, shows up there.
 */
#include "methods/catalogue.h"

#include <gtest/gtest.h>

#include "method_test_support.h"

namespace qv {
namespace {

TEST(Catalogue, MethodTextIsLetterAndDecimalDepth) {
  EXPECT_EQ(MethodText({'A', 12}), "A12");
  EXPECT_EQ(MethodText({'J', 2}), "J2");
  EXPECT_EQ(MethodText({'H', 99}), "H99");
  EXPECT_EQ(MethodText({'D', 0}), "D0");
}

// The family range and its letters for the command line come from the catalogue's entries.
TEST(Catalogue, FamiliesAreTheEntriesFromFirstToLast) {
  EXPECT_EQ(kFirstFamily, 'A');
  EXPECT_EQ(kLastFamily, 'J');
  EXPECT_EQ(kFamilyLetters, "A B C D E F G H I J");
  // '@' and 'K' are the characters just before 'A' and just after 'J', so both ends of the range
  // check are tried.
  EXPECT_EQ(FindFamily('@'), nullptr);
  EXPECT_EQ(FindFamily('K'), nullptr);
  EXPECT_EQ(FindFamily('C'), &kCatalogue[2]);
  // Family A changes its method between depths 30 and 31, so its name depends on the depth as well
  // as the letter.
  EXPECT_EQ(FamilyName('A', 30), "Averages");
  EXPECT_EQ(FamilyName('A', 31), "Long not shown");
  EXPECT_EQ(FamilyName('I', 5), "Geometric averages");
  EXPECT_EQ(FamilyName('K', 5), "");
}

TEST(Catalogue, DescriptionTexts) {
  // With 150 drawings, target 151 is the one after the last and reads "NextTime"; target 120 shows
  // its stored date.
  DrawingStore store = testing::MakeStore(6, 49, 150);
  store.dates[120] = "3/24/93";
  struct Case {
    char family;
    int depth, target;
    std::string_view expected;
  };
  const Case cases[] = {
      {'A', 12, 120, "Checking method A12 (aver. of each position from past 12 drwgs bef. 3/24/93)"},
      {'A', 30, 120, "Checking method A30 (aver. of each position from past 30 drwgs bef. 3/24/93)"},
      {'A', 31, 120, "Checking method A31 (long not shown numbers in last 31 drwgs bef. 3/24/93)"},
      {'B', 3, 151, "Checking method B3 (least frequent numbers in last 3 drwgs bef. NextTime)"},
      {'C', 40, 120, "Checking method C40 (least frequent numbers in last 40 drwgs bef. 3/24/93)"},
      {'D', 2, 120, "Checking method D2 (repeated bet from 2 drwgs bef. 3/24/93)"},
      {'E', 9, 120, "Checking method E9 (experimental on past 9 drwgs bef. 3/24/93)"},
      {'F', 99, 120, "Checking method F99 (experimental on past 99 drwgs bef. 3/24/93)"},
      {'G', 5, 120, "Checking method G5 (most frequent numbers in last 5 drwgs bef. 3/24/93)"},
      {'H', 7, 120, "Checking method H7 (unknown system with past 7 drwgs bef. 3/24/93)"},
      {'I', 25, 120, "Checking method I25 (geom. aver. of each pos. from past 25 drwgs bef. 3/24/93)"},
      {'J', 5, 120, "Checking method J5 (quick-pick, independendent on past drawings)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeMethod(store, c.family, c.depth, c.target), c.expected);
}

TEST(Catalogue, SizeOfTheAnalysis) {
  int visited = 0, predicting = 0;
  for (const FamilyEntry& family : kCatalogue) {
    visited += family.lastVisitedDepth - kFirstAnalysedDepth + 1;
    predicting += family.lastPredictingDepth - family.firstPredictingDepth + 1;
  }
  EXPECT_EQ(visited, 845);
  // Four fewer than visited: A predicts nothing at depth 38, nor do B, C and G at depth 2.
  EXPECT_EQ(predicting, 841);
  EXPECT_EQ(FindFamily('A'), &kCatalogue[0]);
  EXPECT_EQ(FindFamily('J'), &kCatalogue[9]);
  EXPECT_EQ(FindFamily('K'), nullptr);
  EXPECT_EQ(FindFamily('@'), nullptr);
}

// The catalogue's depths agree with what RunMethod does: inside the predicting depths a method
// fills its list, outside it predicts nothing, and lastDepth comes exactly where the analysis
// leaves families A and I.
TEST(Catalogue, DepthsAgreeWithTheMethods) {
  const DrawingStore store = testing::LottoStore(6, 49, 200, 7);
  for (const FamilyEntry& family : kCatalogue) {
    for (int depth = kFirstAnalysedDepth; depth <= family.lastVisitedDepth; ++depth) {
      // Target 200 leaves room for the deepest window: depth 99 reads drawings 101..199.
      const auto result = testing::Run(store, 6, family.letter, depth, 200);
      const bool predicts = depth >= family.firstPredictingDepth && depth <= family.lastPredictingDepth;
      EXPECT_EQ(!result.slots.empty(), predicts) << family.letter << depth;
      // A family visited up to kLastAnalysedDepth ends with the loop and reports no last depth,
      // hence the first condition.
      const bool leaves = family.lastVisitedDepth < kLastAnalysedDepth && depth == family.lastVisitedDepth;
      EXPECT_EQ(result.lastDepth, leaves) << family.letter << depth;
    }
  }
}

}  // namespace
}  // namespace qv
