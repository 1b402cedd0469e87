/*
 * Checks how drawings are laid out in rows, previewed beside the file menu, paged through and
 * printed. Most tests load a generated file through the menu, set or keep the first shown drawing,
 * and then press Down to get the preview and Enter to open the full display. That position lives
 * in the program and is shared by preview and display, so it also carries over between runs.
 */
#include "results/results_display.h"

#include <cstdio>

#include "file_session.h"

namespace qv {
namespace {

class ResultsDisplayTest : public test::FileSession {
 protected:
  // Loads through the menu's own keys, so the store is filled just as in a real session and stays
  // filled for the runs that follow.
  void LoadFile(const std::string& content) {
    dir.WriteFile("lotto.txt", content);
    Run("Enter \"LOTTO.TXT\" Enter Esc Esc");
    ASSERT_EQ(prog.store.resultsFileName, "LOTTO.TXT");
  }
  // The first row of the list area and the drawing it shows.
  std::string FirstRow() const { return Text(7, 27, 44); }
};

TEST(ResultsRow, DatePaddedToEightAndNumbersInFourColumns) {
  DrawingStore s;
  s.picksPerDrawing = 3;
  s.dates[1] = "12/31/93";
  s.dates[2] = "3/5/9";
  s.dates[3] = "";
  for (size_t i = 1; i <= 3; ++i) {
    // The first index is the pick and the second the drawing, both counted from 1.
    s.numbers[1][i] = 7;
    s.numbers[2][i] = 99;
    s.numbers[3][i] = 251;
  }
  EXPECT_EQ(ResultsRow(s, 1), "12/31/93:    7  99 251");
  // The padding follows the colon, so a short or empty date doesn't shift the numbers: the first
  // one ends in column 14 in all three rows.
  EXPECT_EQ(ResultsRow(s, 2), "3/5/9:       7  99 251");
  EXPECT_EQ(ResultsRow(s, 3), ":            7  99 251");
}

TEST_F(ResultsDisplayTest, PreviewShowsFifteenRowsFromTheFirstShown) {
  LoadFile(test::NumberedDrawings(20));
  prog.results.firstShownDrawing = 4;
  RunUntilOut("Down");
  EXPECT_EQ(BottomLine(), "Press ENTER to view next or previous lottery results");
  EXPECT_EQ(Text(7, 27, 62), "1/4/93:      6   7   8              ");
  // Fifteen rows from drawing 4 end with drawing 18 on row 21; row 22 stays blank although
  // drawings 19 and 20 exist.
  EXPECT_EQ(Text(21, 27, 44), "1/18/93:    20  21");
  EXPECT_EQ(Text(22, 27, 44), std::string(18, ' '));
  EXPECT_EQ(BgAt(27, 7), Colour::Black);  // the list area is Black
  EXPECT_EQ(Fg(27, 7), Colour::LightGray);
  EXPECT_EQ(Text(6, 23, 56), std::string(34, ' '));  // the file screen's box is erased
}

TEST_F(ResultsDisplayTest, PreviewWithoutFile) {
  RunUntilOut("Down");
  EXPECT_EQ(BottomLine(), "");
  EXPECT_EQ(Text(7, 27, 62), std::string(36, ' '));
  EXPECT_EQ(Text(8, 27, 49), "       No File Selected");
  EXPECT_EQ(Fg(34, 8), Colour::White);
}

TEST_F(ResultsDisplayTest, PagingKeys) {
  struct Case {
    int drawings, from;
    std::string_view key;
    int to;
  };
  // The last allowed start is drawings - 15 + 1, so 86 for 100, and 1 when everything fits. A page
  // moves by 14, which keeps one row in view: 60 goes to 74, while 73 would reach 87 and is held
  // at 86.
  const Case cases[] = {
      {14, 1, "Down", 1},    {14, 1, "End", 1},     {14, 1, "PgDn", 1},    {100, 1, "End", 86},
      {100, 1, "PgDn", 15},  {100, 60, "PgDn", 74}, {100, 73, "PgDn", 86}, {100, 5, "PgUp", 1},
      {100, 40, "PgUp", 26}, {100, 1, "Up", 1},     {100, 9, "Up", 8},     {100, 1, "Down", 2},
      {100, 85, "Down", 86}, {100, 86, "Down", 86}, {100, 50, "Home", 1},
  };
  int loaded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drawings) + " drawings, " + std::to_string(c.from) + " " +
                 std::string(c.key));
    // Cases with the same count stand together, so the file is loaded again only when the count
    // changes.
    if (loaded != c.drawings) {
      LoadFile(test::NumberedDrawings(c.drawings));
      loaded = c.drawings;
    }
    prog.results.firstShownDrawing = static_cast<int16_t>(c.from);
    RunUntilOut("Down Enter " + std::string(c.key));
    EXPECT_EQ(prog.results.firstShownDrawing, c.to);
    // The shortest dates have six characters; adding the colon and blank gives the eight that are
    // compared, and longer dates are cut to fit.
    EXPECT_EQ(FirstRow().substr(0, 8),
              std::string(prog.store.dates[static_cast<size_t>(c.to)] + ": ").substr(0, 8));
    EXPECT_EQ(BottomLine(), "Press ESC to return to the FILE MENU");
    EXPECT_FALSE(prog.results.previewMode);
  }
}

