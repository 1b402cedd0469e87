/*
 * Drives the import and check-wheel commands in process, with a temporary directory standing in
 * for the current one. A test puts source files there, passes an argument list to Run, then
 * compares the exit status, both output streams and the files left behind. The statuses separate
 * three outcomes: 0 for done, 1 for a file that could not be used or written, 2 for a command line
 * that was not understood. Messages are compared to the letter, so a change of wording in the
 * commands has to be made here too.
 */
#include "shell/companion_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/session.h"
#include "wheel/wheel_engine.h"

namespace qv {
namespace {

class CompanionTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    // Both streams are emptied first, so a test that calls Run several times checks the text of
    // the last call alone.
    out.str("");
    err.str("");
    return RunCompanionCommand(args, out, err, dir.path());
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting lets the tests compare against a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // GoogleTest builds a new fixture for each test, so files written by one test are not seen by
  // the next.
  test::TempDir dir;
  std::ostringstream out, err;
};

// The two good lines stand newest first, so a correct import has to reverse them. The last line
// has a day 32 and must be refused without stopping the rest.
constexpr std::string_view kSource =
    "Draw Date,Winning Numbers,Bonus\r\n12/19/2026,03 12 19 27 33 41,07\r\n3/5/2026,01 02 03 04 05 06,08\r\n"
    "12/32/2026,1 2 3 4 5 6,9\r\n";

TEST_F(CompanionTest, ImportWritesTheResultsFileAndSaysWhat) {
  dir.WriteFile("history.csv", kSource);
  // Column 2 holds six numbers and the Bonus column a seventh; --numbers 6 keeps the first six, so
  // 07 and 08 do not reach the results file.
  EXPECT_EQ(Run({"import", "history.csv", "LOTTO.TXT", "--numbers", "6"}), 0) << err.str();
  // A new file gets its name in lower case, as the program gives it.
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/5/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n");
  EXPECT_EQ(
      out.str(),
      "Read history.csv: comma separated, a header row, newest first, dates as month/day/year in column 1, "
      "numbers from columns 2-3 (the first 6).\n"
      "Wrote lotto.txt: 2 drawings of 6 numbers, largest number 41, from 3/5/26 to 12/19/26.\n"
      "Refused 1 line of the source (listed on standard error).\n");
  // The refused line is counted from 1 with the header included: header 1, two drawings 2 and 3,
  // the bad date 4. The import still ends with 0.
  EXPECT_EQ(err.str(), "quorvantixel import: history.csv: line 4 refused: unreadable date '12/32/2026'\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"history.csv", "lotto.txt"}));  // no temporary file left
}

TEST_F(CompanionTest, ImportNotesDigitGamesAndOlderDrawings) {
  std::string daily = "Date;N1;N2;N3\n";
  // 28 days in each of 8 months make 224 drawings, 24 more than the 200 a results file holds. The
  // day loop is the outer one, so the lines are not in date order.
  for (int day = 1; day <= 28; ++day)
    for (int month = 1; month <= 8; ++month)
      daily += "2026-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day) + ";" +
               std::to_string(day % 10) + ";1;2\n";
  dir.WriteFile("daily.txt", daily);
  EXPECT_EQ(Run({"import", "daily.txt", "daily3.ca"}), 0) << err.str();
  EXPECT_NE(out.str().find("A digit game: every 0 is written as 10"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Left out 24 older drawings: a results file holds the most recent 200.\n"),
            std::string::npos)
      << out.str();
  // By date, the 24 drawings left out are January 1 to 24, so the file begins with January 25,
  // whose first number is 25 % 10 = 5.
  EXPECT_TRUE(dir.ReadFile("daily3.ca").starts_with("1/25/26 5 1 2\r\n"));
}

TEST_F(CompanionTest, ImportNeverReplacesAFileUnlessForced) {
  dir.WriteFile("history.csv", kSource);
  // The name on disk differs from the argument in case only. It must still count as the same file,
  // and the message gives the spelling on disk.
  dir.WriteFile("Lotto.txt", "1/1/26 1 2\r\n");
  EXPECT_EQ(Run({"import", "history.csv", "lotto.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: Lotto.txt exists; add --force to replace it\n");
  EXPECT_EQ(dir.ReadFile("Lotto.txt"), "1/1/26 1 2\r\n");
  // The forced import writes into the existing spelling, Lotto.txt. This line also covers an
  // option ahead of the names and the --numbers=6 form.
  EXPECT_EQ(Run({"import", "--force", "history.csv", "lotto.txt", "--numbers=6"}), 0) << err.str();
  EXPECT_EQ(dir.ReadFile("Lotto.txt"), "3/5/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n");
}

TEST_F(CompanionTest, BadSourcesLeaveNoFile) {
  struct Case {
    std::string_view name;
    std::string content;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "quorvantixel import: src is empty; nothing written\n"},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10),
       "quorvantixel import: src is not a text file (it holds control characters); nothing written\n"},
      {"only a header", "Date,N1,N2\r\n",
       "quorvantixel import: src holds only a header row and no drawings; nothing written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.WriteFile("src", c.content);
    EXPECT_EQ(Run({"import", "src", "out.txt"}), 1);
    EXPECT_EQ(err.str(), c.message);
    // The source is still the one entry, so neither out.txt nor a temporary file was left.
    EXPECT_EQ(Entries(), std::vector<std::string>{"src"});
  }
  EXPECT_EQ(Run({"import", "missing.csv", "out.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: missing.csv: there is no such file\n");
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_EQ(Run({"import", "folder", "out.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: folder: is a directory\n");
}

TEST_F(CompanionTest, CommandLinesThatCannotBeUnderstood) {
  dir.WriteFile("history.csv", kSource);
  // Values sit just outside their limits where there is one: 11 for a count up to 10, 100 for a
  // number up to 99, and thirteen.char with 13 characters for a limit of 12. WHEEL.LOT shows that
  // the program's own names are refused in upper case and even with --force.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"import"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv", "a.txt", "b.txt"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv", "a.txt", "--numbers", "11"}, "--numbers takes a count of 1 to 10"},
      {{"import", "history.csv", "a.txt", "--numbers"}, "--numbers takes a count of 1 to 10"},
      {{"import", "history.csv", "a.txt", "--columns", "3-2"}, "--columns takes A-B, columns counted from 1"},
      {{"import", "history.csv", "a.txt", "--columns", "0"}, "--columns takes A-B, columns counted from 1"},
      {{"import", "history.csv", "a.txt", "--date-format", "YMD"},
       "--date-format takes MDY (month/day/year) or DMY (day/month/year)"},
      {{"import", "history.csv", "a.txt", "--zero-as", "100"}, "--zero-as takes a number of 0 to 99"},
      {{"import", "history.csv", "a.txt", "--frobnicate"}, "unknown option --frobnicate"},
      {{"import", "history.csv", "sub/a.txt"},
       "NAME must be a file name of the current directory of at most 12 characters, without blanks"},
      {{"import", "history.csv", "thirteen.char"},
       "NAME must be a file name of the current directory of at most 12 characters, without blanks"},
      {{"import", "history.csv", "WHEEL.LOT", "--force"}, "NAME may not be one of the program's own files"},
      {{"import", "history.csv", "quorvant.cfg"}, "NAME may not be one of the program's own files"},
      {{"import", "history.csv", "a b.txt"},
       "NAME must be a file name of the current directory of at most 12 characters, without blanks"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(Run(args), 2);
    // Only the beginning is compared, so the usage text after the message can change freely.
    EXPECT_TRUE(err.str().starts_with("quorvantixel import: " + message + "\nUsage:\n")) << err.str();
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
}

TEST_F(CompanionTest, CheckWheelReadsTheWheelReportOfTheDirectory) {
  EXPECT_EQ(Run({"check-wheel"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel check-wheel: wheel.lot: there is no such file\n");

  dir.WriteFile("WHEEL.LOT", WheelHeading(4, 2, 1) +
                                 "\r\n\r\n1:   3  4\r\n2:   1  2\r\n\r\nTotal 6 combinations checked\r\n");
  EXPECT_EQ(Run({"check-wheel"}), 0) << err.str();
  // The tickets are 3 4 and 1 2. Any single number is on one of them, hence 100% for m = 1. Of the
  // 6 pairs, 1 2 and 3 4 lie on one ticket, 2 / 6 = 33.3%; the other four are split, so the best
  // ticket holds 1, which is the least and meets the promise.
  EXPECT_EQ(out.str(),
            "wheel.lot: 4 numbers, 2 tickets of 2, promising 1 if 2 are drawn.\n"
            "For m of the drawn numbers among the wheeled ones, in every way they can fall: the share of\n"
            "the ways in which the best ticket holds at least k of them, and the least it holds.\n"
            "\n"
            "  m      cases  least     k=1     k=2\n"
            "  1          4      1  100.0%\n"
            "  2          6      1  100.0%   33.3%\n"
            "\n"
            "The promise holds: 1 if 2 are drawn.\n");

  // A line of drawings is readable text but no wheel heading, so this fails with status 1, while
  // two file names below are a usage error with status 2.
  dir.WriteFile("other.lot", "3/24/93 3 10 7\r\n");
  EXPECT_EQ(Run({"check-wheel", "other.lot"}), 1);
  EXPECT_EQ(
      err.str(),
      "quorvantixel check-wheel: other.lot, line 1: is not a wheel report: its first line is not a wheel "
      "heading\n");
  EXPECT_EQ(Run({"check-wheel", "a", "b"}), 2);
}

}  // namespace
}  // namespace qv
