/*
 * Runs loading, saving, appending and the existence check against real files in a test directory,
 * and judges them by the store in prog, the bytes on disk and the message line. A test puts bytes
 * into a file, names it in the store and loads it; a refused load clears that name, and the empty
 * name is how the tests recognise it. Saving and appending depend on the load before them: they go
 * through while the loaded file is still the one under that name, and are refused once another has
 * taken its place.
 */
#include "results/program_results_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/io_error.h"
#include "screen/keys.h"
#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class ResultsFileTest : public test::Session {
 protected:
  void Load(std::string_view name, std::string_view content) {
    dir.WriteFile(name, content);
    prog.store.resultsFileName = std::string(name);
    LoadResultsFile(prog);
  }
  std::string MessageLine() const { return Row(25); }
};

TEST_F(ResultsFileTest, LoadFillsStoreAndResetsTheViews) {
  // These start values differ from what the load must leave: 7 becomes 1, the first drawing; 2
  // becomes 4, the slot after the three drawings; 0 becomes 3, the numbers in a drawing.
  prog.results.firstShownDrawing = 7;
  prog.options.predictTarget = 2;
  prog.options.amountOfNumbers = 0;
  Load("lotto.txt", "3/24/93 3 10 7\r\n3/27/93 4 0 45\r\n3/31/93 1 2 3\r\n");
  const DrawingStore& s = prog.store;
  EXPECT_EQ(s.resultsFileName, "lotto.txt");
  EXPECT_EQ(s.drawingCount, 3);
  EXPECT_EQ(s.picksPerDrawing, 3);
  EXPECT_EQ(s.largestNumber, 45);
  EXPECT_EQ(s.dates[2], "3/27/93");
  // The first index is the position in the drawing and the second the drawing, both from 1, so
  // this is the 0 of '4 0 45'. A 0 is stored as 99, yet the largest number stays 45.
  EXPECT_EQ(s.numbers[2][2], 99);
  EXPECT_EQ(s.dates[4], "NextTime");
  EXPECT_FALSE(s.repeatsInDrawings);
  EXPECT_EQ(prog.results.firstShownDrawing, 1);
  EXPECT_EQ(prog.options.predictTarget, 4);
  EXPECT_EQ(prog.options.amountOfNumbers, 3);
  EXPECT_EQ(MessageLine(), "");
  EXPECT_TRUE(platform.tones().empty());
}

