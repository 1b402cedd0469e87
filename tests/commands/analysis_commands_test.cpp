// The analyze and predict commands: the files they write are those the screens write for the
// same file and options, what they print is the screens' printout, quorvant.cfg stays as it
// is, and every refusal is the program's own message.

#include "commands/analysis_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/analysis_setup.h"
#include "commands/companion_commands.h"
#include "shell/run_program.h"
#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Keys queued in a script are waiting at once and would interrupt a run; a key after this
// arrives only once the run is over.
constexpr std::string_view kAfterTheRun = " wait:100000 ";

std::string Sample(std::string_view name) {
  std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + std::string(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// A piece of a report with its line ends shown.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text)
    out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// Equal texts; otherwise where they part, with a little of each (a report can be megabytes).
::testing::AssertionResult SameText(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at > 40 ? at - 40 : 0;
  return ::testing::AssertionFailure()
         << "the texts part at byte " << at << " (sizes " << got.size() << " and " << want.size()
         << ")\n  got:  [" << Shown(got.substr(from, 80)) << "]\n  want: [" << Shown(want.substr(from, 80))
         << "]";
}

int RunCommand(const fs::path& dir, std::vector<std::string> args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int status = RunCompanionCommand(args, o, e, dir);
  out = o.str();
  err = e.str();
  return status;
}

struct OptionSet {
  std::string_view name;
  std::string_view sample;
  std::string_view config;  // names the sample, so that the program starts with it loaded
  std::vector<std::string> args;
  // In the analysis menu: the options and chosen methods typed, then the run and the printout.
  std::string keys;
};

const std::vector<OptionSet>& OptionSets() {
  static const std::vector<OptionSet> sets = {
      {"saved settings",
       "lotto649.txt",
       "lotto649.txt491036 N",
       {"analyze", "lotto649.txt"},
       "1 Enter" + std::string(kAfterTheRun) + "2 Enter Ctrl+P Esc"},
      {"numbers shown, 12 numbers, 2 hits, from C",
       "lotto649.txt",
       "lotto649.txt491036 N",
       {"analyze", "LOTTO649.TXT", "--show-numbers", "--amount", "12", "--min-hits=2", "--start", "c"},
       "6 Enter Y Down Down \"12\" Enter Down 2 Enter Down Down C Enter Esc 1 Enter" +
           std::string(kAfterTheRun) + "2 Enter Ctrl+P Esc"},
      {"saved numbers shown, amount above the range",
       "full649.txt",
       "full649.txt 491058 Y",
       {"analyze", "full649.txt", "--amount", "45", "--min-hits", "1"},
       "6 Enter Down Down \"45\" Enter Down 1 Enter Esc 1 Enter" + std::string(kAfterTheRun) +
           "2 Enter Ctrl+P Esc"},
      {"back test with best and chosen methods",
       "lotto649.txt",
       "lotto649.txt491036 N",
       {"predict", "lotto649.txt", "--for", "3/9", "--best", "5", "--methods", "A12,b5,K3", "--amount", "30"},
       "6 Enter Down Down \"30\" Enter Down Down \"3/9\" Enter Esc "
       "4 Enter \"5\" Enter Down \"A12\" Enter Down \"B5\" Enter Down \"K3\" Enter Esc "
       "5 Enter" +
           std::string(kAfterTheRun) + "Enter Ctrl+P Esc"},
      {"next drawing with the wheel hint",
       "lotto649.txt",
       "lotto649.txt491036 N",
       {"predict", "lotto649.txt", "--amount", "12", "--for", "next"},
       "6 Enter Down Down \"12\" Enter Down Down \"NEXT\" Enter Esc 5 Enter" + std::string(kAfterTheRun) +
           "Enter Ctrl+P Esc"},
      {"digit game, every hit",
       "daily3.ca",
       "daily3.ca   10101 5 Y",
       {"predict", "daily3.ca", "--start", "H"},
       "6 Enter End H Enter Esc 5 Enter" + std::string(kAfterTheRun) + "Enter Ctrl+P Esc"},
      {"no method at all",
       "decco.txt",
       "decco.txt   120 34 N",
       {"predict", "decco.txt", "--best", "0"},
       "4 Enter \"0\" Enter Esc 5 Enter" + std::string(kAfterTheRun) + "Enter Ctrl+P Esc"},
  };
  return sets;
}

TEST(AnalysisCommands, WriteWhatTheScreensWriteForTheSameOptions) {
  for (const OptionSet& set : OptionSets()) {
    SCOPED_TRACE(set.name);
    // The screens: the program started with the sample named by the configuration.
    test::TempDir screens;
    screens.WriteFile(set.sample, Sample(set.sample));
    screens.WriteFile("quorvant.cfg", set.config);
    HeadlessPlatform platform{Files(screens.path())};
    platform.Keys("x 2 Enter " + set.keys);
    EXPECT_THROW(RunProgram(platform), ScriptExhausted);
    ASSERT_TRUE(screens.Exists("analysis.lot")) << platform.Dump();

    test::TempDir command;
    command.WriteFile(set.sample, Sample(set.sample));
    command.WriteFile("quorvant.cfg", set.config);
    std::string out, err;
    ASSERT_EQ(RunCommand(command.path(), set.args, out, err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_TRUE(SameText(command.ReadFile("analysis.lot"), screens.ReadFile("analysis.lot")));
    const bool predict = set.args[0] == "predict";
    EXPECT_EQ(command.Exists("predict.lot"), predict);
    if (predict) {
      EXPECT_TRUE(SameText(command.ReadFile("predict.lot"), screens.ReadFile("predict.lot")));
    }
    // What is printed is the printout of the ratings, or of the prediction.
    EXPECT_TRUE(SameText(out, WithoutCarriageReturns(platform.printed())));
    EXPECT_EQ(command.ReadFile("quorvant.cfg"), set.config);
  }
}

// The option sets reach what they are there for.
TEST(AnalysisCommands, OptionSetsShowNumbersHintsAndNotices) {
  test::TempDir dir;
  for (std::string_view sample : {"lotto649.txt", "decco.txt"}) dir.WriteFile(sample, Sample(sample));
  dir.WriteFile("quorvant.cfg", "lotto649.txt491036 N");
  std::string out, err;
  ASSERT_EQ(RunCommand(dir.path(), {"predict", "lotto649.txt", "--amount", "12"}, out, err), 0) << err;
  EXPECT_NE(dir.ReadFile("predict.lot").find("Use Wheeling System to create tickets\r\n"), std::string::npos);
  // With the saved 6 numbers (as many as a drawing) the hint never comes.
  ASSERT_EQ(RunCommand(dir.path(), {"predict", "lotto649.txt"}, out, err), 0) << err;
  EXPECT_EQ(dir.ReadFile("predict.lot").find("Wheeling"), std::string::npos);
  ASSERT_EQ(RunCommand(dir.path(), {"analyze", "lotto649.txt", "--show-numbers"}, out, err), 0) << err;
  EXPECT_NE(dir.ReadFile("analysis.lot").find("\r\n    "), std::string::npos);
  ASSERT_EQ(RunCommand(dir.path(), {"predict", "decco.txt", "--best", "0"}, out, err), 0) << err;
  EXPECT_EQ(dir.ReadFile("predict.lot"), "\r\n           No Methods were Chosen!\r\n");
}

// methods.txt says when the report suggests the Wheeling System.
TEST(AnalysisCommands, MethodsTextSaysWhenTheWheelHintAppears) {
  std::string text = WithoutCarriageReturns(Sample("methods.txt"));
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(text.find("the drawing predicted is the next one, each method names more numbers than a drawing "
                      "holds (the option \"Amount of numbers\" is above the numbers of a drawing), and the "
                      "list is longer than a drawing"),
            std::string::npos);
  EXPECT_EQ(text.find("When the list is longer than a drawing, the report suggests"), std::string::npos);
}

TEST(AnalysisCommands, RefusalsAreTheProgramsOwnMessages) {
  test::TempDir dir;
  dir.WriteFile("quorvant.cfg", "lotto649.txt491036 N");
  dir.WriteFile("bad.txt", "1/1/91 1 2 3\r\n1/8/91 1 2\r\n");
  std::string few, many;
  for (int d = 1; d <= 4; ++d) few += std::to_string(d) + "/1/91 1 2 3 4 5 6\r\n";
  for (int d = 1; d <= 201; ++d) many += std::to_string(d % 12 + 1) + "/1/91 1 2 3 4 5 6\r\n";
  dir.WriteFile("few.txt", few);
  dir.WriteFile("many.txt", many);
  // A file of NUL bytes (as a sparse file reads) is one line: a date without numbers.
  dir.WriteFile("huge.txt", std::string(1 << 20, '\0'));
  std::string dates;
  for (int d = 1; d <= 20; ++d) dates += std::to_string(d) + "/1/91\r\n";
  dir.WriteFile("dates.txt", dates);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the beginning of what is said on standard error
  };
  const Case cases[] = {
      {{"analyze", "missing.txt"}, 1, "quorvantixel analyze: missing.txt: there is no such file\n"},
      {{"predict", "bad.txt"}, 1, "quorvantixel predict: bad.txt: Error in reading file !\n"},
      {{"analyze", "quorvant.cfg"}, 1, "quorvantixel analyze: quorvant.cfg: Error in reading file !\n"},
      {{"analyze", "few.txt"},
       1,
       "quorvantixel analyze: few.txt: Not Enough Data! Please Update or Choose Another File\n"},
      {{"predict", "many.txt"},
       1,
       "quorvantixel predict: many.txt: File to large! Up to 200 drawings allowed in this version!\n"},
      {{"analyze", "huge.txt"},
       1,
       "quorvantixel analyze: huge.txt: Not Enough Data! Please Update or Choose Another File\n"},
      // Dates without numbers: nothing to analyse, predict or test, told the same way by all three.
      {{"analyze", "dates.txt"},
       1,
       "quorvantixel analyze: dates.txt: Not Enough Data! Please Update or Choose Another File\n"},
      {{"predict", "dates.txt"},
       1,
       "quorvantixel predict: dates.txt: Not Enough Data! Please Update or Choose Another File\n"},
      {{"backtest", "dates.txt"},
       1,
       "quorvantixel backtest: dates.txt: Not Enough Data! Please Update or Choose Another File\n"},
      {{"analyze"},
       2,
       "quorvantixel analyze: analyze takes one RESULTS file\nTry 'quorvantixel analyze --help'"},
      {{"analyze", "few.txt", "--best", "3"}, 2, "quorvantixel analyze: unknown option --best\n"},
      {{"predict", "few.txt", "--min-hits", "0"},
       2,
       "quorvantixel predict: --min-hits takes a digit 1 to 9\n"},
      {{"predict", "few.txt", "--amount", "123"}, 2, "quorvantixel predict: --amount takes a number"},
      {{"predict", "few.txt", "--amount", "-3"}, 2, "quorvantixel predict: --amount takes a number"},
      {{"predict", "few.txt", "--best", "-1"}, 2, "quorvantixel predict: --best takes a number"},
      {{"predict", "few.txt", "--start", "K"},
       2,
       "quorvantixel predict: --start takes a method letter A to J\n"},
      {{"predict", "few.txt", "--for", "123456789"}, 2, "quorvantixel predict: --for takes the beginning"},
      {{"predict", "few.txt", "--methods", "A0"}, 2, "quorvantixel predict: --methods takes method codes"},
      {{"predict", "few.txt", "--methods", "A1,A2,A3,A4,A5,A6,A7,A8,A9,B1,B2"},
       2,
       "quorvantixel predict: --methods takes at most 10 methods\n"},
      {{"predict", "few.txt", "--show-numbers=yes"},
       2,
       "quorvantixel predict: --show-numbers takes no value\n"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(RunCommand(dir.path(), c.args, out, err), c.status);
    EXPECT_TRUE(err.starts_with(c.err)) << err;
    EXPECT_EQ(out, "");
    EXPECT_FALSE(dir.Exists("analysis.lot"));
    EXPECT_FALSE(dir.Exists("predict.lot"));
  }
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "lotto649.txt491036 N");
}

// A date that names no drawing leaves the next drawing, as the Options screen does; the command
// says so.
TEST(AnalysisCommands, ADateThatNamesNoDrawingPredictsTheNext) {
  test::TempDir dir;
  dir.WriteFile("lotto649.txt", Sample("lotto649.txt"));
  std::string out, err;
  ASSERT_EQ(RunCommand(dir.path(), {"predict", "lotto649.txt", "--for", "7/7/77"}, out, err), 0);
  EXPECT_EQ(err,
            "quorvantixel predict: no drawing's date begins with 7/7/77; the next drawing is predicted\n");
  EXPECT_TRUE(dir.ReadFile("predict.lot").starts_with("Best Numbers for after 9/19/92\r\n"));
}

// Without a configuration file the start-up values hold: 10 best methods, 3 hits, as many
// numbers as a drawing, numbers not shown.
TEST(AnalysisCommands, WithoutAConfigurationTheStartValuesHold) {
  test::TempDir dir;
  dir.WriteFile("lotto649.txt", Sample("lotto649.txt"));
  const AnalysisSetup setup = LoadAnalysisSetup(dir.path(), "LOTTO649.TXT");
  ASSERT_TRUE(setup.ok());
  EXPECT_EQ(setup.store.resultsFileName, "lotto649.txt");
  EXPECT_EQ(setup.store.drawingCount, 180);
  EXPECT_EQ(setup.options.bestMethodCount, 10);
  EXPECT_EQ(setup.options.minimumHits, 3);
  EXPECT_EQ(setup.options.amountOfNumbers, 6);
  EXPECT_FALSE(setup.options.showNumbersWhileAnalysing);
  EXPECT_EQ(setup.options.predictTarget, 181);
  EXPECT_EQ(setup.options.startingMethod, 'A');
  // A path names a file of another directory.
  test::TempDir elsewhere;
  const AnalysisSetup byPath = LoadAnalysisSetup(elsewhere.path(), (dir.path() / "lotto649.txt").string());
  ASSERT_TRUE(byPath.ok());
  EXPECT_EQ(byPath.store.dates, setup.store.dates);
}

}  // namespace
}  // namespace qv
