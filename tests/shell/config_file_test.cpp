/*
 * Checks the 20-character text in which settings are kept between runs, both as a string and as
 * the file quorvant.cfg. ConfigText writes the results file name in 12 characters, the largest
 * number in 2, the best method count in 2, the minimum hits in 1, the amount of numbers in 2 and a
 * final Y or N, with no separators. ApplyConfigText takes them back in that order, and
 * ReadConfigFile also drops a name that cannot be used.
 */
#include "shell/config_file.h"

#include <sys/resource.h>

#include <csignal>

#include "platform/io_error.h"
#include "support/session.h"

namespace qv {
namespace {

class ConfigTest : public test::Session {};

TEST_F(ConfigTest, RoundTripKeepsTwentyCharacters) {
  prog.store.resultsFileName = "lotto.txt";
  prog.store.largestNumber = 49;
  prog.options.bestMethodCount = 7;
  prog.options.minimumHits = 3;
  prog.options.amountOfNumbers = 12;
  prog.options.showNumbersWhileAnalysing = true;
  const std::string text = ConfigText(prog);
  EXPECT_EQ(text, "lotto.txt   497 312Y");
  // A second Program, so that the values compared below can have come only from the text.
  Program other(platform);
  ApplyConfigText(other, text);
  EXPECT_EQ(other.store.resultsFileName, "lotto.txt");
  EXPECT_EQ(other.store.largestNumber, 49);
  EXPECT_EQ(other.options.bestMethodCount, 7);
  EXPECT_EQ(other.options.minimumHits, 3);
  EXPECT_EQ(other.options.amountOfNumbers, 12);
  EXPECT_TRUE(other.options.showNumbersWhileAnalysing);
}

TEST_F(ConfigTest, NoFileSelectedIsTwelveBlanksAndReadsBackEmpty) {
  prog.options.minimumHits = 1;
  EXPECT_EQ(ConfigText(prog), "            0 1010 N");
  ApplyConfigText(prog, "            0 1010 N");
  EXPECT_EQ(prog.store.resultsFileName, "");
}

TEST_F(ConfigTest, DamagedAndShortTextsGiveZerosAndNo) {
  struct Case {
    std::string text;
    std::string name;
    int largest, best, hits, amount;
    bool show;
  };
  // The name stops at a line end without consuming it. In "x\r\n123456..." the largest number is
  // therefore read from the CR and LF and becomes 0, after which 12, 3 and 45 fill the next fields
  // and the 6 is not a Y.
  const Case cases[] = {
      {"a.txt       4x1030 N", "a.txt", 0, 10, 3, 0, false},  // "4x" is not a number
      {"a.txt        7 7007Y", "a.txt", 7, 7, 0, 7, true},    // leading blank skipped; "0" hits
      {"a.txt       7 ", "a.txt", 7, 0, 0, 0, false},         // short file
      {"ab cd", "ab", 0, 0, 0, 0, false},
      // Only the name stops at a line end; the later fields take a CR or LF as a character.
      {"x\r\n123456789012345", "x", 0, 12, 3, 45, false},
      {"lotto.txt   \r\n49103 6 N", "lotto.txt", 0, 49, 1, 3, false},
      {"a.txt       4\r103 6Y", "a.txt", 0, 10, 3, 6, true},
      {"a.txt       49\x1a"
       "03 6Y",
       "a.txt", 49, 0, 0, 0, false},  // a Ctrl-Z ends the file
      {"", "", 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same prog serves each row, so a field that ApplyConfigText left untouched would show the
    // value of the row before.
    ApplyConfigText(prog, c.text);
    EXPECT_EQ(prog.store.resultsFileName, c.name);
    EXPECT_EQ(prog.store.largestNumber, c.largest);
    EXPECT_EQ(prog.options.bestMethodCount, c.best);
    EXPECT_EQ(prog.options.minimumHits, c.hits);
    EXPECT_EQ(prog.options.amountOfNumbers, c.amount);
    EXPECT_EQ(prog.options.showNumbersWhileAnalysing, c.show);
  }
}

TEST_F(ConfigTest, LargestNumberAboveNinetyNineKeepsTheFieldsInPlace) {
  // Three digits for a field of two: one character more would shift each field after it when the
  // text is read back.
  prog.store.largestNumber = 251;  // a "-5" in a results file stores 251
  EXPECT_EQ(ConfigText(prog).size(), 20u);
}

TEST_F(ConfigTest, ReadDropsMissingResultsFile) {
  dir.WriteFile("quorvant.cfg", "gone.txt    49103 6 N");
  ReadConfigFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(prog.store.largestNumber, 49);
  dir.WriteFile("here.txt", "1/1/93 1 2\r\n");
  // Matches here.txt without regard to case, and the name keeps the spelling of the configuration.
  dir.WriteFile("quorvant.cfg", "HERE.TXT    49103 6 N");
  ReadConfigFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "HERE.TXT");
}

TEST_F(ConfigTest, FailedWriteLeavesTheLastSettings) {
  dir.WriteFile("quorvant.cfg", "lotto.txt   491036 N");
  // Differs from the 3 in the file, so a write that got through would show.
  prog.options.minimumHits = 4;
  // A file-size limit below the 20 characters makes every write of them fail.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again.
  small.rlim_cur = 10;
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // the program can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is only noted here and checked once the limit is lifted, because the limit holds
  // for the whole process, including files the test program itself writes.
  bool failed = false;
  try {
    WriteConfigFile(prog);
  } catch (const IoError& e) {
    failed = e.code() == kErrDiskWrite && e.file() == "quorvant.cfg";
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  EXPECT_EQ(dir.ReadFile("quorvant.cfg"), "lotto.txt   491036 N");
  EXPECT_EQ(prog.files().Search("*"), std::vector<std::string>{});  // no temporary file either
}

TEST_F(ConfigTest, ProgramsOwnFileNamedAsResultsFileIsDropped) {
  // The file exists, so its name alone is the reason for dropping it.
  dir.WriteFile("wheel.lot", "1/1/93 1 2\r\n");
  dir.WriteFile("quorvant.cfg", "WHEEL.LOT   49103 6 N");
  ReadConfigFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(prog.store.largestNumber, 49);
}

}  // namespace
}  // namespace qv