TEST_F(ResultsFileTest, AmountOfNumbersBroughtIntoRange) {
  struct Case {
    int before, picks, largest, after;
  };
  // The rows agree with a floor that is the picks and a ceiling that is the smallest of 30, five
  // times the picks and the largest number: 0 with 6 picks becomes 6, 12 with 2 picks becomes 10,
  // 40 with largest 20 becomes 20. Where the two cross the ceiling wins, as 5 with 6 picks and
  // largest 4 gives 4.
  const Case cases[] = {
      {0, 6, 49, 6},   {8, 6, 49, 8},   {40, 6, 49, 30}, {40, 6, 20, 20},
      {33, 7, 49, 30}, {12, 2, 49, 10}, {5, 6, 4, 4},    {9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string line = "1/1/91";
    for (int k = 1; k <= c.picks; ++k) line.append(" ").append(std::to_string(k == 1 ? c.largest : 1));
    prog.options.amountOfNumbers = static_cast<uint8_t>(c.before);
    Load("a.txt", line + "\r\n");
    EXPECT_EQ(prog.options.amountOfNumbers, c.after) << c.before << " " << c.picks << " " << c.largest;
  }
}

// The last drawing is left out of the search: 7 7 8 in drawing 3 leaves the flag false, while 4 6
// 4 in drawing 2 sets it. In the one-line file 5 5 5 is itself the last drawing, so the flag goes
// back to false.
TEST_F(ResultsFileTest, RepeatsFoundBeforeTheLastDrawingOnly) {
  Load("d.txt", "1 1 2 3\r\n2 4 5 6\r\n3 7 7 8\r\n");
  EXPECT_FALSE(prog.store.repeatsInDrawings);
  Load("d.txt", "1 1 2 3\r\n2 4 6 4\r\n3 7 9 8\r\n");
  EXPECT_TRUE(prog.store.repeatsInDrawings);
  Load("d.txt", "1 5 5 5\r\n");
  EXPECT_FALSE(prog.store.repeatsInDrawings);
}

// A shorter file does not clear the slots past its own drawings. After b.txt with two drawings,
// slot 3 gets the date NextTime but keeps 5 and 6 from the third drawing of a.txt, so nothing may
// rely on the target slot's numbers being zero.
TEST_F(ResultsFileTest, TargetSlotNumbersStayAsTheyWere) {
  Load("a.txt", "1 1 2\r\n2 3 4\r\n3 5 6\r\n4 7 8\r\n");
  Load("b.txt", "1 9 9\r\n2 9 9\r\n");
  EXPECT_EQ(prog.store.dates[3], "NextTime");
  EXPECT_EQ(prog.store.numbers[1][3], 5);
  EXPECT_EQ(prog.store.numbers[2][3], 6);
}

TEST_F(ResultsFileTest, RefusedFilesShowTheirMessageAndSelectNoFile) {
  struct Case {
    std::string content;
    int message;
    int pauseMs;
  };
  std::string tooMany;
  for (int i = 0; i < 201; ++i) tooMany += "1/1/91 4 5\r\n";
  const Case cases[] = {{"A 1 2\r\nB 1 x\r\n", 1, 1500}, {tooMany, 7, 2000}, {"A 1 2\r\n\r\n", 1, 1500}};
  for (const Case& c : cases) {
    platform.ClearTones();
    const long long before = platform.clockMs();
    Load("bad.txt", c.content);
    EXPECT_EQ(prog.store.resultsFileName, "");
    EXPECT_EQ(MessageLine(), std::string(MessageText(c.message)).insert(0, c.message == 1 ? 24 : 11, ' '));
    EXPECT_EQ(platform.tones(), (std::vector<ToneRecord>{{800, 250}}));
    // The tone and the pause follow each other on the platform's clock: 250 + 1500 = 1750 for
    // message 1 and 250 + 2000 = 2250 for message 7.
    EXPECT_EQ(platform.clockMs() - before, 250 + c.pauseMs);
    EXPECT_EQ(dir.ReadFile("bad.txt"), c.content);  // the file is only read
  }
}

TEST_F(ResultsFileTest, DirectoryInPlaceOfTheFileIsRefused) {
  fs::create_directory(dir.path() / "lotto.txt");
  prog.store.resultsFileName = "lotto.txt";
  LoadResultsFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(MessageLine(), std::string(24, ' ') + "Error in reading file !");
}

TEST_F(ResultsFileTest, FileExistsOnlyForPlainFilesThatCanBeWritten) {
  dir.WriteFile("lotto.txt", "A 1\r\n");
  dir.WriteFile("locked.txt", "A 1\r\n");
  ::chmod((dir.path() / "locked.txt").c_str(), 0444);
  fs::create_directory(dir.path() / "folder");
  EXPECT_TRUE(FileExists(prog, "lotto.txt"));
  EXPECT_TRUE(FileExists(prog, "LOTTO.TXT"));
  EXPECT_FALSE(FileExists(prog, ""));
  EXPECT_FALSE(FileExists(prog, "missing.txt"));
  EXPECT_FALSE(FileExists(prog, "locked.txt"));
  EXPECT_FALSE(FileExists(prog, "folder"));
  EXPECT_FALSE(FileExists(prog, "*.txt"));
  EXPECT_FALSE(FileExists(prog, "../lotto.txt"));
}

TEST_F(ResultsFileTest, SaveRewritesAllDrawingsWithoutTrailingBlanks) {
  Load("lotto.txt", "3/24/93 3 10 7 \r\n3/27/93 4 0 45\n");
  ASSERT_TRUE(SaveResultsFile(prog));
  // Saving writes the store and not the old bytes: the blank before the first line end is gone,
  // the bare LF has become CR LF, and the 0, held as 99, is written as 99.
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n3/27/93 4 99 45\r\n");
}

TEST_F(ResultsFileTest, SignedNumbersAreWrittenBackAsTheyWereRead) {
  Load("lotto.txt", "3/24/93 -5 10\r\n3/27/93 4 -1\r\n");
  // One byte holds each number, so -5 becomes 256 - 5 = 251 and -1 becomes 255. The save has to
  // turn these back into signed text, and the reload then gives the same two bytes.
  ASSERT_EQ(prog.store.numbers[1][1], 251);
  ASSERT_TRUE(SaveResultsFile(prog));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 -5 10\r\n3/27/93 4 -1\r\n");
  LoadResultsFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "lotto.txt");
  EXPECT_EQ(prog.store.numbers[1][1], 251);
  EXPECT_EQ(prog.store.numbers[2][2], 255);
}

