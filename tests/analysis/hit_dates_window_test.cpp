/*
 * Checks the window that lists, for each past drawing, the methods that hit it, in its three
 * forms: the preview, the paged display and the printout. The tests record hits in the session,
 * call ShowHitDatesWindow or PageHitDates and compare the 17 window rows or the printed text. The
 * first drawing shown is kept in the program state, so it carries over from one call to the next.
 * Window and printer break and end long lists differently, which is why each has its own long
 * lists here.
 */
#include "analysis/hit_dates_window.h"

#include <gtest/gtest.h>

#include "analysis/analysis_session.h"

namespace qv {
namespace {

// Fifty drawings are more than the window holds, so paging has somewhere to go. A test that needs
// fewer calls Drawings again.
class HitDates : public test::AnalysisSession {
 protected:
  HitDates() {
    Drawings(50);
    prog.analysis.analysisValid = true;
  }
  // Hits by methods <family>10, <family>11, ... of three hits, then the given number of hits.
  void Hits(int drawing, char family, int count) {
    // Depths run from 10 to 99 and then start at 10 again, so every code is three characters wide
    // and line breaks can be worked out. With 101 hits the last ones repeat C10 to C20.
    for (int i = 0; i < count; ++i) Hit(drawing, family, 10 + i % 90, 3);
  }
  std::vector<std::string> Window() const { return WindowRows(kHitDatesWindow); }
  // The display as it waits for the key after the script.
  void Page(std::string_view keys) {
    // Ends when the keys run out, not with Esc, so the page is still on the screen to be compared.
    RunUntilOut(keys, [this] { PageHitDates(prog); });
  }
};

TEST_F(HitDates, ExplainsTheHitDatesUntilAnAnalysisIsCurrent) {
  prog.analysis.analysisValid = false;
  ShowHitDatesWindow(prog);
  const std::vector<std::string> rows = Window();
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 6),
            (std::vector<std::string>{" This window, when active, displays Dates",
                                      " of past drawings and methods that generated",
                                      " winning numbers for them."}))
      << Dump();
  EXPECT_EQ(rows[15], "          Hit ENTER to Analyze Methods");
  // Window row 0 is screen row 6 and its first column is 23, so this is window row 3 with its 41
  // characters.
  EXPECT_INK(9, 23, 63, Colour::Cyan, Colour::Black);
  EXPECT_INK(21, 33, 60, Colour::Green, Colour::Black);
  EXPECT_EQ(BottomLine(), "Press ENTER to analyze different methods against past lotteries");
}

TEST_F(HitDates, EachDrawingListsItsMethodsInTheirHitColours) {
  Hit(3, 'A', 12, 3);
  Hit(3, 'J', 7, 2);
  Hit(3, 'C', 4, 1);
  // Each drawing without a long list takes two rows, so eight drawings fill 16 of the 17 rows and
  // the last stays blank.
  ShowHitDatesWindow(prog);
  EXPECT_EQ(Window(), (std::vector<std::string>{
                          " 1/1/93",
                          "  Hit by: none",
                          " 2/1/93",
                          "  Hit by: none",
                          " 3/1/93",
                          "  Hit by: A12, J7, C4",
                          " 4/1/93",
                          "  Hit by: none",
                          " 5/1/93",
                          "  Hit by: none",
                          " 6/1/93",
                          "  Hit by: none",
                          " 7/1/93",
                          "  Hit by: none",
                          " 8/1/93",
                          "  Hit by: none",
                          "",
                      }))
      << Dump();
  EXPECT_EQ(BottomLine(), "Press ENTER to review hit dates");
  EXPECT_INK(11, 23, 32, Colour::LightGray, Colour::Black);  // "  Hit by: "
  EXPECT_INK(11, 33, 35, Colour::Yellow, Colour::Black);     // A12, three hits
  EXPECT_INK(11, 36, 37, Colour::Yellow, Colour::Black);     // ", " in the colour of the item before
  EXPECT_INK(11, 38, 39, Colour::White, Colour::Black);      // J7, two hits
  EXPECT_INK(11, 42, 43, Colour::LightGray, Colour::Black);  // C4, one hit
}

