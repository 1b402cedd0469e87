/*
 * Runs the companion commands through RunCompanionCommand in a temporary directory and checks the
 * exit status, the exact words on both streams and the files left behind. The fixture's Run
 * empties the streams and passes the directory, and Entries lists what is in it, so a test can
 * prove that a refused command wrote nothing. Across the tests, status 2 stands for arguments that
 * are not accepted, 1 for a file or its content that cannot be used, 3 for a wheel that breaks its
 * promise and 130 for an interrupt. The later tests use FIFOs, links, permissions and signals, so
 * they need a POSIX system.
 */
#include "commands/companion_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "core/text_lines.h"
#include "platform/files.h"
#include "support/file_calls.h"
#include "support/session.h"
#include "wheel/wheel_engine.h"

namespace qv {
namespace {

class CompanionTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    // Both streams are emptied first, so a check after Run sees the words of that run alone. Text
    // that is needed after another Run has to be copied before it.
    out.str("");
    err.str("");
    return RunCompanionCommand(args, out, err, dir.path());
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before a test
    // compares them with a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
  std::ostringstream out, err;
};

constexpr std::string_view kSource =
    "Draw Date,Winning Numbers,Bonus\r\n12/19/2026,03 12 19 27 33 41,07\r\n3/5/2026,01 02 03 04 05 06,08\r\n"
    "12/32/2026,1 2 3 4 5 6,9\r\n";

TEST_F(CompanionTest, ImportWritesTheResultsFileAndSaysWhat) {
  dir.WriteFile("history.csv", kSource);
  EXPECT_EQ(Run({"import", "history.csv", "LOTTO.TXT", "--numbers", "6"}), 0) << err.str();
  // A new file gets its name in lower case, as the program gives it.
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/5/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n");
  // The report is compared whole, with its line breaks. The source runs from 12/19 back to 3/5,
  // but the file and the dates named here run from the oldest drawing to the newest.
  EXPECT_EQ(out.str(),
            "Read history.csv: comma separated, a header row, newest first, dates as\n"
            "month/day/year in column 1, numbers from column 2 (the first 6).\n"
            "Wrote lotto.txt: 2 drawings of 6 numbers, largest number 41, from 3/5/26 to\n"
            "12/19/26.\n"
            "Refused 1 line of the source (listed on standard error).\n");
  EXPECT_EQ(err.str(), "quorvantixel import: history.csv: line 4 refused: unreadable date '12/32/2026'\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"history.csv", "lotto.txt"}));  // no temporary file left
}

TEST_F(CompanionTest, ImportNotesDigitGamesAndOlderDrawings) {
  std::string daily = "Date;N1;N2;N3\n";
  // 28 days of 8 months make 224 drawings, 24 more than the 200 a results file holds. The months
  // change fastest, so the source is not in date order and the import has to sort before it cuts.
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
  // The 24 oldest are January 1 to 24, so the file must begin with January 25, whose first number
  // is 25 % 10 = 5.
  EXPECT_TRUE(dir.ReadFile("daily3.ca").starts_with("1/25/26 5 1 2\r\n"));
}

TEST_F(CompanionTest, ImportNeverReplacesAFileUnlessForced) {
  dir.WriteFile("history.csv", kSource);
  dir.WriteFile("Lotto.txt", "1/1/26 1 2\r\n");
  // The name asked for differs from the existing file only in case, and that counts as the same
  // file. Otherwise a second file would appear beside it on a file system that tells cases apart.
  EXPECT_EQ(Run({"import", "history.csv", "lotto.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: Lotto.txt exists; add --force to replace it\n");
  EXPECT_EQ(dir.ReadFile("Lotto.txt"), "1/1/26 1 2\r\n");
  EXPECT_EQ(Run({"import", "--force", "history.csv", "lotto.txt", "--numbers=6"}), 0) << err.str();
  // A forced import writes over the file under the name it already has, so the capital L stays,
  // unlike a new file's name, which is put in lower case.
  EXPECT_EQ(dir.ReadFile("Lotto.txt"), "3/5/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n");
}

TEST_F(CompanionTest, BadSourcesLeaveNoFile) {
  struct Case {
    std::string_view name;
    // An owning string with an explicit length is needed for the binary case: its 10 bytes end in
    // two zero bytes, which a plain literal's conversion would cut off.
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
    // With src as the only entry, neither the results file nor a temporary one was left by the
    // failed import.
    EXPECT_EQ(Entries(), std::vector<std::string>{"src"});
  }
  EXPECT_EQ(Run({"import", "missing.csv", "out.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: missing.csv: there is no such file\n");
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_EQ(Run({"import", "folder", "out.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: folder: is a folder\n");
}

TEST_F(CompanionTest, CommandLinesThatCannotBeUnderstood) {
  // The source exists and is readable, so each refusal below comes from the arguments and not from
  // a missing file.
  dir.WriteFile("history.csv", kSource);
  // The values lie just outside their limits: 11 numbers where 10 is the most, column 0 where
  // counting starts at 1, 100 where 99 is the most, and 'thirteen.char' with 13 characters where
  // 12 are allowed. WHEEL.LOT shows that a reserved name is refused in any case of its letters and
  // that --force does not lift the rule.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"import"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv", "a.txt", "b.txt"}, "import takes a SOURCE and a NAME"},
      {{"import", "history.csv", "a.txt", "--numbers", "11"}, "--numbers takes a count of 1 to 10"},
      {{"import", "history.csv", "a.txt", "--numbers"}, "--numbers takes a value (N)"},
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
    // Only the message goes through Wrapped, because the long ones are broken over several lines;
    // the hint is a line of its own and is added afterwards.
    EXPECT_EQ(err.str(), Wrapped("quorvantixel import: " + message) +
                             "Try 'quorvantixel import --help' for its usage.\n");
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
}

TEST_F(CompanionTest, CheckWheelReadsTheWheelReportOfTheDirectory) {
  EXPECT_EQ(Run({"check-wheel"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel check-wheel: wheel.lot: there is no such file\n");

  // The file is stored in capitals while the command looks for wheel.lot, so the default name has
  // to be found whatever its case.
  dir.WriteFile("WHEEL.LOT", WheelHeading(4, 2, 1) +
                                 "\r\n\r\n1:   3  4\r\n2:   1  2\r\n\r\nTotal 6 combinations checked\r\n");
  EXPECT_EQ(Run({"check-wheel"}), 0) << err.str();
  // The tickets are 3-4 and 1-2. Each of the 4 single numbers is on a ticket, which gives 100% for
  // k=1. Of the 6 possible pairs only those two lie on one ticket, and 2 of 6 is 33.3%; every
  // other pair still has one number on a ticket, so the least is 1.
  EXPECT_EQ(out.str(),
            "wheel.lot: 4 numbers, 2 tickets of 2, promising 1 if 2 are drawn.\n"
            "For m of the drawn numbers among the wheeled ones, in every way they can fall:\n"
            "the share of the ways in which the best ticket holds at least k of them (cut\n"
            "down, not rounded, so that 100.0% means every way), and the least it holds.\n"
            "\n"
            "  m   cases least    k=1    k=2\n"
            "  1       4     1 100.0%\n"
            "  2       6     1 100.0%  33.3%\n"
            "\n"
            "The promise holds: 1 if 2 are drawn.\n");

  dir.WriteFile("other.lot", "3/24/93 3 10 7\r\n");
  EXPECT_EQ(Run({"check-wheel", "other.lot"}), 1);
  EXPECT_EQ(
      err.str(),
      "quorvantixel check-wheel: other.lot, line 1: is not a wheel report: its first line is not a wheel "
      "heading\n");
  EXPECT_EQ(Run({"check-wheel", "a", "b"}), 2);
}

TEST_F(CompanionTest, ImportsThePowerballHistoryWithItsSecondPool) {
  dir.WriteFile("powerball.csv",
                "date,white_balls,red_ball,power_play\r\n"
                "10/07/2015,18|30|40|48|52,9,3X\r\n"
                "10/10/2015,04|07|19|33|60,17,N/A\r\n"
                "10/14/2015,11|21|27|36|62,24,2X\r\n");
  // Without --bonus the second pool is only mentioned: the import succeeds, and the report names
  // each column it left out and why.
  EXPECT_EQ(Run({"import", "powerball.csv", "pb.txt"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Read powerball.csv: comma separated, a header row, dates as month/day/year in\n"
            "column 1, numbers from column 2.\n"
            "Left out column 3 (red_ball): its header names a second pool (--bonus NAME2\n"
            "writes it as a results file of its own).\n"
            "Left out column 4 (power_play): its header names a multiplier.\n"
            "Wrote pb.txt: 3 drawings of 5 numbers, largest number 62, from 10/7/15 to\n"
            "10/14/15.\n");
  EXPECT_EQ(dir.ReadFile("pb.txt"),
            "10/7/15 18 30 40 48 52\r\n10/10/15 4 7 19 33 60\r\n10/14/15 11 21 27 36 62\r\n");

  EXPECT_EQ(Run({"import", "powerball.csv", "white.txt", "--bonus", "red.txt"}), 0) << err.str();
  EXPECT_NE(out.str().find("Wrote red.txt: 3 drawings of 1 number, largest number 24, from 10/7/15 to\n"
                           "10/14/15. The second pool, from column 3 (red_ball).\n"),
            std::string::npos)
      << out.str();
  // Asking for the second pool must not change the main file, so both imports give the same white
  // balls.
  EXPECT_EQ(dir.ReadFile("white.txt"), dir.ReadFile("pb.txt"));
  EXPECT_EQ(dir.ReadFile("red.txt"), "10/7/15 9\r\n10/10/15 17\r\n10/14/15 24\r\n");

  // Without a second pool there is nothing for --bonus, and nothing is written.
  dir.WriteFile("plain.csv", "Date,A,B\n2026-01-01,1,2\n");
  // A --bonus that cannot be met fails the whole import. The main file is not written either,
  // although its numbers are readable.
  EXPECT_EQ(Run({"import", "plain.csv", "a.txt", "--bonus", "b.txt"}), 1);
  EXPECT_EQ(
      err.str(),
      "quorvantixel import: plain.csv has no second pool (no column of a bonus ball, a red ball or lucky "
      "stars) for --bonus; nothing written\n");
  EXPECT_FALSE(dir.Exists("a.txt"));
  // The same file by another case of its name, through a link, or as a second name of it.
  dir.WriteFile("a.txt", "1/1/26 1 2\r\n");
  // The link's target is relative and is resolved from the link's own folder, so it points at the
  // a.txt beside it.
  std::filesystem::create_symlink("a.txt", dir.path() / "link.txt");
  std::filesystem::create_hard_link(dir.path() / "a.txt", dir.path() / "second.txt");
  for (const char* name2 : {"A.TXT", "link.txt", "second.txt"}) {
    SCOPED_TRACE(name2);
    // --force rules out the refusal for an existing file. Status 2 instead of 1 also shows that
    // the names are compared before the source is judged, since plain.csv has no second pool to
    // offer.
    EXPECT_EQ(Run({"import", "plain.csv", "a.txt", "--bonus", name2, "--force"}), 2);
    EXPECT_TRUE(err.str().starts_with("quorvantixel import: NAME2 must be another file than NAME\n"))
        << err.str();
  }
  // The two outputs would have gone into one file, the second over the first, so the old content
  // must still be there after all three attempts.
  EXPECT_EQ(dir.ReadFile("a.txt"), "1/1/26 1 2\r\n");
}

TEST_F(CompanionTest, ImportSaysWhatItLeftOutAndWhatToWatch) {
  std::string history = "Date,A,B,C\n";
  for (int day = 1; day <= 28; ++day)
    for (int month = 1; month <= 9; ++month)
      history += "2026-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day) + "," +
                 std::to_string(day) + "," + std::to_string(month + 30) + ",40\n";
  history += "2026-01-01,1,31,40\n";  // line 254 repeats line 2
  history += "2026-01-01,5,6,7\n";    // a second drawing on that date
  history += "2099-01-01,5,6,7\n";    // a date after today
  dir.WriteFile("h.csv", history);
  // A repeated line, a shared date and a date in the future are reported but do not fail the
  // import.
  EXPECT_EQ(Run({"import", "h.csv", "lotto.txt"}), 0) << err.str();
  const std::string said = out.str();
  for (const char* line : {
           "Left out 54 older drawings: a results file holds the most recent 200.\n",
           "lotto.txt is full: to add drawings by hand later, import with --keep N (such as\n"
           "--keep 150) to leave room for 200 - N.\n",
           "Left out line 254: it repeats line 2.\n",
       })
    EXPECT_NE(said.find(line), std::string::npos) << line << "\nin:\n" << said;
  EXPECT_EQ(
      err.str(),
      "quorvantixel import: warning: 1 drawing is dated after today (the latest 1/1/99); it is kept.\n");
  // The drawing of 2099 is kept and, being the latest, closes the file, where its year has only
  // two digits.
  EXPECT_TRUE(dir.ReadFile("lotto.txt").ends_with("1/1/99 5 6 7\r\n"));

  EXPECT_EQ(Run({"import", "h.csv", "kept.txt", "--keep", "150"}), 0) << err.str();
  EXPECT_NE(out.str().find("Left out 104 older drawings: --keep 150 keeps the most recent 150.\n"),
            std::string::npos)
      << out.str();
  // With 150 drawings there is room for 50 more, so the advice about a full file must not appear.
  EXPECT_EQ(out.str().find("is full"), std::string::npos) << out.str();

  // The whole history read with the shared date counted.
  EXPECT_EQ(Run({"import", "h.csv", "early.txt", "--keep=200"}), 0);
  // This source has no header row, so its first line has to be read as a drawing. Two of its three
  // drawings share one date, and both are kept, not taken for repeats, because their numbers
  // differ.
  dir.WriteFile("two.csv", "2026-01-01,1,2\n2026-01-01,3,4\n2026-01-02,5,6\n");
  EXPECT_EQ(Run({"import", "two.csv", "two.txt"}), 0) << err.str();
  EXPECT_NE(out.str().find("1 date holds more than one drawing; every one is kept, in the order drawn.\n"),
            std::string::npos)
      << out.str();
  // 0 and 201 are the nearest values outside the range of --keep, and they are refused as bad
  // arguments.
  EXPECT_EQ(Run({"import", "two.csv", "x.txt", "--keep", "0"}), 2);
  EXPECT_EQ(Run({"import", "two.csv", "x.txt", "--keep", "201"}), 2);
}

TEST_F(CompanionTest, StrictImportWritesNothingWhenALineIsRefused) {
  dir.WriteFile("history.csv", kSource);
  // The same source gives status 0 without --strict. With it the refused line is still listed
  // first, so the user learns what to mend.
  EXPECT_EQ(Run({"import", "history.csv", "lotto.txt", "--strict"}), 1);
  EXPECT_EQ(
      err.str(),
      "quorvantixel import: history.csv: line 4 refused: unreadable date '12/32/2026'\n"
      "quorvantixel import: history.csv has 1 refused line, and --strict takes a source only whole; nothing "
      "written\n");
  EXPECT_FALSE(dir.Exists("lotto.txt"));
  // Without it the refused line is listed and the rest written, with status 0.
  EXPECT_EQ(Run({"import", "history.csv", "lotto.txt"}), 0);
  EXPECT_TRUE(dir.Exists("lotto.txt"));
}

TEST_F(CompanionTest, ADigitGameAsOneNumberNamesTheFlagThatReadsIt) {
  dir.WriteFile("pick3.csv", "Draw Date,Winning Number\n12/19/2026,471\n12/18/2026,047\n12/17/2026,905\n");
  // The import stops with the name of the flag instead of splitting the digits on its own, because
  // 471 in one column could be meant as one number.
  EXPECT_EQ(Run({"import", "pick3.csv", "pick3.txt"}), 1);
  EXPECT_EQ(
      err.str(),
      "quorvantixel import: pick3.csv has its numbers as one number of several digits in column 2 (Winning "
      "Number); for a digit game, read each digit as a number with --split-digits; nothing written\n");
  EXPECT_EQ(Run({"import", "pick3.csv", "pick3.txt", "--split-digits"}), 0) << err.str();
  // Each digit becomes a number, with 0 written as 10: 905 gives 9 10 5 and 047 gives 10 4 7, so
  // the leading zero may not be lost. The source is newest first and the file oldest first.
  EXPECT_EQ(dir.ReadFile("pick3.txt"), "12/17/26 9 10 5\r\n12/18/26 10 4 7\r\n12/19/26 4 7 1\r\n");
}

TEST_F(CompanionTest, ReadsStandardInputOnlyForADash) {
  std::istringstream input("2026-01-01,1,2\n2026-01-02,3,4\n");
  out.str("");
  err.str("");
  // Run passes no input stream, so this test calls RunCompanionCommand itself and has to empty the
  // streams by hand above.
  EXPECT_EQ(RunCompanionCommand({"import", "-", "lotto.txt"}, out, err, dir.path(), &input), 0) << err.str();
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "1/1/26 1 2\r\n1/2/26 3 4\r\n");
  EXPECT_TRUE(out.str().starts_with("Read -: ")) << out.str();

  // This report has bare line feeds and single blanks where a wheel file above has CR LF and wider
  // gaps; both forms must be read.
  std::istringstream wheel(WheelHeading(4, 2, 1) + "\n\n1: 3 4\n2: 1 2\n");
  EXPECT_EQ(RunCompanionCommand({"check-wheel", "-"}, out, err, dir.path(), &wheel), 0) << err.str();
}

// A FIFO, a device or a directory is no file to read: refused at once, without waiting for
// a writer that never comes.
TEST_F(CompanionTest, RefusesWhatIsNoRegularFile) {
  // Nobody ever opens this FIFO for writing, so a command that opened it in the ordinary blocking
  // way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir.path() / "f.csv").c_str(), 0600), 0);
  EXPECT_EQ(Run({"import", "f.csv", "x.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: f.csv: is not a regular file (a FIFO, a device or the like)\n");
  EXPECT_EQ(Run({"check-wheel", "f.csv"}), 1);
  EXPECT_EQ(err.str(),
            "quorvantixel check-wheel: f.csv: is not a regular file (a FIFO, a device or the like)\n");
  // An absolute path is taken as it is, not looked for under the test's directory.
  EXPECT_EQ(Run({"import", "/dev/null", "x.txt"}), 1);
  EXPECT_EQ(err.str(),
            "quorvantixel import: /dev/null: is not a regular file (a FIFO, a device or the like)\n");
  // A symbolic link to a FIFO is refused the same way.
  std::filesystem::create_symlink(dir.path() / "f.csv", dir.path() / "link.csv");
  // The check has to look at what the link leads to: the link itself is neither a regular file nor
  // the FIFO.
  EXPECT_EQ(Run({"import", "link.csv", "x.txt"}), 1);
  EXPECT_FALSE(dir.Exists("x.txt"));
}

// Every command that reads a file names it and says why it cannot be read in the same words.
TEST_F(CompanionTest, EveryCommandSaysWhyAFileCannotBeReadInTheSameWords) {
  std::filesystem::create_directory(dir.path() / "folder.txt");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.txt").c_str(), 0600), 0);
  dir.WriteFile("locked.txt", "1/2/91 4 11 34 41 43 44\r\n");
  // With no permission bits left the file is there but cannot be opened, which sets this cause
  // apart from a missing file.
  ASSERT_EQ(::chmod((dir.path() / "locked.txt").c_str(), 0), 0);
  // The list is not const because the locked file joins it only when the test does not run as the
  // superuser.
  std::vector<std::pair<std::string, std::string>> files = {
      {"missing.txt", "there is no such file"},
      {"folder.txt", "is a folder"},
      {"fifo.txt", "is not a regular file (a FIFO, a device or the like)"},
      {"sub/missing.txt", "there is no such file"},
  };
  // The superuser reads a file whatever its permissions say.
  if (::geteuid() != 0) files.emplace_back("locked.txt", "cannot be read: Permission denied");
  for (const auto& [name, cause] : files) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"import", name, "out.txt"},
                                                 {"check-wheel", name},
                                                 {"analyze", name},
                                                 {"predict", name},
                                                 {"backtest", name}}) {
      SCOPED_TRACE(::testing::PrintToString(args));
      EXPECT_EQ(Run(args), 1);
      // args[0] is the command's name, so one expected line serves all five commands and any
      // difference in their wording shows up here.
      EXPECT_EQ(err.str(), "quorvantixel " + args[0] + ": " + name + ": " + cause + "\n");
      EXPECT_EQ(out.str(), "");
    }
  }
  EXPECT_FALSE(dir.Exists("out.txt"));
}

TEST_F(CompanionTest, NamesFromOutsideArePrintedWithTheirControlCharactersEscaped) {
  dir.WriteFile("history.csv", kSource);
  for (const std::string& name :
       {std::string("a\nb.txt"), std::string("\x1b[2J.txt"), std::string("x\x7f.txt")}) {
    SCOPED_TRACE(::testing::PrintToString(name));
    // The names hold a line feed, an escape and a delete character. A name for a file to be
    // written is refused as a bad argument with status 2, before anything is created.
    EXPECT_EQ(Run({"import", "history.csv", name}), 2);
    EXPECT_TRUE(err.str().starts_with("quorvantixel import: NAME may not hold control characters\n"))
        << err.str();
    // ok.txt is a good NAME, so only the name given to --bonus can be the reason for the refusal.
    EXPECT_EQ(Run({"import", "history.csv", "ok.txt", "--bonus", name}), 2);
    EXPECT_TRUE(err.str().starts_with("quorvantixel import: NAME2 may not hold control characters\n"))
        << err.str();
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
  // A name to read from is not refused for its characters. It is looked up as given and fails as a
  // missing file with status 1, and only the message shows it escaped.
  EXPECT_EQ(Run({"import", "\x1b]0;owned\x07.csv", "x.txt"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel import: \\x1b]0;owned\\x07.csv: there is no such file\n");
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows:
  // written in one piece, the 1 would become part of the escape.
  EXPECT_EQ(Run({"check-wheel",
                 "w\x9b"
                 "1m.lot"}),
            1);
  EXPECT_EQ(err.str(), "quorvantixel check-wheel: w\\x9b1m.lot: there is no such file\n");
  EXPECT_EQ(Run({"import", "history.csv", "x.txt", "--\x1b[31m"}), 2);
  EXPECT_TRUE(err.str().starts_with("quorvantixel import: unknown option --\\x1b[31m\n")) << err.str();

  // A report is not made under such a name, and nothing is written.
  EXPECT_EQ(Run({"wheel", "1-8", "--pick", "6", "--guarantee", "4", "--steps", "9", "-o", "w\x1b[2J.lot"}),
            2);
  EXPECT_TRUE(err.str().starts_with("quorvantixel wheel: -o FILE may not hold control characters\n"))
      << err.str();
  // x.txt does not exist, yet the status is 2 and not 1: the name of the page is checked before
  // the results file is read.
  EXPECT_EQ(Run({"backtest", "x.txt", "--html", "p\x1b[2J.html"}), 2);
  EXPECT_TRUE(err.str().starts_with("quorvantixel backtest: --html FILE may not hold control characters\n"))
      << err.str();
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});

  // A results file's name in every heading and message of the commands that read it.
  std::string drawings;
  // The day comes first in these dates, as a first field of up to 30 cannot be a month. d % 9 + 1
  // stays within 1 to 9, so the three numbers are distinct and in rising order in every drawing.
  for (int d = 1; d <= 30; ++d)
    drawings += std::to_string(d) + "/1/91 " + std::to_string(d % 9 + 1) + " 12 23\r\n";
  const std::string odd = "r\x1b[2J.txt";
  dir.WriteFile(odd, drawings);
  const std::vector<std::string> runs[] = {
      {"analyze", odd},
      {"predict", odd},
      {"backtest", odd, "--trials", "2", "--quiet", "--threads", "1"},
      {"backtest", "gone\x1b[2J.txt"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    // The status is not compared, because the last command line names a file that does not exist
    // while the others have one to read. Only the printed text matters here.
    Run(args);
    const std::string said = out.str() + err.str();
    // Both halves are needed: no raw escape may reach the terminal, and the escaped form must be
    // there, so that leaving the name out does not pass.
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_NE(said.find("\\x1b[2J"), std::string::npos) << said;
  }
}

TEST_F(CompanionTest, CheckWheelExitStatusSaysWhetherThePromiseHolds) {
  const std::string heading = WheelHeading(6, 3, 2);
  // The tickets split the six numbers into two halves, so of any three drawn at least two fall
  // into the same half and the promise of 2 holds.
  dir.WriteFile("holds.lot", heading + "\r\n\r\n1:   1  2  3\r\n2:   4  5  6\r\n");
  // A draw of 3, 5 and 6 meets each of these tickets in one number only, so 1 is all that is sure
  // although the heading promises 2.
  dir.WriteFile("hole.lot", heading + "\r\n\r\n1:   1  2  3\r\n2:   1  4  5\r\n3:   2  4  6\r\n");
  dir.WriteFile("junk.lot", "hello\r\n");
  EXPECT_EQ(Run({"check-wheel", "holds.lot"}), 0) << err.str();
  EXPECT_NE(out.str().find("The promise holds: 2 if 3 are drawn.\n"), std::string::npos) << out.str();
  // A broken promise is a result and not an error: it has a status of its own, 3, the verdict goes
  // to standard output and standard error stays empty.
  EXPECT_EQ(Run({"check-wheel", "hole.lot"}), 3) << err.str();
  EXPECT_NE(out.str().find("The promise does not hold: 2 if 3 are drawn is promised, 1 is sure.\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(Run({"check-wheel", "junk.lot"}), 1);
  EXPECT_EQ(Run({"check-wheel", "holds.lot", "hole.lot"}), 2);
  EXPECT_TRUE(err.str().starts_with("quorvantixel check-wheel: takes at most one WHEEL report\n"))
      << err.str();
  EXPECT_EQ(Run({"check-wheel", "--frobnicate"}), 2);
  EXPECT_TRUE(err.str().starts_with("quorvantixel check-wheel: unknown option --frobnicate\n")) << err.str();
  // Wheels are counted from 1, so 0 is a bad argument with status 2. Index 2 is a proper value
  // that this file cannot meet, as it holds one wheel, and gives status 1.
  EXPECT_EQ(Run({"check-wheel", "holds.lot", "--index", "0"}), 2);
  EXPECT_EQ(Run({"check-wheel", "holds.lot", "--index", "2"}), 1);
  EXPECT_EQ(err.str(), "quorvantixel check-wheel: holds.lot: holds 1 wheel, so there is no wheel 2\n");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Gives the text of a results file with 30 drawings on successive days, the day first in each
// date. The first number runs through 1 to 9 and stays below 12, so each drawing has three
// distinct numbers in rising order.
std::string ThirtyDrawings() {
  std::string drawings;
  for (int d = 1; d <= 30; ++d)
    drawings += std::to_string(d) + "/1/91 " + std::to_string(d % 9 + 1) + " 12 23\r\n";
  return drawings;
}

// Ctrl+C while the back test's page is written (a new page, or one over an earlier report)
// ends the command as during the run: status 130, nothing written, nothing left behind.
TEST_F(CompanionTest, CtrlCWhileThePageIsWrittenWritesNothing) {
  dir.WriteFile("lotto.txt", ThirtyDrawings());
  const std::vector<std::string> backtest = {"backtest",  "lotto.txt", "--trials", "2",        "--quiet",
                                             "--threads", "1",         "--html",   "page.html"};
  struct Case {
    const char* name;
    const char* call;  // the write of the page into its temporary file
  };
  // The order of the cases matters: the first starts without page.html, and the full run at the
  // end of its round leaves the report that the second one must keep. The name of the intercepted
  // call differs because the two kinds of write use different ones.
  for (const Case& c : {Case{"a new page", "pwrite"}, Case{"over an earlier report", "write"}}) {
    SCOPED_TRACE(c.name);
    const bool earlier = dir.Exists("page.html");
    const std::string before = earlier ? dir.ReadFile("page.html") : "";
    {
      // The interrupt lives in a block of its own so that it is gone before the same command runs
      // again below, where it has to succeed.
      test::SignalAtCall interrupt(c.call, std::string(Files::kTemporaryPrefix), SIGINT);
      EXPECT_EQ(Run(backtest), 130) << err.str();
    }
    // An interrupted write may neither create the page nor remove the one that was there.
    EXPECT_EQ(dir.Exists("page.html"), earlier);
    if (earlier) {
      EXPECT_EQ(dir.ReadFile("page.html"), before);
    }
    for (const std::string& name : Entries()) EXPECT_FALSE(name.starts_with(".qv")) << name;
    // ASSERT is used because the next round needs this report; without it that round would test a
    // new page again.
    ASSERT_EQ(Run(backtest), 0) << err.str();  // an earlier report for the next case
  }
}

// What a copy killed while writing a report left in the report's folder is tidied by the next
// command that writes there.
TEST_F(CompanionTest, ACommandThatWritesIntoAFolderTidiesWhatAKilledOneLeftThere) {
  dir.WriteFile("lotto.txt", ThirtyDrawings());
  const std::vector<std::string> commands[] = {
      {"wheel", "1-8", "--pick", "6", "--guarantee", "4", "--steps", "9", "--threads", "1", "-o", "w.lot"},
      {"backtest", "lotto.txt", "--trials", "2", "--quiet", "--threads", "1", "--html", "page.html"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    // The leftover is written anew in each round, since the command before has already removed it.
    // Its name begins with .qv, as the program's temporary files do, and it lies in the folder the
    // report goes to.
    dir.WriteFile(".qvtmpAb12Cd", "half a report");
    ASSERT_EQ(Run(command), 0) << err.str();
    EXPECT_FALSE(dir.Exists(".qvtmpAb12Cd"));
  }
}

}  // namespace
}  // namespace qv
