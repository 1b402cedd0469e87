// The back test's walk-forward against the screens: for a few drawings, a program just started
// with the file, "Predict for:" set to the drawing on the Options screen and "Predict!" pressed;
// the predict.lot it writes holds the combined pick and the best method's line the back test
// counted for that drawing.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "analysis/backtest.h"
#include "commands/analysis_setup.h"
#include "methods/catalogue.h"
#include "results/results_format.h"
#include "support/session.h"

namespace qv {
namespace {

constexpr int kDrawings = 30;

// The first 30 drawings of a sample, and the saved settings the program starts with.
struct Game {
  const char* sample;
  const char* name;  // in the working directory
  const char* config;
  int target;
};

std::string FirstDrawingsOf(const char* sample) {
  std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + sample, std::ios::binary);
  std::string line, text;
  for (int i = 0; i < kDrawings && std::getline(in, line); ++i) text += line + "\n";
  return text;
}

std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> numbers;
  std::istringstream in{std::string(text)};
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

class BacktestScreens : public test::Session, public ::testing::WithParamInterface<Game> {
 protected:
  BacktestScreens() {
    dir.WriteFile(GetParam().name, FirstDrawingsOf(GetParam().sample));
    dir.WriteFile("quorvant.cfg", GetParam().config);
  }
  std::vector<std::string> PredictionLines() const {
    std::vector<std::string> lines;
    std::istringstream in(dir.ReadFile("predict.lot"));
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
  }
};

TEST_P(BacktestScreens, TheWalkForwardCountsWhatPredictWrites) {
  const int target = GetParam().target;
  const ResultsReading reading = ReadResultsText(FirstDrawingsOf(GetParam().sample));
  const std::string date = reading.drawings.dates[static_cast<size_t>(target)];

  // The screens: Options, "Predict for:" the drawing's date; then "Predict!", which analyses
  // first and stays in the menu (the script ends there).
  Keys("x 2 Enter 6 Enter End Up \"" + date + "\" Enter Esc 5 Enter");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
  const std::vector<std::string> lines = PredictionLines();
  ASSERT_GE(lines.size(), 7u) << dir.ReadFile("predict.lot");
  ASSERT_EQ(lines.front(), "Best Numbers for " + date);
  std::vector<int> pick, bestLine;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "By all above methods: ") pick = NumbersOf(lines[i + 1]);
  std::string bestMethod;
  if (lines.at(2).starts_with("By method ")) {
    const size_t colon = lines[2].find(':');
    bestMethod = lines[2].substr(10, colon - 10);
    bestLine = NumbersOf(lines[2].substr(colon + 1));
  }
  const std::string drawn = lines.back().substr(lines.back().find(':') + 1);
  const std::vector<int> drawnNumbers = NumbersOf(drawn);

  // The back test on the same file, loaded with the same saved settings, from this drawing.
  const AnalysisSetup setup = LoadAnalysisSetup(dir.path(), GetParam().name);
  ASSERT_TRUE(setup.ok());
  const DrawingStore& store = setup.store;
  const AnalysisOptions& options = setup.options;
  BacktestSettings settings;
  settings.trials = 1;
  settings.from = target;
  BacktestResult result;
  ASSERT_TRUE(RunBacktest(store, options, settings, {}, result));
  const WalkForwardStep& step = result.walkForward.steps.front();
  ASSERT_EQ(step.drawing, target);
  if (target >= 20) {
    EXPECT_FALSE(pick.empty()) << "the later drawings have a combined pick to compare";
  }
  EXPECT_EQ(step.pick, pick);
  EXPECT_EQ(step.bestMethod.family == 0 ? "" : MethodText(step.bestMethod), bestMethod);
  EXPECT_EQ(step.bestMethodNumbers, bestLine);
  EXPECT_EQ(step.drawn, drawnNumbers);
  const std::set<int> picked(pick.begin(), pick.end()), best(bestLine.begin(), bestLine.end());
  int pickHits = 0, bestHits = 0;
  for (int n : drawnNumbers) {
    pickHits += picked.count(n) > 0;
    bestHits += best.count(n) > 0;
  }
  EXPECT_EQ(step.pickHits.hits, pickHits);
  EXPECT_EQ(step.pickHits.numbers, static_cast<int>(picked.size()));
  EXPECT_EQ(step.bestMethodHits.hits, bestHits);
}

// Of the lotto (amount 6, minimum hits 3, best 10) an early drawing with few methods rated, one
// in the middle and the last; of the digit game, where a drawing repeats digits and the hits
// are the positions whose digit the pick holds (amount 3, minimum hits 2, best 10), two.
INSTANTIATE_TEST_SUITE_P(Drawings, BacktestScreens,
                         ::testing::Values(Game{"lotto649.txt", "lotto.txt", "LOTTO.TXT   491036 N", 8},
                                           Game{"lotto649.txt", "lotto.txt", "LOTTO.TXT   491036 N", 20},
                                           Game{"lotto649.txt", "lotto.txt", "LOTTO.TXT   491036 N", 30},
                                           Game{"daily3.ca", "daily3.ca", "DAILY3.CA   101023 N", 20},
                                           Game{"daily3.ca", "daily3.ca", "DAILY3.CA   101023 N", 30}));

}  // namespace
}  // namespace qv