TEST_F(HitDates, LongListsWrapPastColumnFortyFiveAndStopAtMore) {
  // A line is broken once it has passed column 45. The heading and seven codes take 10 + 3 + 6 * 5
  // = 43 columns, so an eighth still follows and ends at 48. Later lines start with three blanks
  // and hold nine codes, also 48 columns, so 20 codes make lines of 8, 9 and 3.
  Hits(1, 'A', 20);
  Hits(2, 'C', 101);
  ShowHitDatesWindow(prog);
  const std::vector<std::string> rows = Window();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
            (std::vector<std::string>{
                " 1/1/93",
                "  Hit by: A10, A11, A12, A13, A14, A15, A16, A17",
                "   , A18, A19, A20, A21, A22, A23, A24, A25, A26",
                "   , A27, A28, A29",
                " 2/1/93",
            }))
      << Dump();
  // Drawing 2's list runs to the end of the window, which does not scroll.
  EXPECT_EQ(rows[5], "  Hit by: C10, C11, C12, C13, C14, C15, C16, C17");
  // The rows from 5 to 15 hold 8 + 10 * 9 = 98 codes. The window is full before the limit of 100
  // is reached, so no "more..." appears here.
  EXPECT_EQ(rows[15], "   , C99, C10, C11, C12, C13, C14, C15, C16, C17");
  EXPECT_EQ(rows[16], "");

  // From drawing 2 on: 100 methods by name, then "more...", which costs a row of the page
  // (drawing 4 no longer fits).
  prog.analysis.firstShownHitDate = 2;
  ShowHitDatesWindow(prog);
  const std::vector<std::string> page = Window();
  EXPECT_EQ(page[12], "   , C18, C19, more...") << Dump();
  EXPECT_INK(18, 38, 43, Colour::LightGreen, Colour::Black);
  std::string names;
  // Leaves out the date in row 0 and joins the rows of the list. The letter C occurs in nothing
  // but the codes there, so counting it counts the methods.
  for (int r = 1; r <= 12; ++r) names += page[static_cast<size_t>(r)];
  EXPECT_EQ(std::count(names.begin(), names.end(), 'C'), 100);
  EXPECT_EQ(page[13], " 3/1/93");
  EXPECT_EQ(page[14], "  Hit by: none");
  EXPECT_EQ(page[15], "");
  EXPECT_EQ(page[16], "");
}

TEST_F(HitDates, PagingFiftyDrawings) {
  struct Case {
    std::string_view keys;
    int first;
  };
  // The order of the cases matters, as each starts from the drawing the one before left on top: Up
  // gives 49 because Down stayed at 50. PgUp goes back three drawings, from 50 to 44 in two steps,
  // and PgDn from 44 goes to the last drawing.
  const Case cases[] = {
      {"End", 50}, {"Down", 50},          {"Up", 49},   {"Home PgDn", 4}, {"PgUp", 1},
      {"Up", 1},   {"End PgUp PgUp", 44}, {"PgDn", 50}, {"Home Down", 2},
  };
  for (const Case& c : cases) {
    Page(c.keys);
    EXPECT_EQ(prog.analysis.firstShownHitDate, c.first) << c.keys;
  }
  // Drawing 2 on the first row, written over the page before.
  EXPECT_EQ(Window()[0], " 2/1/93");
  // Two rows per drawing put drawing 2 + 7 = 9 on row 14.
  EXPECT_EQ(Window()[14], " 9/1/93");
  // End shows the last drawing alone.
  Page("End");
  // All 17 rows are compared, so anything left of the fuller page before would show below the last
  // drawing.
  EXPECT_EQ(Window(), (std::vector<std::string>{" 50/1/93", "  Hit by: none", "", "", "", "", "", "", "", "",
                                                "", "", "", "", "", "", ""}))
      << Dump();
  EXPECT_EQ(BottomLine(), "Press ESC to return to the ANALYSIS MENU");
  EXPECT_TRUE(Row(24).starts_with("CTRL+P to Print"));
}

TEST_F(HitDates, PagingAShorterListWritesOverTheRowsOfTheLongerOne) {
  Hits(4, 'B', 30);
  Page("Home");  // drawing 4's list fills rows 7 to 11
  // Four Downs bring drawing 5 to the top, and the long list of drawing 4 leaves the window.
  Page("Down Down Down Down");
  EXPECT_EQ(prog.analysis.firstShownHitDate, 5);
  EXPECT_EQ(Window(),
            (std::vector<std::string>{" 5/1/93", "  Hit by: none", " 6/1/93", "  Hit by: none", " 7/1/93",
                                      "  Hit by: none", " 8/1/93", "  Hit by: none", " 9/1/93",
                                      "  Hit by: none", " 10/1/93", "  Hit by: none", " 11/1/93",
                                      "  Hit by: none", " 12/1/93", "  Hit by: none", ""}))
      << Dump();
}

