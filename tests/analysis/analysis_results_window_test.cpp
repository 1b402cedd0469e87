/*
 * Drives the analysis results window and its pager with scripted keys in a test session, then
 * reads back the text, the inks and the paging state. Each test builds on the fixture's session
 * and, where it needs one, installs a report first. What the window shows depends on whether a
 * report is present. The pager keeps its position in prog.analysis, so successive pager calls in
 * one test continue from each other and their order matters.
 */
#include "analysis/analysis_results_window.h"

#include <gtest/gtest.h>

#include "analysis/analysis_session.h"

namespace qv {
namespace {

class AnalysisResults : public test::AnalysisSession {
 protected:
  AnalysisResults() { Drawings(12); }

  // Report lines "line 1" .. "line n".
  void NumberedReport(int n, const std::string& prefix = "line ") {
    std::vector<std::string> lines;
    // Numbering starts at 1, as firstShownResultLine does, so the text on a screen row tells
    // directly which report line was placed there.
    for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
    Report(lines);
  }
  // The page as it waits for the key after the script.
  void Page(std::string_view keys) {
    // Each call enters the pager anew but starts at the top line the previous call left. The
    // script holds no leaving key, so the page is still on the screen for the checks that follow.
    RunUntilOut(keys, [this] { PageAnalysisResults(prog); });
  }
};

TEST_F(AnalysisResults, ExplainsTheAnalysisUntilOneIsCurrent) {
  // No report has been installed here, which is what selects the explanation instead of hit lines.
  ShowAnalysisWindow(prog);
  EXPECT_EQ(WindowRows(kAnalysisWindow), (std::vector<std::string>{
                                             "",
                                             " This option checks hundreds of different statistical",
                                             " methods against past lotto results.",
                                             "",
                                             " If any of the methods generates winning numbers, this",
                                             " window displays method number and respective dates",
                                             " that are hit.",
                                             "",
                                             " It can show you which prediction methods were best",
                                             " and when you could win and what prize level.",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "                Press ENTER to analyze!",
                                             "",
                                         }))
      << Dump();
  EXPECT_INK(7, 22, 76, Colour::Cyan, Colour::Black);  // DarkGray as a background shows as black
  // The prompt is the sixteenth window line, so it falls on row 21 with the window starting at row
  // 6. Its 16 leading blanks put the 23 characters in columns 38 to 60.
  EXPECT_INK(21, 38, 60, Colour::Green, Colour::Black);
  EXPECT_EQ(BottomLine(), "Press ENTER to analyze different methods against past lotteries");
}

TEST_F(AnalysisResults, ReportPageShowsHitLinesOfTwoToNineInTheirColours) {
  // The thirteen lines fill rows 6 to 18 in order, so the Hit 10 line, twelfth in the list, is
  // expected on row 17.
  Report({"", " Method #A2", "   Hit 1 on 1/1/93", "   Hit 2 on 2/1/93", "   Hit 3 on 3/1/93",
          "   Hit 4 on 4/1/93", "   Hit 5 on 5/1/93", "   Hit 6 on 6/1/93", "   Hit 7 on 7/1/93",
          "   Hit 8 on 8/1/93", "   Hit 9 on 9/1/93", "   Hit 10 on 10/1/93", "    3, 14, 15"});
  ShowAnalysisWindow(prog);
  EXPECT_EQ(BottomLine(), "Press ENTER to review analyzed methods");
  EXPECT_EQ(Text(7, 22, 32), " Method #A2");
  EXPECT_EQ(Text(17, 22, 41), "   Hit 10 on 10/1/93");
  struct Case {
    int row;
    test::Ink ink;
  };
  const Case cases[] = {
      {6, {Colour::LightGray, Colour::Black}},        // the empty line
      {7, {Colour::LightGray, Colour::Black}},        // the method line
      {8, {Colour::LightGray, Colour::Black}},        // Hit 1
      {9, {Colour::White, Colour::Black}},            // Hit 2
      {10, {Colour::Yellow, Colour::Black}},          // Hit 3
      {11, {Colour::Brown, Colour::Black}},           // Hit 4
      {12, {Colour::Blue, Colour::Black}},            // Hit 5
      {13, {Colour::Red, Colour::Black, true}},       // Hit 6
      {14, {Colour::LightRed, Colour::Black, true}},  // Hit 7
      {15, {Colour::LightRed, Colour::Black, true}},  // Hit 8
      {16, {Colour::LightRed, Colour::Black, true}},  // Hit 9
      {17, {Colour::LightGray, Colour::Black}},       // Hit 10
      {18, {Colour::LightGray, Colour::Black}},       // the numbers
  };
  // Each line is laid over 54 blanks in its colour; the window's last column stays as cleared.
  for (const Case& c : cases) {
    EXPECT_INK(c.row, 22, 75, c.ink.fg, c.ink.bg, c.ink.blink);
    EXPECT_INK(c.row, 76, 76, Colour::Cyan, Colour::Black);
  }
}

TEST_F(AnalysisResults, LineColourLooksForHitFollowedByADigit) {
  struct Case {
    std::string_view line;
    uint8_t colour;
  };
  // Only the first digit after "Hit " counts, so Hit 10 is coloured as Hit 1. A "Hit " at the very
  // end has no digit to read and gives the default 7, while one followed by a letter does not end
  // the search: the later "Hit 4" still gives 6. The 140 is light red, 12, plus the blink bit,
  // 128.
  const Case cases[] = {
      {"   Hit 3 on 3/1/93", 14},
      {"   Hit 10 on 3/1/93", 7},
      {"   Hit 1 on 3/1/93", 7},
      {"Hit ", 7},
      {"Hit 9", 140},
      {"Hits 2", 7},
      {"Hit x Hit 4", 6},
      {"", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(AnalysisLineColour(prog.ui, c.line), c.colour) << c.line;
}

TEST_F(AnalysisResults, PagingMovesBySeventeenLines) {
  NumberedReport(60);  // 61 in the line count
  struct Case {
    std::string_view keys;
    int top;
  };
  // The cases form one walk and can't be reordered. Rows 6 to 22 show 17 lines, so the last top is
  // 60 - 16 = 44, and Down stays there. PgUp gives 27 and Up gives 26. After Home, PgDn goes 1,
  // 18, 35, and then stops at 44 instead of 52.
  const Case cases[] = {
      {"End", 44}, {"Down", 44}, {"PgUp", 27}, {"Up", 26},   {"Home", 1},
      {"Up", 1},   {"PgDn", 18}, {"PgDn", 35}, {"PgDn", 44},
  };
  for (const Case& c : cases) {
    Page(c.keys);
    EXPECT_EQ(prog.analysis.firstShownResultLine, c.top) << c.keys;
    // The nine columns compared include trailing blanks, so a digit left over from an earlier page
    // would fail the check.
    EXPECT_EQ(Text(6, 22, 30), "line " + std::to_string(c.top) + (c.top < 10 ? "   " : "  ")) << c.keys;
  }
  EXPECT_EQ(Text(22, 22, 28), "line 60");
  EXPECT_EQ(BottomLine(), "Press ESC to return to the ANALYSIS MENU");
  EXPECT_TRUE(Row(24).starts_with("CTRL+P to Print"));
}

TEST_F(AnalysisResults, PagesOfALongReportAreReloadedAroundThePage) {
  NumberedReport(3000, "   Hit 3 on line ");  // about 66 000 characters
  Page("End");
  EXPECT_EQ(prog.analysis.firstShownResultLine, 2984);
  EXPECT_EQ(Text(6, 22, 42), "   Hit 3 on line 2984");
  EXPECT_EQ(Text(22, 22, 42), "   Hit 3 on line 3000");
  EXPECT_INK(22, 22, 75, Colour::Yellow, Colour::Black);
  // From 2984, Up gives 2983 and the two PgUp give 2966 and 2949.
  Page("Up PgUp PgUp");
  EXPECT_EQ(Text(6, 22, 42), "   Hit 3 on line 2949");
  Page("Home PgDn");
  EXPECT_EQ(Text(6, 22, 40), "   Hit 3 on line 18");
  EXPECT_EQ(Text(22, 22, 40), "   Hit 3 on line 34");
}

// A report of every hit of one number runs past 65 535 lines (78 779 for 200 drawings of a
// four-of-twenty game): its end pages as its beginning does.
TEST_F(AnalysisResults, PagesBeyondLine65535) {
  // The last top is 78779 - 16 = 78763, a value that would not survive being held in 16 bits.
  NumberedReport(78779, "   Hit 1 on line ");
  Page("End");
  EXPECT_EQ(prog.analysis.firstShownResultLine, 78763);
  EXPECT_EQ(Text(6, 22, 43), "   Hit 1 on line 78763");
  EXPECT_EQ(Text(22, 22, 43), "   Hit 1 on line 78779");
  Page("Up PgUp");
  EXPECT_EQ(prog.analysis.firstShownResultLine, 78745);
  EXPECT_EQ(Text(6, 22, 43), "   Hit 1 on line 78745");
  // Across the 16-bit boundary, both ways.
  prog.analysis.firstShownResultLine = 65530;
  Page("Down PgUp PgDn PgDn");
  EXPECT_EQ(Text(6, 22, 43), "   Hit 1 on line 65548");
  EXPECT_EQ(Text(22, 22, 43), "   Hit 1 on line 65564");
}

TEST_F(AnalysisResults, CtrlPPrintsTheReportUnderItsTitle) {
  Report({"", " Method #B3", "   Hit 4 on 7/1/93"});
  // Tab leaves like Esc.
  RunThrough("Down Ctrl+P Tab", [this] { PageAnalysisResults(prog); });
  // The empty first report line is printed too, which accounts for the extra line break before the
  // method line.
  EXPECT_EQ(platform.printed(),
            "Quorvantixel version 2.5s\r\n\r\n"
            "ANALYSIS RESULTS for file LOTTO.TXT\r\n\r\n"
            "\r\n Method #B3\r\n   Hit 4 on 7/1/93\r\n"
            "\r\n\r\n");
  // Three lines fit on one page, so the Down in the script had nowhere to move.
  EXPECT_EQ(prog.analysis.firstShownResultLine, 1);
  EXPECT_FALSE(prog.analysis.resultsPaging);
}

}  // namespace
}  // namespace qv
