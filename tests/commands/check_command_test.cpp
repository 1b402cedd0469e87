/*
 * Runs the check command in a temporary directory and compares its exit status and both output
 * streams with figures that can be worked out by hand. The fixture writes a small game of three
 * drawings and a list of three tickets, which the tests reuse with different options or replace
 * with files of their own. The tests go from the full report through the choice of drawings,
 * prizes and JSON to input that draws a note or a refusal. Results are told on the output stream
 * and refusals on the error stream.
 */
#include "commands/check_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "commands/companion_commands.h"
#include "core/text_lines.h"
#include "support/session.h"

namespace qv {
namespace {

class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three different numbers of 1 to 8 make 56 possible drawings, the denominator behind the
    // chances expected below.
    dir.WriteFile("game.txt", "1/1/93 1 2 3\r\n1/8/93 4 5 6\r\n1/15/93 1 5 8\r\n");
    // Each line separates its numbers in another way: blanks, commas, dashes. Reports name a
    // ticket by its line, and the text after # is no part of the second one.
    dir.WriteFile("mine.txt", "1 2 4\n5,6,8  # mine\n4-5-6\n");
  }
  int Run(std::vector<std::string> args) {
    // Tests call this several times, so the text of the run before is dropped first; otherwise the
    // comparisons would see both.
    out.str("");
    err.str("");
    args.insert(args.begin(), "check");
    return RunCompanionCommand(args, out, err, dir.path());
  }