TEST_F(HitDates, OnlyTheDrawingsBeforeThePredictedOneAreListed) {
  // Drawing 30 is the one to be predicted, so the list has to end at 29, both in the window and on
  // paper.
  prog.options.predictTarget = 30;
  Page("End");
  EXPECT_EQ(prog.analysis.firstShownHitDate, 29);
  EXPECT_EQ(Window()[0], " 29/1/93");
  EXPECT_EQ(Window()[2], "");
  RunThrough("Ctrl+P Esc", [this] { PageHitDates(prog); });
  const std::string& printed = platform.printed();
  EXPECT_NE(printed.find(" 29/1/93\r\n"), std::string::npos);
  EXPECT_EQ(printed.find(" 30/1/93\r\n"), std::string::npos);
  // Four heading lines, a date and a list line for each of the 29 drawings, and two blank lines at
  // the end. The printout thus starts at drawing 1 although the window stood at 29.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 4 + 2 * 29 + 2);
}

TEST_F(HitDates, CtrlPPrintsEveryDrawingWithTheHitsInBrackets) {
  Drawings(5);
  Hit(2, 'A', 12, 3);
  Hit(2, 'J', 5, 4);
  // The break comes right after the fifteenth item even when nothing follows, which leaves a line
  // of five blanks before the next date.
  for (int depth = 2; depth <= 16; ++depth) Hit(3, 'B', depth, 3);  // 15 items: a full first line
  // The sixteenth item goes to a second line, which begins with the comma that separates it from
  // the fifteenth.
  for (int depth = 2; depth <= 17; ++depth) Hit(4, 'C', depth, 3);  // 16 items
  Hits(5, 'D', 101);
  RunThrough("Ctrl+P Esc", [this] { PageHitDates(prog); });
  const std::string& printed = platform.printed();
  const std::string head =
      "Quorvantixel version 2.5s\r\n\r\n"
      "DATES HIT in file LOTTO.TXT\r\n\r\n"
      " 1/1/93\r\n"
      "  Hit by: none\r\n"
      " 2/1/93\r\n"
      "  Hit by: A12(3), J5(4)\r\n"
      " 3/1/93\r\n"
      "  Hit by: B2(3), B3(3), B4(3), B5(3), B6(3), B7(3), B8(3), B9(3), B10(3), B11(3), B12(3), B13(3), "
      "B14(3), B15(3), B16(3)\r\n"
      "     \r\n"
      " 4/1/93\r\n"
      "  Hit by: C2(3), C3(3), C4(3), C5(3), C6(3), C7(3), C8(3), C9(3), C10(3), C11(3), C12(3), C13(3), "
      "C14(3), C15(3), C16(3)\r\n"
      "     , C17(3)\r\n"
      " 5/1/93\r\n";
  // Stops the test on a difference, because the lines below are cut starting at the length of this
  // text.
  ASSERT_EQ(printed.substr(0, head.size()), head);
  // Drawing 5: 100 items on lines of 15, 14, 14, ... without "more...".
  std::vector<std::string> lines;
  for (size_t at = head.size(); at < printed.size();) {
    // Each piece ends before its CR LF, and the next one starts two characters later.
    const size_t end = printed.find("\r\n", at);
    lines.push_back(printed.substr(at, end - at));
    at = end + 2;
  }
  // Eight lines of items and the two blank lines that close the printout.
  ASSERT_EQ(lines.size(), 8u + 2u) << printed;
  // 15 + 6 * 14 + 1 = 100 of the 101 hits are printed. The hundredth has i = 99 and so depth 10 +
  // 99 % 90 = 19, the D19 that stands alone on the last line.
  const std::vector<int> itemsPerLine = {15, 14, 14, 14, 14, 14, 14, 1};
  for (size_t i = 0; i < itemsPerLine.size(); ++i) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '('), itemsPerLine[i]) << lines[i];
    EXPECT_TRUE(lines[i].starts_with(i == 0 ? "  Hit by: D10(3), " : "     , D")) << lines[i];
  }
  EXPECT_EQ(lines[7], "     , D19(3)");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(printed.find("more"), std::string::npos);
}

}  // namespace
}  // namespace qv