TEST_F(ResultsFileTest, AppendAddsTheNewLineWithItsTrailingBlank) {
  Load("lotto.txt", "3/24/93 3 10 7\r\n");
  // Slot 2 is filled by hand before the append is asked to write it. Unlike a save, the append
  // leaves a blank after the last number, and the line already in the file keeps its bytes.
  prog.store.drawingCount = 2;
  prog.store.dates[2] = "3/27/93";
  prog.store.numbers[1][2] = 4;
  prog.store.numbers[2][2] = 12;
  prog.store.numbers[3][2] = 45;
  ASSERT_TRUE(AppendDrawing(prog, 2));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n3/27/93 4 12 45 \r\n");
}

TEST_F(ResultsFileTest, EverySecondNameOfTheFileSeesTheChanges) {
  // A hard link and a symbolic link to the results file both follow every save and append.
  Load("lotto.txt", "3/24/93 3 10 7\r\n3/27/93 4 1 45\r\n");
  fs::create_hard_link(dir.path() / "lotto.txt", dir.path() / "copy.txt");
  fs::create_symlink("lotto.txt", dir.path() / "link.txt");
  // With the count lowered to 1 the save drops the second drawing, and the append then writes
  // drawing 1 again with its trailing blank. A save that renamed a new file over lotto.txt would
  // leave copy.txt with the old bytes.
  prog.store.drawingCount = 1;
  ASSERT_TRUE(SaveResultsFile(prog));
  ASSERT_TRUE(AppendDrawing(prog, 1));
  const std::string expected = "3/24/93 3 10 7\r\n3/24/93 3 10 7 \r\n";
  EXPECT_EQ(dir.ReadFile("lotto.txt"), expected);
  EXPECT_EQ(dir.ReadFile("copy.txt"), expected);
  EXPECT_EQ(dir.ReadFile("link.txt"), expected);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
}

TEST_F(ResultsFileTest, SecondCopyOfTheProgramCannotSelectTheFileTheFirstHolds) {
  Load("lotto.txt", "3/24/93 3 10 7\r\n");
  HeadlessPlatform otherPlatform{Files(dir.path())};
  Program other(otherPlatform);
  other.store.resultsFileName = "lotto.txt";
  LoadResultsFile(other);
  EXPECT_EQ(other.store.resultsFileName, "");
  EXPECT_EQ(otherPlatform.screen().Utf8Row(25), std::string(24, ' ') + "Error in reading file !");
  // Nor can it write the file from what it read before the first copy held it.
  other.store.resultsFileName = "lotto.txt";
  EXPECT_FALSE(SaveResultsFile(other));
  EXPECT_FALSE(AppendDrawing(other, 1));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n");
}

TEST_F(ResultsFileTest, FileReplacedBySomethingElseIsNotOverwrittenFromTheOldReading) {
  Load("lotto.txt", "3/24/93 3 10 7\r\n");
  dir.WriteFile("new.txt", "3/24/93 3 10 7\r\n3/27/93 1 2 3\r\n");
  // The rename puts another file under the loaded name. Writing the one drawing still in the store
  // would lose the second line of the new file, so both calls refuse until a load has read it.
  fs::rename(dir.path() / "new.txt", dir.path() / "lotto.txt");
  EXPECT_FALSE(SaveResultsFile(prog));
  EXPECT_FALSE(AppendDrawing(prog, 1));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n3/27/93 1 2 3\r\n");
  LoadResultsFile(prog);  // the reload that follows every entry takes the new file
  EXPECT_EQ(prog.store.drawingCount, 2);
  EXPECT_TRUE(SaveResultsFile(prog));
}

