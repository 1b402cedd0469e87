// The analysis area's own screens in the whole program: options and chosen methods typed in
// the analysis menu, a prediction from there, and what is saved on leaving.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/session.h"

namespace qv {
namespace {

// Keys queued in a script are waiting at once and would interrupt a run; a key after this
// arrives only once the run is over.
constexpr std::string_view kAfterTheRun = " wait:100000 ";

class PredictionSession : public test::Session {
 protected:
  PredictionSession() {
    // The first 30 drawings of the bundled six-number lottery, named by the configuration.
    std::ifstream in(std::string(QV_SAMPLES_DIR) + "/lotto649.txt", std::ios::binary);
    std::string line, text;
    for (int i = 0; i < 30 && std::getline(in, line); ++i) text += line + "\n";
    dir.WriteFile("lotto.txt", text);
    dir.WriteFile("quorvant.cfg", "LOTTO.TXT   491036 N");
  }
  std::vector<std::string> PredictionLines() const {
    std::vector<std::string> lines;
    std::istringstream in(dir.ReadFile("predict.lot"));
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
  }
};

TEST_F(PredictionSession, ChangedOptionsAndBestCountAreSavedOnLeaving) {
  Keys("x 2 Enter");
  // Options: show numbers, 12 numbers per method, 4 hits; then sound, target and starting
  // letter, which are not saved.
  Keys("6 Enter Y Down Down \"12\" Enter Down 4 Enter Up Up N End F Enter Esc");
  Keys("4 Enter \"25\" Enter Down \"B7\" Enter Esc");  // 25 best methods and one chosen
  Keys("Esc Esc Enter");
  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_EQ(platform.PendingKeyBytes(), 0u) << Dump();
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "LOTTO.TXT   4925412Y");
  EXPECT_FALSE(dir.Exists("analysis.lot"));  // nothing asked for an analysis
}

TEST_F(PredictionSession, BackTestFromTheMenuAnalysesFirst) {
  Keys("x 2 Enter");
  Keys("6 Enter End Up \"3/9\" Enter Esc");  // predict drawing 20, 3/9/91: 7 9 14 25 44 49
  Keys("4 Enter Down \"D5\" Enter Esc");
  // Enter on "Predict!" analyses, predicts and stays in the menu; the next Enter pages.
  Keys("5 Enter" + std::string(kAfterTheRun) + "Enter End");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  ASSERT_TRUE(dir.Exists("analysis.lot")) << Dump();
  const std::vector<std::string> lines = PredictionLines();
  ASSERT_GE(lines.size(), 9u) << dir.ReadFile("predict.lot");
  EXPECT_EQ(lines.front(), "Best Numbers for 3/9/91");
  EXPECT_EQ(lines.back(), "Numbers hit on 3/9/91: 7 9 14 25 44 49");
  // Ten best-rated methods, then D5, which repeats drawing 15.
  int methodLines = 0;
  for (const std::string& l : lines) methodLines += l.starts_with("By method ");
  EXPECT_EQ(methodLines, 11);
  EXPECT_EQ(lines.at(12), "By method D5:     9  12  31  32  33  41");
  for (const std::string& l : lines) EXPECT_NE(l, "Use Wheeling System to create tickets");
  EXPECT_EQ(BottomLine(), "Press ESC to return to the ANALYSIS MENU");
  // End: the page of 17 lines from 16 before the last, so line 2 at the top.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(test::Trimmed(Text(6, 22, 75)), "");
  EXPECT_EQ(Text(7, 22, 60), lines.at(2));
  EXPECT_EQ(Text(22, 22, 59), lines.at(17));
}

}  // namespace
}  // namespace qv
