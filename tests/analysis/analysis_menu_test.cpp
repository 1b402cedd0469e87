#include "analysis/analysis_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/analysis_results_window.h"
#include "analysis/analysis_session.h"
#include "analysis/hit_dates_window.h"
#include "analysis/ratings_report.h"
#include "analysis/ratings_window.h"
#include "results/program_results_file.h"

namespace qv {
namespace {

// Keys queued in a script are waiting at once and would interrupt a run; a key after this
// arrives only once the run is over.
constexpr std::string_view kAfterTheRun = " wait:100000 ";

class AnalysisMenu : public test::AnalysisSession {
 protected:
  // The menu as it waits for the key after the script.
  void Menu(std::string_view keys) {
    RunUntilOut(keys, [this] { RunAnalysisMenu(prog); });
  }
  // Ratings, hits and a report as a run would leave them, without running it.
  void CurrentAnalysis() {
    for (int e = 1; e <= 40; ++e) AddRating('B', e + 1, 900 - 10 * e);
    prog.tables.quickPickLastDepth = 5;
    prog.tables.quickPickScoreSum = 250;
    Hit(3, 'A', 12, 3);
    Report({"", " Method #A12", "   Hit 3 on 3/1/93"});
  }
  // The first n drawings of the bundled six-number lottery, loaded as the file screen loads them.
  void LoadSample(int n) {
    std::ifstream in(std::string(QV_SAMPLES_DIR) + "/lotto649.txt", std::ios::binary);
    std::string line, text;
    for (int i = 0; i < n && std::getline(in, line); ++i) text += line + "\n";
    dir.WriteFile("lotto.txt", text);
    prog.store.resultsFileName = "LOTTO.TXT";
    LoadResultsFile(prog);
    ASSERT_EQ(prog.store.drawingCount, n);
  }
  // The lines of the analysis report, without their line ends.
  std::vector<std::string> ReportLines() const {
    std::vector<std::string> lines;
    std::istringstream in(dir.ReadFile("analysis.lot"));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
  }
  bool Highlighted(int item) const {
    const int row = 8 + 2 * (item - 1);  // items at rows 7, 9, .. 19 of the window from row 2
    return Fg(3, row) == Colour::White && BgAt(3, row) == Colour::Red;
  }
};

TEST_F(AnalysisMenu, RefusesWithoutAFileOrWithFewerThanFiveDrawings) {
  struct Case {
    bool file;
    int drawings;
    std::string_view message;
  };
  const Case cases[] = {
      {false, 0, "File Not Selected! Please Load or Create File"},
      {false, 12, "File Not Selected! Please Load or Create File"},
      {true, 0, "Not Enough Data! Please Update or Choose Another File"},
      {true, 4, "Not Enough Data! Please Update or Choose Another File"},
  };
  for (const Case& c : cases) {
    Drawings(c.drawings);
    if (!c.file) prog.store.resultsFileName.clear();
    platform.ClearTones();
    const long long before = platform.clockMs();
    RunThrough("", [this] { RunAnalysisMenu(prog); });
    EXPECT_EQ(BottomLine(), c.message) << c.drawings;
    EXPECT_TRUE(Heard({800, 250}));
    EXPECT_EQ(platform.clockMs() - before, 250 + 2000);
    EXPECT_EQ(Row(4).find("ANALYSIS MENU"), std::string::npos);
  }
  // Five drawings are enough.
  Drawings(5);
  Menu("");
  EXPECT_NE(Row(4).find("ANALYSIS MENU"), std::string::npos) << Dump();
}

TEST_F(AnalysisMenu, MenuScreenWithTheFirstItemsExplanation) {
  Drawings(12);
  Menu("");
  EXPECT_SCREEN(2, {
                       "╔══════════════════════════════════════════════════════════════════════════════╗",
                       "║                           ┌───────────────┐                                  ║",
                       "║                           │ ANALYSIS MENU │                                  ║",
                       "║                           └───────────────┘                                  ║",
                   });
  EXPECT_EQ(Text(8, 3, 18), "Analyze Methods ");
  EXPECT_INK(8, 3, 18, Colour::White, Colour::Red);
  EXPECT_EQ(Text(20, 3, 17), "Exit           ");
  EXPECT_INK(20, 3, 17, Colour::LightCyan, Colour::Blue);
  EXPECT_EQ(Row(24), "                                                         Keys: ↑↓ ENTER TAB ESC");
  EXPECT_EQ(prog.ui.currentScreen, ScreenId::AnalysisMenu);
  EXPECT_EQ(Text(7, 22, 75), " This option checks hundreds of different statistical ");
  EXPECT_EQ(BottomLine(), "Press ENTER to analyze different methods against past lotteries");
  Menu("Down");
  EXPECT_EQ(platform.tones().back(), (ToneRecord{320, 5}));
}

TEST_F(AnalysisMenu, DigitKeysOnlyMoveTheHighlight) {
  Drawings(12);
  CurrentAnalysis();
  struct Case {
    std::string_view key;
    int item;
    std::string_view prompt;
  };
  const Case cases[] = {
      {"1", 1, "Press ENTER to review analyzed methods"},
      {"2", 2, "Press ENTER to review methods ratings"},
      {"3", 3, "Press ENTER to review hit dates"},
      {"4", 4, "Press ENTER to choose which methods will be used for predictions"},
      {"5", 5, "Press ENTER to review predicted numbers"},
      {"6", 6, "Press ENTER to change Options"},
      {"7", 7, "Press ENTER to return to the MAIN MENU"},
  };
  for (const Case& c : cases) {
    Menu(c.key);
    for (int other = 1; other <= 7; ++other)
      EXPECT_EQ(Highlighted(other), other == c.item) << c.key << " " << other;
    if (!c.prompt.empty()) {
      EXPECT_EQ(BottomLine(), c.prompt) << c.key;
    }
    EXPECT_FALSE(prog.analysis.resultsPaging || prog.analysis.ratingsPaging || prog.analysis.hitDatesPaging);
  }
  EXPECT_EQ(Text(20, 35, 43), "MAIN MENU");
  // Enter opens the item's own screen.
  const std::pair<std::string_view, std::string_view> opened[] = {
      {"4 Enter", "ENTER number of best methods to use for predictions"},
      {"5 Enter", "Press ESC to return to the ANALYSIS MENU"},
      {"6 Enter", "Do you want to see predicted numbers during Analysing Methods? (YES/NO)"},
  };
  for (const auto& [keys, prompt] : opened) {
    Menu(keys);
    EXPECT_EQ(BottomLine(), prompt) << keys;
  }
}

TEST_F(AnalysisMenu, EveryEntryShowsTheDisplaysFromTheirFirstRows) {
  Drawings(12);
  CurrentAnalysis();
  // Within one visit a display keeps its position when it is left and opened again.
  Menu("2 Enter End Esc 1 2 Enter");
  EXPECT_EQ(prog.analysis.firstShownRating, 24);
  EXPECT_EQ(Text(6, 24, 48), " Method #B25 rated 66.0% ");
  Menu("3 Enter End Esc Enter");
  EXPECT_EQ(prog.analysis.firstShownHitDate, 12);
  // A new visit starts every display from its first row, as a preview.
  Menu("2");
  EXPECT_EQ(prog.analysis.firstShownRating, 1);
  EXPECT_FALSE(prog.analysis.ratingsPaging);
  EXPECT_EQ(Text(6, 24, 50), "Average random (J) is  6.2%");
  EXPECT_EQ(BottomLine(), "Press ENTER to review methods ratings");
  Menu("3");
  EXPECT_EQ(prog.analysis.firstShownHitDate, 1);
  EXPECT_EQ(Text(6, 23, 29), " 1/1/93");
}

TEST_F(AnalysisMenu, EnterOnAnItemRunsTheAnalysisUntilOneIsCurrent) {
  LoadSample(20);
  prog.options.minimumHits = 2;
  prog.options.soundOnHit = false;
  // Enter on "Display Ratings" runs the analysis; the next Enter opens the ratings.
  Menu("2 Enter" + std::string(kAfterTheRun) + "Enter");
  ASSERT_TRUE(prog.analysis.analysisValid);
  ASSERT_TRUE(dir.Exists("analysis.lot"));
  ASSERT_GT(prog.tables.ratingCount, 17) << Dump();
  EXPECT_TRUE(prog.analysis.ratingsPaging);
  const AnalysisTables& t = prog.tables;
  std::vector<std::string> expected;
  if (t.quickPickLastDepth > 0) expected.push_back(AverageRow(AverageRandomScore(t)));
  for (int e = 1; expected.size() < 17; ++e) expected.push_back(RatingRow(t.ratingTable[e]));
  for (std::string& row : expected) row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(WindowRows(kRatingsWindow), expected) << Dump();

  // The report's last page, each line in its colour.
  Menu("1 Enter End");
  const std::vector<std::string> lines = ReportLines();
  ASSERT_GT(lines.size(), 17u);
  EXPECT_EQ(prog.analysis.analysisLineCount, 1 + static_cast<int>(lines.size()));
  EXPECT_EQ(prog.analysis.firstShownResultLine, prog.analysis.analysisLineCount - 17);
  const std::vector<std::string> page = WindowRows(kAnalysisWindow);
  for (int r = 0; r < 17; ++r) {
    std::string line = lines[static_cast<size_t>(prog.analysis.firstShownResultLine - 1 + r)];
    EXPECT_EQ(platform.screen().cell(22, 6 + r).attr & 0x8F, AnalysisLineColour(prog.ui, line)) << line;
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(page[static_cast<size_t>(r)], line) << Dump();
  }

  // Printing the ratings and the hit dates; then a change of the drawings runs it again.
  Menu("2 Enter Ctrl+P Esc 3 Enter Ctrl+P");
  const std::string printed = platform.printed();
  EXPECT_TRUE(
      printed.starts_with("Quorvantixel version 2.5s\r\n\r\nMETHODS RATINGS for file LOTTO.TXT\r\n\r\n" +
                          RatingRow(t.ratingTable[1]) + "\r\n"));
  EXPECT_NE(printed.find("DATES HIT in file LOTTO.TXT\r\n\r\n 1/2/91\r\n  Hit by: none\r\n"),
            std::string::npos);
  const std::string report = dir.ReadFile("analysis.lot");
  prog.MarkAnalysisOutOfDate();
  dir.WriteFile("analysis.lot", "");
  Menu("3 Enter");
  EXPECT_TRUE(prog.analysis.analysisValid);
  EXPECT_EQ(dir.ReadFile("analysis.lot"), report);
}

TEST_F(AnalysisMenu, AKeyInterruptsTheRunAndIsNotSeenByTheMenu) {
  LoadSample(40);
  prog.options.minimumHits = 1;
  prog.options.soundOnHit = false;
  // The 2 arrives after 30 polls, one per depth: the menu must not move to item 2.
  Menu("Enter wait:30 2");
  EXPECT_TRUE(prog.analysis.analysisValid);
  EXPECT_TRUE(Highlighted(1)) << Dump();
  EXPECT_EQ(BottomLine(), "Press ENTER to review analyzed methods");
  const std::vector<std::string> lines = ReportLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[1], " Method #A2");
  // Family A alone has depths 2..37; the run stopped within it.
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(" Method #B")) << line;
  EXPECT_EQ(prog.analysis.analysisLineCount, 1 + static_cast<int>(lines.size()));
  EXPECT_EQ(Text(6, 22, 75), std::string(54, ' '));
  EXPECT_EQ(Text(7, 22, 32), " Method #A2");
}

TEST_F(AnalysisMenu, MainMenuItemTwoOpensTheMenu) {
  dir.WriteFile("lotto.txt",
                "3/24/93 3 10 7\r\n3/27/93 4 1 45\r\n3/31/93 5 9 8\r\n4/3/93 2 6 11\r\n4/7/93 1 3 5\r\n");
  dir.WriteFile("quorvant.cfg", "LOTTO.TXT   991032 N");
  Keys("x 2 Enter");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  EXPECT_EQ(Text(4, 29, 45), "│ ANALYSIS MENU │") << Dump();
}

}  // namespace
}  // namespace qv
