/*
 * Checks the ratings window from its single texts up to the paged and printed display. The first
 * tests call the text functions alone; the rest draw or page the window over tables filled by
 * hand, so no analysis is run. The paging tests feed keys to the display, then read the index of
 * the first shown entry from the program state and the rows left on the screen. That index
 * outlives a call, so one key script starts where the one before stopped.
 */
#include "analysis/ratings_window.h"

#include <gtest/gtest.h>

#include "analysis/analysis_session.h"
#include "analysis/ratings_report.h"
#include "core/text_value.h"

namespace qv {
namespace {

TEST(RatingTexts, PercentagesHaveADotBeforeTheLastDigit) {
  // Scores are whole tenths of a percent, and no zero is put before the dot: 7 gives ".7". A row
  // pads the figure to four characters, so 100.0, with five, pushes the percent sign one column
  // right.
  struct Case {
    int tenths;
    std::string_view text, row;
  };
  const Case cases[] = {
      {1000, "100.0", " Method #A12 rated 100.0%   "}, {523, "52.3", " Method #A12 rated 52.3%   "},
      {45, "4.5", " Method #A12 rated  4.5%   "},      {7, ".7", " Method #A12 rated   .7%   "},
      {0, ".0", " Method #A12 rated   .0%   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentText(c.tenths), c.text);
    EXPECT_EQ(RatingRow({'A', 12, static_cast<int16_t>(c.tenths)}), c.row);
  }
  // A single-digit depth is followed by one more blank, so the columns line up.
  EXPECT_EQ(RatingRow({'J', 5, 123}), " Method #J5  rated 12.3%   ");
  EXPECT_EQ(RatingRow({'H', 99, 123}), " Method #H99 rated 12.3%   ");
}

TEST(RatingTexts, AverageOfRandomPicksRoundsHalvesToEven) {
  // The sum is divided by one less than the last depth: 250 with depth 5 is 250 / 4 = 62.5, which
  // goes to the even 62, while 254 / 4 = 63.5 goes up to 64. Rounding halves up would turn the
  // first into 63.
  struct Case {
    uint32_t sum;
    uint8_t lastDepth;
    int average;
    std::string_view row;
  };
  const Case cases[] = {
      {250, 5, 62, "Average random (J) is  6.2%   "},  // 62.5
      {254, 5, 64, "Average random (J) is  6.4%   "},  // 63.5
      {255, 5, 64, "Average random (J) is  6.4%   "},  // 63.75
      {30, 2, 30, "Average random (J) is  3.0%   "},  {4000, 3, 2000, "Average random (J) is 200.0%   "},
  };
  AnalysisTables t;
  for (const Case& c : cases) {
    t.quickPickScoreSum = c.sum;
    t.quickPickLastDepth = c.lastDepth;
    EXPECT_EQ(AverageRandomScore(t), c.average) << c.sum << " / " << int{c.lastDepth} - 1;
    EXPECT_EQ(AverageRow(AverageRandomScore(t)), c.row);
  }
}

class Ratings : public test::AnalysisSession {
 protected:
  Ratings() {
    Drawings(60);
    // Without this mark the window shows its explanation instead of the ratings.
    prog.analysis.analysisValid = true;
  }
  // Ratings 1..n with falling scores, entry e as method A(e + 1); the random picks average 6.2.
  void FortyStyleRatings(int n) {
    // Entry 1 is A2 at 99.0 and entry 40 is A41 at 60.0, so the text of a row tells which entry it
    // shows.
    for (int e = 1; e <= n; ++e) AddRating('A', e + 1, 1000 - 10 * e);
    prog.tables.quickPickLastDepth = 5;
    prog.tables.quickPickScoreSum = 250;
  }
  std::vector<std::string> Window() const { return WindowRows(kRatingsWindow); }
  // The display as it waits for the key after the script.
  void Page(std::string_view keys) {
    RunUntilOut(keys, [this] { PageRatings(prog); });
  }
};

TEST_F(Ratings, ExplainsTheRatingsUntilAnAnalysisIsCurrent) {
  prog.analysis.analysisValid = false;
  ShowRatingsWindow(prog);
  const std::vector<std::string> rows = Window();
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 6),
            (std::vector<std::string>{" After you Analyze Methods, this",
                                      " window will display all effective", " methods and their ratings."}))
      << Dump();
  EXPECT_EQ(rows[15], "   Hit ENTER to Analyze Methods");
  // Window row 0 is screen row 6, so the texts in rows 3 and 15 are on screen rows 9 and 21.
  EXPECT_INK(9, 24, 58, Colour::Cyan, Colour::Black);
  EXPECT_INK(21, 26, 54, Colour::Green, Colour::Black);
  EXPECT_EQ(BottomLine(), "Press ENTER to analyze different methods against past lotteries");
}

TEST_F(Ratings, FirstPageHasTheAverageRowAndSixteenEntries) {
  FortyStyleRatings(40);
  ShowRatingsWindow(prog);
  const std::vector<std::string> rows = Window();
  EXPECT_EQ(rows[0], "Average random (J) is  6.2%") << Dump();
  EXPECT_EQ(rows[1], " Method #A2  rated 99.0%");
  EXPECT_EQ(rows[16], " Method #A17 rated 84.0%");
  EXPECT_INK(6, 24, 53, Colour::LightGray, Colour::Black);
  EXPECT_EQ(BottomLine(), "Press ENTER to review methods ratings");

  // Without a scored random pick there is no average row: the page holds 17 entries.
  prog.tables.quickPickLastDepth = 0;
  ShowRatingsWindow(prog);
  EXPECT_EQ(Window()[0], " Method #A2  rated 99.0%");
  EXPECT_EQ(Window()[16], " Method #A18 rated 83.0%");
}

TEST_F(Ratings, PagingFortyRatings) {
  FortyStyleRatings(40);
  struct Case {
    std::string_view keys;
    int first;
  };
  // The order matters, as each case starts from the entry the last one left. A full page is 17
  // entries, so the last page of 40 starts at 24, where Down has no effect. PgUp and PgDn move by
  // 16: 24 to 8 and back. From 16, PgUp would reach 0 and is held at 1.
  const Case cases[] = {
      {"End", 24}, {"Down", 24}, {"PgUp", 8}, {"PgDn", 24},     {"Home", 1},
      {"Up", 1},   {"PgDn", 17}, {"Up", 16},  {"PgUp PgUp", 1}, {"Down", 2},
  };
  for (const Case& c : cases) {
    Page(c.keys);
    EXPECT_EQ(prog.analysis.firstShownRating, c.first) << c.keys;
  }
  // From entry 2 on the page holds 17 entries; paging writes over the rows, average row included.
  EXPECT_EQ(Window()[0], " Method #A3  rated 98.0%") << Dump();
  EXPECT_EQ(Window()[16], " Method #A19 rated 82.0%");
  Page("End");
  EXPECT_EQ(Window()[0], " Method #A25 rated 76.0%");
  EXPECT_EQ(Window()[16], " Method #A41 rated 60.0%");
  EXPECT_EQ(BottomLine(), "Press ESC to return to the ANALYSIS MENU");
  EXPECT_TRUE(Row(24).starts_with("CTRL+P to Print"));
}

TEST_F(Ratings, AFewRatingsStayOnTheFirstPage) {
  FortyStyleRatings(3);
  // Three entries fit under the average row, so none of these keys moves the first entry; entry 3
  // is in row 3.
  Page("End PgDn Down");
  EXPECT_EQ(prog.analysis.firstShownRating, 1);
  EXPECT_EQ(Window()[3], " Method #A4  rated 97.0%");
  EXPECT_EQ(Window()[4], "");
}

TEST_F(Ratings, NoRatingsLeaveTheWindowEmpty) {
  // A last depth of 0 drops the average row and no rating was added, so nothing is left to draw
  // although the analysis counts as current.
  prog.tables.quickPickLastDepth = 0;
  ShowRatingsWindow(prog);
  for (const std::string& row : Window()) EXPECT_EQ(row, "") << Dump();
}

TEST_F(Ratings, CtrlPPrintsEveryRatingWithoutTheAverage) {
  FortyStyleRatings(3);
  // Esc ends the display, so the call returns. The printed rows keep the trailing blanks that the
  // window rows lack.
  RunThrough("End Ctrl+P Esc", [this] { PageRatings(prog); });
  EXPECT_EQ(platform.printed(),
            "Quorvantixel version 2.5s\r\n\r\n"
            "METHODS RATINGS for file LOTTO.TXT\r\n\r\n"
            " Method #A2  rated 99.0%   \r\n"
            " Method #A3  rated 98.0%   \r\n"
            " Method #A4  rated 97.0%   \r\n"
            "\r\n\r\n");
  EXPECT_FALSE(prog.analysis.ratingsPaging);
}

}  // namespace
}  // namespace qv