  test::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(CheckCommandTest, TheLatestDrawingBesideChance) {
  // The name is typed in capitals although the file is in small letters; it is still found, and
  // the report repeats it as typed. Against 1 5 8 the tickets match 1, 2 and 1 numbers. A ticket
  // matches two in 15 of the 56 drawings, so three tickets expect 45 / 56 = 0.804. At least one
  // ticket does so in 35 drawings, not 45, because some drawings serve two tickets: 35 / 56 =
  // 0.625.
  ASSERT_EQ(Run({"mine.txt", "GAME.TXT"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Checked 3 tickets of mine.txt (a list of tickets) against GAME.TXT (3 numbers a\n"
            "drawing of 1..8, all different).\n"
            "1/15/93  1 5 8\n"
            "  best: 2 numbers, line 2\n"
            "  tickets by numbers matched:  1: 2  2: 1\n"
            "Over 1 drawing and 3 tickets: 3 ticket-drawings.\n"
            "  Numbers  Ticket-drawings     By chance      Chance of at\n"
            "  matched     that matched    (expected)     least as many\n"
            "        0                0         0.536             1.000\n"
            "        1                2         1.607             0.518\n"
            "        2                1         0.804             0.625\n"
            "        3                0         0.054             1.000\n"
            "By chance: the exact expectation (hypergeometric: 3 numbers drawn of 8). Chance\n"
            "of at least as many: exact, every way the drawings can fall on the tickets'\n"
            "numbers counted, the tickets of a drawing together.\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CheckCommandTest, TheDrawingsChecked) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> dates;
  };
  // The latest drawing is the default, and a count above the three drawings held takes them all. A
  // full date selects its own drawing.
  const Case cases[] = {
      {{}, {"1/15/93"}},
      {{"--last", "2"}, {"1/8/93", "1/15/93"}},
      {{"--last", "50"}, {"1/1/93", "1/8/93", "1/15/93"}},
      {{"--all"}, {"1/1/93", "1/8/93", "1/15/93"}},
      {{"--date", "1/8/93"}, {"1/8/93"}},
      {{"--date", "1/1"}, {"1/1/93", "1/15/93"}},  // no drawing is dated 1/1: those beginning so
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"mine.txt", "game.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), 0) << err.str();
    std::vector<std::string> dates;
    std::istringstream lines(out.str());
    // A drawing's own line has its date followed by two blanks, which tells it from the rest of
    // the report; the date is what stands before the first blank.
    for (std::string line; std::getline(lines, line);)
      if (line.find("/93  ") != std::string::npos) dates.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(dates, c.dates) << testing::PrintToString(c.options);
  }
}

TEST_F(CheckCommandTest, PrizesCostAndJsonOverEveryDrawing) {
  // Over nine ticket-drawings, two numbers are matched three times, once in each drawing, so 3 x
  // 1.50 = 4.50 is won. Chance gives 9 x 15 / 56 x 1.50 = 3.62, and 9 / 56 = 0.160714 jackpots.
  // The jackpot has no amount, so it is counted apart and left out of the balance: 4.50 - 18 =
  // -13.50.
  ASSERT_EQ(Run({"mine.txt", "game.txt", "--all", "--prizes", "2=1.5,3=jackpot", "--cost", "2"}), 0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Prizes: 2 numbers 1.50, 3 numbers the jackpot.\n"
                      "  Won 4.50 over the drawings checked; chance gives 3.62 on average.\n"
                      "  Jackpots won: 1; chance gives 0.160714 on average.\n"
                      "  Cost: 3 tickets on 3 drawings at 2 a ticket: 18.\n"
                      "  Won less cost: -13.50; chance gives -14.38 (jackpots apart).\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("says nothing of the next\ndrawing"), std::string::npos) << text;

  ASSERT_EQ(Run({"mine.txt", "game.txt", "--all", "--prizes", "2=1.5,3=jackpot", "--json"}), 0) << err.str();
  const std::string json = out.str();
  // In by_matched the position is the count matched: on 1/8/93 the tickets match 1, 2 and 3
  // numbers, hence 0,1,1,1.
  for (const char* part :
       {"\"tickets\":[{\"name\":\"line 1\",\"numbers\":[1,2,4]},", "\"drawings\":3,",
        "{\"date\":\"1/8/93\",\"numbers\":[4,5,6],\"best\":3,\"best_tickets\":[3],\"by_matched\":[0,1,1,1]}",
        "\"matched\":[{\"numbers\":0,\"observed\":2,\"expected\":1.607", "\"prizes\":{\"won\":4.5,",
        "\"jackpots\":1,"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  EXPECT_EQ(json.back(), '\n');
}

TEST_F(CheckCommandTest, TicketsFromStandardInput) {
  // The name - stands for the stream passed as the last argument, so no ticket file is needed.
  std::istringstream input("4 5 6\n");
  ASSERT_EQ(RunCompanionCommand({"check", "-", "game.txt", "--date", "1/8/93"}, out, err, dir.path(), &input),
            0)
      << err.str();
  EXPECT_NE(out.str().find("1/8/93  4 5 6\n  best: 3 numbers, line 1\n"), std::string::npos) << out.str();
}

TEST_F(CheckCommandTest, TicketsNoDrawingCanMatchInFull) {
  // Such tickets are no error: the status stays 0 and the report explains each one. The highest
  // number drawn in the game is 8, which is why 9 is out of reach.
  dir.WriteFile("odd.txt", "1 2 9\n1 2 3 4\n");
  ASSERT_EQ(Run({"odd.txt", "game.txt"}), 0) << err.str();
  EXPECT_NE(out.str().find("line 1 (1 2 9) holds 9, which the game never draws: no drawing can match it in\n"
                           "full.\n"
                           "line 2 (1 2 3 4) holds 4 numbers, more than a drawing's 3: no drawing can match\n"
                           "it in full.\n"),
            std::string::npos)
      << out.str();
}

TEST_F(CheckCommandTest, FilesAndCommandLinesItCannotUse) {
  dir.WriteFile("bad.txt", "1 2 3\n4 x 6\n");
  // The drawings here differ in size, two numbers and then one, which makes the whole file
  // unreadable as results.
  dir.WriteFile("short.txt", "1/1/93 1 2\r\n1/2/93 1\r\n");
  dir.WriteFile("dates.txt", "1/1/93\r\n1/2/93\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;
  };
  // Status 1 goes with files or dates that cannot be used, status 2 with a command line that is
  // wrong in itself. A control byte in a file name comes back spelled out as \x1b, so the message
  // does not send it raw to the terminal.
  const Case cases[] = {
      {{"none.txt", "game.txt"}, 1, "quorvantixel check: none.txt: there is no such file"},
      {{"bad.txt", "game.txt"},
       1,
       "quorvantixel check: bad.txt, line 2: holds something that is not a number of 0 to 99 (one ticket a "
       "line, "
       "the numbers apart by blanks, commas or dashes)"},
      {{"mine.txt", "short.txt"}, 1, "quorvantixel check: short.txt: Error in reading file !"},
      {{"mine.txt", "dates.txt"}, 1, "quorvantixel check: dates.txt: holds dates without numbers"},
      {{"mine.txt", "game.txt", "--date", "2/2"},
       1,
       "quorvantixel check: game.txt: holds no drawing dated 2/2"},
      {{"a\x1b[2Jb", "game.txt"}, 1, "quorvantixel check: a\\x1b[2Jb: there is no such file"},
      {{"mine.txt"}, 2, "quorvantixel check: check takes TICKETS and RESULTS"},
      {{"mine.txt", "game.txt", "--last", "0"},
       2,
       "quorvantixel check: --last takes a count of 1 or more drawings"},
      {{"mine.txt", "game.txt", "--last", "2", "--all"},
       2,
       "quorvantixel check: give one of --last, --date and --all"},
      {{"mine.txt", "game.txt", "--prizes", "3=lots"},
       2,
       "quorvantixel check: --prizes takes counts matched and amounts, as 3=10,4=100,6=jackpot"},
      {{"mine.txt", "game.txt", "--cost", "-1"},
       2,
       "quorvantixel check: --cost takes the amount a ticket costs, as 2 or 2.50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.firstLine;
    // The first line as it is printed: wrapped at 80 columns.
    const std::string first = Wrapped(c.firstLine);
    // Only the beginning is compared, so a message may go on after its first line.
    EXPECT_EQ(err.str().substr(0, first.size()), first);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace qv
