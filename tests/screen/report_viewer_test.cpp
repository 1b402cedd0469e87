/*
 * Checks how a report file is paged onto the screen: tests write a report into the session's
 * directory, show the page that begins at a given line, then read back screen cells and the range
 * of lines the report's buffer holds. The buffer outlives a page, so what a later page shows
 * depends on what earlier ones loaded, and the order of calls inside a test matters. The last
 * tests cover the arithmetic of the top line, the key loop that uses it, and printing from the
 * file.
 */
#include "screen/report_viewer.h"

#include "platform/io_error.h"
#include "screen/keys.h"
#include "support/session.h"

namespace qv {
namespace {

class ReportViewerTest : public test::Session {
 protected:
  // Each line is padded or cut to width, so the width decides how many lines fit in the buffer.
  // The number comes first, which lets a screen row tell which line it shows.
  void WriteReport(int lines, int width, std::string_view end = "\r\n") {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
      std::string line = "line " + std::to_string(i);
      line.resize(width, '.');
      text += line;
      text += end;
    }
    dir.WriteFile("wheel.lot", text);
  }
  void ShowPage(int top) {
    // The window has 54 columns and 17 rows: a page from top ends at line top + 16, and line n
    // stands on screen row 6 + n - top.
    prog.ui.SetWorkWindow({22, 6, 75, 22});
    ShowReportPage(prog.ui, ReportId::Wheel, top);
  }
  const ReportBuffer& buffer() { return prog.ui.report(ReportId::Wheel); }
};

TEST_F(ReportViewerTest, ShortReportLoadsOnceAndBlanksTheRowsBelow) {
  WriteReport(5, 10);
  prog.ui.screen().Window(22, 6, 75, 22);
  // 54 * 17 - 1 = 917 characters, one short of the full window, since filling the last cell would
  // scroll it. A # that survives the page marks a cell that was not blanked.
  prog.ui.screen().Write(std::string(54 * 17 - 1, '#'));
  ShowPage(1);
  EXPECT_EQ(Text(6, 22, 32), "line 1.... ");
  EXPECT_EQ(Text(10, 22, 31), "line 5....");
  EXPECT_EQ(Text(11, 22, 75), std::string(54, ' '));
  EXPECT_EQ(Text(22, 22, 75), std::string(54, ' '));
  EXPECT_EQ(buffer().firstLine, 1);
  EXPECT_EQ(buffer().nextLine, 6);
  dir.WriteFile("wheel.lot", "changed\r\n");
  ShowPage(1);
  EXPECT_EQ(Text(6, 22, 29), "line 1..");  // no reload for a short report
}

TEST_F(ReportViewerTest, SixteenLinesLeaveNothingOnTheLastRow) {
  WriteReport(16, 10);
  prog.ui.screen().Window(22, 6, 75, 22);
  prog.ui.screen().Write(std::string(54 * 17 - 1, '#'));
  ShowPage(1);
  EXPECT_EQ(Text(21, 22, 31), "line 16...");
  EXPECT_EQ(Text(22, 22, 75), std::string(54, ' '));
}

TEST_F(ReportViewerTest, LongReportReloadsAroundTheRequestedLine) {
  WriteReport(400, 48);  // 49 characters a line in the buffer: 9 999 characters hold 204 lines
  ShowPage(1);
  EXPECT_EQ(buffer().firstLine, 1);
  EXPECT_EQ(buffer().nextLine, 205);
  EXPECT_EQ(buffer().text[10000], 0);
  ShowPage(200);  // line 216 is not complete in the buffer
  EXPECT_EQ(buffer().firstLine, 19);
  EXPECT_EQ(Text(6, 22, 29), "line 200");
  EXPECT_EQ(Text(22, 22, 29), "line 216");
  ShowPage(190);  // inside the buffer: no reload
  EXPECT_EQ(buffer().firstLine, 19);
  ShowPage(10);
  EXPECT_EQ(buffer().firstLine, 1);
}

TEST_F(ReportViewerTest, LinesBeyond65535LoadAndShow) {
  WriteReport(70000, 11);
  // The first page crosses 65535, the second ends exactly at the last line (69984 + 16 = 70000),
  // and the others go backwards, so a line number cut to 16 bits would show up here.
  for (const int top : {65530, 69984, 65520, 65536, 1}) {
    ShowPage(top);
    EXPECT_LE(buffer().firstLine, top) << top;
    EXPECT_GE(buffer().nextLine, top + 17) << top;
    EXPECT_EQ(Text(6, 22, 32), ("line " + std::to_string(top) + "......").substr(0, 11)) << top;
    EXPECT_EQ(Text(22, 22, 32), ("line " + std::to_string(top + 16) + "......").substr(0, 11)) << top;
  }
}

// The file is read in pieces of 64 KiB: a CR LF split between two pieces is one line end, and
// the end-of-file mark ends the report wherever it stands.
TEST_F(ReportViewerTest, LineEndsSplitBetweenPiecesAndTheEndOfFileMark) {
  std::string text(65535, 'x');  // its CR is the piece's last byte, the LF the next piece's first
  text += "\r\n";
  for (int i = 2; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "\x1aline 31\r\n";
  dir.WriteFile("wheel.lot", text);
  ShowPage(2);
  EXPECT_EQ(Text(6, 22, 29), "line 2  ");
  EXPECT_EQ(Text(22, 22, 29), "line 18 ");
  ShowPage(20);
  EXPECT_TRUE(buffer().reachedEnd);
  EXPECT_EQ(Text(16, 22, 29), "line 30 ");
  EXPECT_EQ(Text(17, 22, 75), std::string(54, ' '));  // nothing after the mark
}

TEST_F(ReportViewerTest, PageOfLongLinesIsAlwaysWhole) {
  WriteReport(400, 53);  // 54 characters a line: 181 lines before the page fill the buffer
  // 181 lines of 54 characters take 9774 of the 9999, leaving 225, room for only four whole lines.
  // The load must therefore begin nearer the page for all 17 to be there.
  ShowPage(300);
  EXPECT_EQ(Text(6, 22, 29), "line 300");
  EXPECT_EQ(Text(22, 22, 29), "line 316");
  ShowPage(390);
  EXPECT_EQ(Text(16, 22, 29), "line 400");
  EXPECT_EQ(Text(17, 22, 75), std::string(54, ' '));
}

TEST_F(ReportViewerTest, BareCrAndCrLfShowAlikeAndBareLfIsOneLine) {
  WriteReport(3, 8, "\r");
  ShowPage(1);
  EXPECT_EQ(Text(8, 22, 29), "line 3..");
  // Without this the short report already loaded would be shown again and the new file never read.
  prog.ui.report(ReportId::Wheel).MarkForReload();
  WriteReport(3, 8, "\n");
  ShowPage(1);
  EXPECT_EQ(Text(6, 22, 45), "line 1..line 2..line 3..");
}

// Lines laid over 54 blanks, each in the colour its text asks for; the rows below the last
// line keep what they held, and the last row is not ended, so the window never scrolls.
TEST_F(ReportViewerTest, LaidOverPageColoursEachLineAndLeavesTheRowsBelow) {
  std::string text = "\r\n Method #A2\r\n   Hit 3 on 1/2/93\r\n" + std::string(60, 'x') + "\r\n";
  dir.WriteFile("analysis.lot", text);
  prog.ui.SetWorkWindow({22, 6, 76, 22});
  prog.ui.screen().Write(std::string(55 * 17 - 1, '#'));
  ReportPageStyle style;
  style.width = 54;
  style.reloadBack = 160;
  style.lineColour = [](std::string_view line) -> uint8_t {
    return line.find("Hit 3") != line.npos ? 14 : 7;
  };
  ShowReportPage(prog.ui, ReportId::Analysis, 1, style);
  // The empty first line still blanks its 54 columns. Column 76, outside the style's width but
  // inside the window, keeps its #, and the 60 x's are cut at 54 rather than wrapped.
  EXPECT_EQ(Text(6, 22, 76), std::string(54, ' ') + "#");
  EXPECT_EQ(Text(7, 22, 76), " Method #A2" + std::string(43, ' ') + "#");
  EXPECT_EQ(Text(9, 22, 76), std::string(54, 'x') + "#");
  EXPECT_EQ(Text(10, 22, 76), std::string(55, '#'));
  EXPECT_INK(8, 22, 75, Colour::Yellow, Colour::Black);
  EXPECT_INK(7, 22, 75, Colour::LightGray, Colour::Black);

  std::string longReport;
  for (int i = 1; i <= 40; ++i) longReport += "line " + std::to_string(i) + "\r\n";
  dir.WriteFile("analysis.lot", longReport);
  prog.ui.report(ReportId::Analysis).MarkForReload();
  ShowReportPage(prog.ui, ReportId::Analysis, 24, style);
  EXPECT_EQ(test::Trimmed(Text(6, 22, 75)), "line 24");
  EXPECT_EQ(test::Trimmed(Text(22, 22, 75)), "line 40");
  EXPECT_EQ(prog.ui.screen().CurrentWindow(), (Rect{22, 6, 76, 22}));
  EXPECT_EQ(prog.ui.screen().WhereY(), 1);
}

TEST(PagedTopTest, StandardAndHitDatesRules) {
  struct Case {
    PagingRules rules;
    uint8_t key;
    int top, total, step, want;
  };
  // The Standard rules stop at total - step: 70 + 17 = 87 becomes 100 - 17 = 83, and a total below
  // step gives a negative top. Nothing is raised to 1 here, as Up from 1 gives 0, so the caller
  // has to do it. Under HitDates the top may reach total itself.
  const Case cases[] = {
      {PagingRules::Standard, key::PgDn, 1, 100, 17, 18},
      {PagingRules::Standard, key::PgDn, 70, 100, 17, 83},
      {PagingRules::Standard, key::End, 1, 10, 17, -7},
      {PagingRules::Standard, key::PgDn, 1, 10, 17, -7},
      {PagingRules::Standard, key::Down, 82, 100, 17, 83},
      {PagingRules::Standard, key::Down, 83, 100, 17, 83},
      {PagingRules::Standard, key::Up, 1, 100, 17, 0},
      {PagingRules::Standard, key::PgUp, 5, 100, 17, -12},
      {PagingRules::Standard, key::Home, 50, 100, 17, 1},
      {PagingRules::HitDates, key::PgDn, 1, 10, 3, 4},
      {PagingRules::HitDates, key::PgDn, 5, 10, 3, 10},
      {PagingRules::HitDates, key::Down, 9, 10, 3, 10},
      {PagingRules::HitDates, key::Down, 10, 10, 3, 10},
      {PagingRules::HitDates, key::End, 1, 10, 3, 10},
      {PagingRules::Standard, 'X', 7, 100, 17, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PagedTop(c.rules, c.key, c.top, c.total, c.step), c.want) << int(c.key) << " from " << c.top;
}

TEST_F(ReportViewerTest, PagedViewKeysPrintAndLeave) {
  WriteReport(40, 10);
  int32_t top = 1;
  int draws = 0;
  // The total is one past the last line: 41 for 40 lines, so the last page starts at 41 - 17 = 24.
  PagedView view{[&] { ++draws; }, &top, 41, 17,
                 [&] { PrintReportFile(prog.ui, ReportId::Wheel, "WHEELING of numbers: "); }};
  Keys("PgDn PgDn Up Ctrl+P Home Up Tab");
  RunPagedView(prog.ui, view);
  EXPECT_EQ(top, 1);
  // One draw before each of the seven keys. The top goes 1, 18, 24, 23, stays for the printout,
  // then 1, and the last Up is held at 1; Tab leaves without another draw.
  EXPECT_EQ(draws, 7);
  EXPECT_EQ(Row(24), "CTRL+P to Print" + std::string(28, ' ') + "Keys: ↑↓ PgDn, PgUp Home End TAB ESC");
  const std::string printed = platform.printed();
  EXPECT_TRUE(
      printed.starts_with("Quorvantixel version 2.5s\r\n\r\nWHEELING of numbers: \r\n\r\nline 1....\r\n"));
  EXPECT_TRUE(printed.ends_with("line 40...\r\n\r\n\r\n"));
}

TEST_F(ReportViewerTest, PrintingAMissingReportIsAnIoError) {
  EXPECT_THROW(PrintReportFile(prog.ui, ReportId::Prediction, "x"), IoError);
}

}  // namespace
}  // namespace qv
