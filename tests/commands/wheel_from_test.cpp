// "wheel --from": the numbers to wheel taken from a prediction report or its printed copy.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/companion_commands.h"
#include "support/session.h"

namespace qv {
namespace {

// Method A2 runs over two lines, so its numbers end at 11 and not at 9. The combined pick has 20
// numbers, two more than a wheel takes, and is not in rising order: 4 and 9, which both methods
// name, come first. Tests rely on these counts and on the order.
constexpr std::string_view kReport =
    "Best Numbers for after 1/2/93\r\n"
    "\r\n"
    "By method A2:     1   2   3   4   5   6   7   8   9\r\n"
    "               10  11\r\n"
    "By method B3:     4   9  17\r\n"
    "\r\n"
    "By all above methods: \r\n"
    "4 9 1 2 3 5 6 7 8 10 11 17 20 21 22 23 24 25 26 27 \r\n"
    "\r\n"
    "Use Wheeling System to create tickets\r\n";

class WheelFromTest : public ::testing::Test {
 protected:
  // Puts the command's name in front and the fixed options behind, so a test lists only what it is
  // about. The vector is a copy, which leaves the tables of cases unchanged. --force lets a test
  // run several times over the same best.lot.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), "wheel");
    for (const char* fixed : {"--steps", "20", "--threads", "1", "--force"}) args.emplace_back(fixed);
    return RunCompanionCommand(args, out, err, dir.path());
  }
  // Reads from a copy of the output, so out can still be examined afterwards. If there are fewer
  // lines than asked for, the text is just shorter and the comparison shows it.
  std::string FirstLines(size_t count) const {
    std::istringstream lines(out.str());
    std::string text;
    std::string line;
    for (size_t i = 0; i < count && std::getline(lines, line); ++i) text += line + "\n";
    return text;
  }

  test::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(WheelFromTest, TheCombinedPickAsThePlayerWouldTypeIt) {
  dir.WriteFile("predict.lot", kReport);
  // The file was written in small letters: its name is found in any case, and the message repeats
  // it as typed.
  ASSERT_EQ(Run({"--from", "PREDICT.LOT", "--pick", "3", "--guarantee", "2"}), 0) << err.str();
  EXPECT_EQ(FirstLines(4),
            "From PREDICT.LOT, the combined pick of \"Best Numbers for after 1/2/93\": 4 9 1 2\n"
            "3 5 6 7 8 10 11 17 20 21 22 23 24 25.\n"
            "Left out 26 27: a wheel takes at most 18 numbers, the first 18 are wheeled (the\n"
            "pick lists the most named first).\n");
  // 42 characters are the whole heading without its line end. It must say 18, the numbers kept,
  // and not the 20 of the report.
  EXPECT_EQ(dir.ReadFile("best.lot").substr(0, 42), "   Wheel 18 numbers to pick 3, guarantee 2");
}

TEST_F(WheelFromTest, AMethodsLineAndAPrintedPrediction) {
  dir.WriteFile("predict.lot", kReport);
  // The method is typed in small letters and shown as A2. All 11 numbers are expected, those of
  // the continued line included.
  ASSERT_EQ(Run({"--from", "predict.lot", "--method", "a2", "--pick", "6", "--guarantee", "3"}), 0)
      << err.str();
  EXPECT_EQ(FirstLines(2),
            "From predict.lot, method A2 of \"Best Numbers for after 1/2/93\": 1 2 3 4 5 6 7 8\n"
            "9 10 11.\n");

  const std::string printout = "Quorvantixel version 2.5s\r\n\r\nPREDICTIONS for file LOTTO.TXT\r\n\r\n";
  // Two predictions one after the other, each under its own printed heading. They differ in date
  // and numbers, so the output tells which one was read.
  dir.WriteFile("lpt1.prn", printout + std::string(kReport) + "\r\n\r\n" + printout +
                                "Best Numbers for after 5/5/95\r\n\r\nBy method C4:     1   2   3   4\r\n\r\n"
                                "By all above methods: \r\n1 2 3 \r\n\r\n\r\n\r\n");
  // Without --index the last prediction of the printout is taken. Only the first line is compared,
  // which the wrapping cuts off in the middle of the title.
  ASSERT_EQ(Run({"--from", "lpt1.prn", "--pick", "2", "--guarantee", "2"}), 0) << err.str();
  EXPECT_EQ(FirstLines(1),
            "From lpt1.prn (printed prediction 2 of 2), the combined pick of \"Best Numbers\n");
  // --index counts from 1, and --method then looks inside that prediction only: B3 is in the first
  // and not in the second.
  ASSERT_EQ(Run({"--from", "lpt1.prn", "--index", "1", "--method", "B3", "--pick", "2", "--guarantee", "1"}),
            0)
      << err.str();
  EXPECT_EQ(FirstLines(2),
            "From lpt1.prn (printed prediction 1 of 2), method B3 of \"Best Numbers for after\n"
            "1/2/93\": 4 9 17.\n");
}

// A report that gives no numbers to wheel is refused in one line, as bad NUMBERS are.
TEST_F(WheelFromTest, ReportsThatGiveNoNumbersToWheel) {
  dir.WriteFile("predict.lot", kReport);
  dir.WriteFile("none.lot", "\r\n           No Methods were Chosen!\r\n");
  dir.WriteFile("wheel.lot", "   Wheel 4 numbers to pick 2, guarantee 1\r\n\r\n1:   3  4\r\n2:   1  2\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Method B3 has 3 numbers, and a wheel of 3 a ticket needs at least 4, so it is refused although
  // its line is read correctly. These messages stay on one line even beyond 80 columns and have no
  // hint about --help after them, as the whole of err is compared.
  const Case cases[] = {
      {{"--from", "predict.lot", "--method", "J9", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: predict.lot: holds no line of method J9\n"},
      {{"--from", "predict.lot", "--method", "B3", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: predict.lot: method B3 gives 3 numbers to wheel: a wheel of 3 a ticket needs at "
       "least 4\n"},
      {{"--from", "none.lot", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: none.lot: line 2: holds no method's numbers: \"No Methods were Chosen!\"\n"},
      {{"--from", "wheel.lot", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: wheel.lot: line 1: is not a prediction report: no line \"Best Numbers for\" "
       "where it "
       "begins\n"},
      {{"--from", "missing.lot", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: missing.lot: there is no such file\n"},
      {{"--from", "predict.lot", "--index", "2", "--pick", "3", "--guarantee", "2"},
       "quorvantixel wheel: predict.lot: line 1: is a report, not a printed copy: --index does not apply\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.message;
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
  // Every case asked for --force through Run, so a refusal that came after the writing would have
  // left this file.
  EXPECT_FALSE(dir.Exists("best.lot"));
  // NUMBERS and --from together, or --method alone: the command line is not understood.
  EXPECT_EQ(Run({"1-8", "--from", "predict.lot", "--pick", "3", "--guarantee", "2"}), 2);
  // Compares only up to the first line end; whatever follows the message is left open.
  EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
            "quorvantixel wheel: wheel takes NUMBERS or --from FILE, not both");
  // NUMBERS alone would be a valid wheel, so it is --method without --from that has to cause the
  // refusal.
  EXPECT_EQ(Run({"1-8", "--method", "A2", "--pick", "3", "--guarantee", "2"}), 2);
  EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
            "quorvantixel wheel: --method and --index go with --from FILE");
}

}  // namespace
}  // namespace qv
