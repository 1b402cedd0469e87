/*
 * Runs the wheel command through RunCompanionCommand, as a command line would, and checks its
 * status, its printed summary and the report it writes. Each test has its own temporary directory,
 * where best.lot is the report's name unless -o gives another. Several tests feed the report back
 * to check-wheel, so that the writer and the reader must agree on the format and on the promise.
 * Status 2 stands for a command line that is refused, 1 for a file that may not or cannot be
 * written. Step and thread counts are fixed in the runs that search, which keeps them short and
 * repeatable.
 */
#include "commands/wheel_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "commands/companion_commands.h"
#include "platform/files.h"
#include "support/session.h"

namespace qv {
namespace {

class WheelCommandTest : public ::testing::Test {
 protected:
  // The first argument is the command's name, so the same helper runs both wheel and check-wheel.
  // Both streams are emptied first; files in dir stay from one call to the next, which is why
  // later runs in a test need --force or another name.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunCompanionCommand(args, out, err, dir.path());
  }

  test::TempDir dir;
  std::ostringstream out, err;
};

TEST(WheelNumbersTest, ListsAndRanges) {
  using Numbers = std::vector<int>;
  EXPECT_EQ(ReadWheelNumbers("1-5"), (Numbers{1, 2, 3, 4, 5}));
  EXPECT_EQ(ReadWheelNumbers("12,3,7"), (Numbers{12, 3, 7}));  // in the order given
  EXPECT_EQ(ReadWheelNumbers("1-3,9,12-13"), (Numbers{1, 2, 3, 9, 12, 13}));
  EXPECT_EQ(ReadWheelNumbers("7"), (Numbers{7}));
  // Nothing is repaired or skipped: an empty item, a falling range, an open range or a space after
  // a comma makes the whole list invalid, not just that item.
  for (const char* bad : {"", "1,,2", "5-3", "a", "1-", "-3", "1-2-3", "1, 2", "3,"})
    EXPECT_EQ(ReadWheelNumbers(bad), std::nullopt) << bad;
}

// Parameters that cannot be wheeled: refused before any search, nothing written, with the
// wheel run's own message where it has one.
TEST_F(WheelCommandTest, RefusesParametersThatCannotBeWheeled) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Most rows break one rule and keep the others, so that the message shows which check answered.
  // Limits are tried just outside: 19 numbers against 18, --pick 10 and 1 against 2 to 9. With 1-6
  // and --pick 6 the count equals the pick, which is refused too: a wheel needs more numbers than
  // a ticket holds.
  const std::vector<Case> cases = {
      {{"1-19", "--pick", "6", "--guarantee", "4"}, "at most 18 numbers can be wheeled; NUMBERS has 19"},
      {{"1-6", "--pick", "6", "--guarantee", "4"},
       "Error in Parameters! Please add more Numbers or decrease Picks"},
      {{"1-8", "--pick", "9", "--guarantee", "4"},
       "Error in Parameters! Please add more Numbers or decrease Picks"},
      {{"1-12", "--pick", "5", "--guarantee", "6"}, "Error in Parameters! Please decrease Gurantee"},
      {{"1,2,3,3,5,6,7", "--pick", "3", "--guarantee", "2"}, "3 is given twice; each number is wheeled once"},
      {{"0-10", "--pick", "3", "--guarantee", "2"}, "the numbers to wheel are 1 to 99; 0 is not"},
      {{"1-9,100", "--pick", "3", "--guarantee", "2"}, "the numbers to wheel are 1 to 99; 100 is not"},
      {{"1-12", "--pick", "10", "--guarantee", "4"}, "--pick takes 2 to 9 numbers a ticket"},
      {{"1-12", "--pick", "1", "--guarantee", "1"}, "--pick takes 2 to 9 numbers a ticket"},
      {{"1-12", "--pick", "6", "--guarantee", "0"}, "--guarantee takes 1 to 9 numbers"},
      {{"1-12", "--guarantee", "4"}, "--pick K is needed"},
      {{"1-12", "--pick", "6"}, "--guarantee G is needed"},
      {{"1-x", "--pick", "6", "--guarantee", "4"}, "NUMBERS are given as 1-18 or 3,7,12,..."},
      {{"1-12", "13", "--pick", "6", "--guarantee", "4"}, "wheel takes one list of NUMBERS"},
      {{"1-12", "--pick", "6", "--guarantee", "4", "--seconds", "0"}, "--seconds takes a time"},
      {{"1-12", "--pick", "6", "--guarantee", "4", "--threads", "0"}, "--threads takes 1 to 256"},
      {{"1-12", "--pick", "6", "--guarantee", "4", "--seed", "-1"}, "--seed takes a whole number"},
      {{"1-12", "--pick", "6", "--guarantee", "4", "-o"}, "-o takes a value"},
      {{"1-12", "--pick", "6", "--guarantee", "4", "--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"wheel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 2) << c.message;
    // One message, wrapped to 80 columns, then the line that names --help.
    const std::string text = err.str();
    // The wrapping may break the message at any space, so line ends are turned back into spaces
    // before comparing. Cutting at the last "Try '" drops the closing hint, which is checked
    // separately.
    std::string message = text.substr(0, text.rfind("Try '"));
    std::replace(message.begin(), message.end(), '\n', ' ');
    EXPECT_TRUE(message.starts_with("quorvantixel wheel: " + c.message)) << text;
    EXPECT_TRUE(text.ends_with("\nTry 'quorvantixel wheel --help' for its usage.\n")) << text;
    // Measures each line without its newline. The check above has shown that the text ends in a
    // newline, so no last line escapes the loop.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, 80U) << text;
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_FALSE(dir.Exists("best.lot"));
}

TEST_F(WheelCommandTest, WritesAProvedWheelThatCheckWheelReads) {
  // ASSERT, as the rest of the test reads the output and the report of this run. 20000 steps on
  // each of 2 threads give the 40000 in the summary, and 6 numbers out of 10 can be drawn in 210
  // ways.
  ASSERT_EQ(Run({"wheel", "1-10", "--pick", "6", "--guarantee", "5", "--steps", "20000", "--threads", "2"}),
            0)
      << err.str();
  EXPECT_EQ(err.str(), "");
  const std::string printed = out.str();
  EXPECT_TRUE(
      printed.starts_with("Wheel of 10 numbers, 1 2 3 4 5 6 7 8 9 10: 6 numbers a ticket, promising 5 if 6\n"
                          "are drawn.\nSearched for at most 20000 steps a thread on 2 threads from seed 1 "
                          "(40000\nsteps).\n"))
      << printed;
  EXPECT_NE(printed.find("  the wheeling system's wheel          16 tickets\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("  the smallest known                   14 tickets\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Proved: in each of the 210 ways 6 of the 10 numbers can be drawn, a ticket holds\n"
                         "at least 5 of them.\nWrote best.lot.\n"),
            std::string::npos)
      << printed;

  const std::string report = dir.ReadFile("best.lot");
  // The heading, an empty line and numbered tickets, with "\r\n" line ends, are the form
  // check-wheel has to read back.
  EXPECT_TRUE(report.starts_with("   Wheel 10 numbers to pick 6, guarantee 5\r\n\r\n1: "));
  ASSERT_EQ(Run({"check-wheel", "best.lot"}), 0) << err.str();
  EXPECT_NE(out.str().find("The promise holds: 5 if 6 are drawn"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("interrupted"), std::string::npos) << out.str();

  // The same seed and steps give the same wheel; an existing report is kept without --force.
  ASSERT_EQ(Run({"wheel", "1-10", "--pick", "6", "--guarantee", "5", "--steps", "20000", "--threads", "2"}),
            1);
  // Status 1, not 2: the command line is valid and only the existing file stands in the way.
  EXPECT_EQ(err.str(), "quorvantixel wheel: best.lot exists; add --force to replace it\n");
  ASSERT_EQ(Run({"wheel", "1-10", "--pick", "6", "--guarantee", "5", "--steps", "20000", "--threads", "2",
                 "-o", "again.lot"}),
            0)
      << err.str();
  // Equal bytes under two file names show that two threads do not make the result vary, and that
  // the report does not carry its own name.
  EXPECT_EQ(dir.ReadFile("again.lot"), report);
  // The options are written with "=" here, where the runs above give the value as the next
  // argument; both forms must be read.
  ASSERT_EQ(Run({"wheel", "1-10", "--pick=6", "--guarantee=5", "--steps=20000", "--threads=2", "--seed=9",
                 "--force", "--quiet"}),
            0)
      << err.str();
  EXPECT_NE(out.str().find("from seed 9"), std::string::npos);
}

// --force replaces only an earlier wheel report: a results file (the program's or a file a
// running copy holds) or any other file stays, with one line.
TEST_F(WheelCommandTest, ForceReplacesOnlyAnEarlierWheelReport) {
  // Ends with "-o", so each use has to append a file name. --force is already in the list, so a
  // refusal below happens in spite of it.
  const std::vector<std::string> wheel = {"wheel",   "1-8", "--pick",    "6", "--guarantee", "4",
                                          "--steps", "100", "--threads", "1", "--force",     "-o"};
  dir.WriteFile("lotto.txt", "3/24/93 3 10 7\r\n3/27/93 4 12 45\r\n");
  // Its line has the form of a results file as well, yet the expected message is the one about a
  // running copy, so that check has to win over the other.
  dir.WriteFile("held.txt", "3/24/93 3 10 7\r\n");
  dir.WriteFile("notes.txt", "my notes\r\n");
  // A second Files object on the same directory plays the running copy. It is declared outside the
  // loop so that it outlives the runs that must find held.txt claimed.
  Files running(dir.path());
  ASSERT_TRUE(running.Claim("held.txt"));
  struct Case {
    const char* file;
    const char* said;
  };
  const Case cases[] = {
      {"lotto.txt", "lotto.txt is a results file; nothing written"},
      {"held.txt", "held.txt is in use by a running copy of quorvantixel; nothing written"},
      {"notes.txt", "notes.txt exists and is no wheel report; nothing written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = dir.ReadFile(c.file);
    std::vector<std::string> args = wheel;
    args.emplace_back(c.file);
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err.str(), "quorvantixel wheel: " + std::string(c.said) + "\n");
    EXPECT_EQ(out.str(), "");  // refused before the search
    EXPECT_EQ(dir.ReadFile(c.file), before);
  }
  std::vector<std::string> args = wheel;
  args.emplace_back("w.lot");
  ASSERT_EQ(Run(args), 0) << err.str();
  const std::string report = dir.ReadFile("w.lot");
  // The extra empty line makes the file differ from what the command writes. Without it the last
  // comparison would also pass if the file had been left alone.
  dir.WriteFile("w.lot", report + "\r\n");  // still a wheel report, and replaced
  EXPECT_EQ(Run(args), 0) << err.str();
  EXPECT_EQ(dir.ReadFile("w.lot"), report);
}

// Wheels that leave numbers on no ticket (8/6/4: one ticket; 13/6/3: two tickets over 12 of the
// 13) are proved over all the numbers, and check-wheel counts the same ways over the same numbers.
TEST_F(WheelCommandTest, AWheelWithNumbersOnNoTicketIsCheckedAsItWasProved) {
  struct Case {
    std::string numbers, pick, guarantee;
    std::string found, proved, checked;
  };
  // One ticket of 6 out of 8 leaves 2 numbers out, so a draw of 6 has at least 4 on it. For 13
  // numbers, two separate tickets leave 1 out, so at least 5 drawn numbers fall on the two and one
  // ticket holds 3 or more. The ways to draw are 28 and 1716.
  for (const Case& c : std::vector<Case>{
           {"1-8", "6", "4", "  the wheel found                       1 ticket\n",
            "Proved: in each of the 28 ways 6 of the 8 numbers", "best.lot: 8 numbers, 1 ticket of 6,"},
           {"1-13", "6", "3", "  the wheel found                       2 tickets\n",
            "Proved: in each of the 1716 ways 6 of the 13 numbers", "best.lot: 13 numbers, 2 tickets of 6,"},
       }) {
    SCOPED_TRACE(c.numbers + "/" + c.pick + "/" + c.guarantee);
    // --force is needed from the second case on, as best.lot of the case before is still there.
    ASSERT_EQ(Run({"wheel", c.numbers, "--pick", c.pick, "--guarantee", c.guarantee, "--steps", "100",
                   "--threads", "1", "--force"}),
              0)
        << err.str();
    EXPECT_NE(out.str().find(c.found), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(c.proved), std::string::npos) << out.str();
    ASSERT_EQ(Run({"check-wheel", "best.lot"}), 0) << err.str();
    EXPECT_TRUE(out.str().starts_with(c.checked)) << out.str();
    // Takes the count out of the expected proof line: "28 ways 6 of the 8 numbers" gives "28". The
    // check-wheel output is then searched for the same figure, so the two commands cannot count
    // differently unnoticed.
    const std::string ways = c.proved.substr(std::string("Proved: in each of the ").size());
    const std::string cases = ways.substr(0, ways.find(' '));
    // Builds the start of a table row: the numbers drawn, then the count set to the right in 8
    // columns. "28" gets 6 spaces before it and "1716" gets 4.
    EXPECT_NE(out.str().find("  " + c.pick + std::string(8 - cases.size(), ' ') + cases + " "),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("The promise holds: " + c.guarantee + " if " + c.pick + " are drawn"),
              std::string::npos)
        << out.str();
  }
}

// The smallest known wheel of 16/5/4 is one this program found: the line says so.
TEST_F(WheelCommandTest, ASmallestKnownWheelFoundHereIsMarked) {
  ASSERT_EQ(Run({"wheel", "1-16", "--pick", "5", "--guarantee", "4", "--steps", "100", "--threads", "1"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("  the smallest known (this program)   112 tickets\n"), std::string::npos)
      << out.str();
  // The counterpart without the mark: the words "(this program)" must be missing here, while the
  // count still ends in the same column. The wheel above has left best.lot behind, hence --force.
  ASSERT_EQ(Run({"wheel", "1-14", "--pick", "5", "--guarantee", "4", "--steps", "100", "--threads", "1",
                 "--force"}),
            0)
      << err.str();
  EXPECT_NE(out.str().find("  the smallest known                   69 tickets\n"), std::string::npos)
      << out.str();
}

TEST_F(WheelCommandTest, AReportThatCannotBeWrittenIsSaidSo) {
  // The folder no-folder does not exist, so the report cannot be created. The reason in
  // parentheses is not compared, only the text on both sides of it.
  EXPECT_EQ(
      Run({"wheel", "1-8", "--pick", "3", "--guarantee", "2", "--steps", "100", "-o", "no-folder/w.lot"}), 1);
  EXPECT_TRUE(err.str().starts_with("quorvantixel wheel: w.lot could not be written (")) << err.str();
  EXPECT_NE(err.str().find("); nothing written\n"), std::string::npos) << err.str();
  // The summary may have been printed by then, but it must not claim that a file was written.
  EXPECT_EQ(out.str().find("Wrote"), std::string::npos);
}

TEST_F(WheelCommandTest, TheNumbersInAnyOrderAreWrittenInRisingOrder) {
  // Sorted, the list is 3 7 12 19 25 31 40, so the first ticket must begin with 3 and 7 although
  // 40 was typed first.
  ASSERT_EQ(Run({"wheel", "40,3,25,7,31,12,19", "--pick", "3", "--guarantee", "2", "--steps", "5000",
                 "--threads", "1", "-o", "mine.lot"}),
            0)
      << err.str();
  const std::string report = dir.ReadFile("mine.lot");
  EXPECT_TRUE(report.starts_with("   Wheel 7 numbers to pick 3, guarantee 2\r\n\r\n1:   3  7 "));
  ASSERT_EQ(Run({"check-wheel", "mine.lot"}), 0) << err.str();
  EXPECT_NE(out.str().find("mine.lot: 7 numbers, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("The promise holds: 2 if 3 are drawn"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace qv