TEST_F(ResultsFileTest, FailedWriteLeavesNoTraceAndReportsIt) {
  fs::create_directory(dir.path() / "lotto.txt");
  dir.WriteFile("lotto.txt/inner", "x");
  prog.store.resultsFileName = "lotto.txt";
  prog.store.drawingCount = 1;
  prog.store.picksPerDrawing = 1;
  prog.store.dates[1] = "A";
  prog.store.numbers[1][1] = 5;
  EXPECT_FALSE(SaveResultsFile(prog));
  EXPECT_FALSE(AppendDrawing(prog, 1));
  EXPECT_TRUE(fs::is_directory(dir.path() / "lotto.txt"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST_F(ResultsFileTest, SoundFileOfAnySizeLoadsAndAFileOfMoreThan200LinesIsRefused) {
  std::string lines;
  for (int i = 1; i <= kMaxDrawings; ++i) lines += std::to_string(i) + "/1/93 1 2 3\r\n";
  // 200 drawings and a long tail after the Ctrl-Z; 200 drawings whose lines run far beyond the
  // 255 characters a line keeps (the rest of a line is no part of its numbers).
  std::string longLines;
  for (int i = 1; i <= kMaxDrawings; ++i) {
    std::string date = std::to_string(i) + "/1/93";
    // The date is stretched so that the cut falls after the numbers: 248 characters plus ' 1 2 3'
    // are 254, the next blank is the 255th, and the x's are dropped. What is kept ends in one
    // blank, which the reader allows.
    date.resize(248, 'd');
    longLines += date + " 1 2 3 " + std::string(2000, 'x') + "\r\n";
  }
  const std::string tail = "\x1a" + std::string(3 << 20, 'z');
  for (const std::string& text : {lines + tail, lines + "\x1a\r\n201/1/93 1 2 3\r\n", longLines}) {
    Load("lotto.txt", text);
    EXPECT_EQ(prog.store.drawingCount, kMaxDrawings);
    EXPECT_EQ(prog.store.picksPerDrawing, 3);
    EXPECT_EQ(prog.store.resultsFileName, "lotto.txt");
  }

  // A 201st line is too large, whatever it holds and whatever follows it.
  for (const std::string& more :
       {std::string("201/1/93 1 2 3\r\n"), std::string("\r\n"), std::string("bad line")}) {
    Load("lotto.txt", lines + more + std::string(1 << 20, 'q'));
    EXPECT_EQ(prog.store.resultsFileName, "");
    EXPECT_EQ(test::Trimmed(MessageLine()), "File to large! Up to 200 drawings allowed in this version!");
  }

  // A sparse file of a gigabyte is one line of zero bytes: a date without numbers, which loads
  // as one drawing of no numbers, the hole passed over without being read.
  dir.WriteFile("huge.txt", "");
  fs::resize_file(dir.path() / "huge.txt", uintmax_t{1} << 30);
  prog.store.resultsFileName = "huge.txt";
  LoadResultsFile(prog);
  EXPECT_EQ(prog.store.resultsFileName, "huge.txt");
  EXPECT_EQ(prog.store.drawingCount, 1);
  EXPECT_EQ(prog.store.picksPerDrawing, 0);
  EXPECT_EQ(prog.store.dates[1], std::string(8, '\0'));
}

TEST_F(ResultsFileTest, AFileTooLargeToHoldLoadsButIsNotRewritten) {
  const std::string text = "3/24/93 3 10 7\r\n\x1a" + std::string(kHeldResultsFileSize, 'z');
  Load("lotto.txt", text);
  ASSERT_EQ(prog.store.drawingCount, 1);
  prog.store.numbers[1][1] = 4;
  // For a file of this size the save throws IoError, where the other refusals in these tests
  // return false. The file keeps its 3 although the store now says 4.
  EXPECT_THROW(SaveResultsFile(prog), IoError);
  EXPECT_EQ(dir.ReadFile("lotto.txt"), text);
}

TEST_F(ResultsFileTest, LoadingALinkedFileTidiesTheStaleTemporariesBesideItsTarget) {
  fs::create_directory(dir.path() / "data");
  dir.WriteFile("data/real.txt", "3/24/93 3 10 7\r\n");
  fs::create_symlink("data/real.txt", dir.path() / "lotto.txt");
  // Only .qvtmpAb12Cd must go. .qvtmpInUse1 stays for its lock, and .qvtmp-other stays for its
  // name: it too has six characters after the prefix, but one of them is a dash.
  for (const char* name : {"data/.qvtmpAb12Cd", "data/.qvtmpInUse1", "data/.qvtmp-other", "data/notes.txt"})
    dir.WriteFile(name, "x");
  // A copy of the program saving right now holds its temporary file locked.
  const int inUse = ::open((dir.path() / "data/.qvtmpInUse1").c_str(), O_RDONLY);
  // A flock belongs to the open file and not to the process, so this lock also stands in the way
  // of the loader, which runs in the same process but opens the file for itself.
  ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
  prog.store.resultsFileName = "lotto.txt";
  LoadResultsFile(prog);
  EXPECT_EQ(prog.store.drawingCount, 1);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path() / "data"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".qvtmp-other", ".qvtmpInUse1", "notes.txt", "real.txt"}));
  ::close(inUse);
}

}  // namespace
}  // namespace qv