TEST_F(ResultsDisplayTest, EndShowsTheLastFifteenAndEscReturnsToThePreview) {
  LoadFile(test::NumberedDrawings(100));
  RunUntilOut("Down Enter End");
  EXPECT_EQ(FirstRow(), "4/2/93:      8   9");        // drawing 86
  EXPECT_EQ(Text(21, 27, 44), "4/16/93:    22  23");  // drawing 100
  EXPECT_TRUE(Row(24).starts_with("CTRL+P to Print"));
  // This run begins at drawing 86, where the previous one stopped, and Tab leaves the display just
  // as Esc does.
  RunUntilOut("Down Enter Tab");
  EXPECT_TRUE(prog.results.previewMode);
  EXPECT_EQ(BottomLine(), "Press ENTER to view next or previous lottery results");
  EXPECT_EQ(FirstRow(), "4/2/93:      8   9");  // the preview stays where the display was
  Run("Down Enter Esc Esc");
}

TEST_F(ResultsDisplayTest, CtrlPPrintsEveryDrawing) {
  LoadFile(test::NumberedDrawings(15));
  Run("Down Enter PgDn Ctrl+P Esc Esc");
  std::string want = "Quorvantixel version 2.5s\r\n\r\nLOTTERY RESULTS in file LOTTO.TXT\r\n\r\n";
  for (int i = 1; i <= 15; ++i) {
    char row[64];
    const std::string date = "1/" + std::to_string(i) + "/93";
    // The expected row is built here without ResultsRow. The empty string printed at width 8 minus
    // the date's length supplies the padding: two blanks for 1/5/93.
    std::snprintf(row, sizeof row, "%s: %*s%4d%4d%4d\r\n", date.c_str(), static_cast<int>(8 - date.size()),
                  "", 1 + (i + 1) % 40, 1 + (i + 2) % 40, 1 + (i + 3) % 40);
    want += row;
  }
  want += "\r\n";
  EXPECT_EQ(platform.printed(), want);
}

TEST_F(ResultsDisplayTest, TenPicksWidenTheListArea) {
  LoadFile(test::NumberedDrawings(3, 10));
  RunUntilOut("Down");
  // Ten picks need 10 columns for the date and 10 times 4 for the numbers, so the text fills
  // columns 27 to 76.
  EXPECT_EQ(Text(7, 27, 76), "1/1/93:      3   4   5   6   7   8   9  10  11  12");
  EXPECT_EQ(Text(8, 27, 33), "1/2/93:");  // one row per drawing, no wrap
  EXPECT_EQ(BgAt(78, 7), Colour::Black);
  EXPECT_EQ(BgAt(79, 7), Colour::Blue);
}

}  // namespace
}  // namespace qv
