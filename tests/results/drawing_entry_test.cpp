#include "results/drawing_entry.h"

#include <filesystem>

#include "file_session.h"
#include "results/results_file.h"
#include "support/file_calls.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kThree = "3/24/93 3 10 7\r\n3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n";

class DrawingEntryTest : public test::FileSession {
 protected:
  void SetUp() override { dir.WriteFile("lotto.txt", kThree); }
  // Opens the file screen on lotto.txt and goes to the date field.
  static std::string Open(std::string_view keys) {
    return "Enter \"LOTTO.TXT\" Enter End " + std::string(keys);
  }
};

TEST_F(DrawingEntryTest, TypedDatePrefixFindsTheLastMatchingDrawing) {
  RunUntilOut(Open("\"3/2\" Enter"));
  EXPECT_EQ(BottomLine(), "This drawing is already in the database! Press D to Delete, E to Edit");
  EXPECT_EQ(Panel(12), " Enter date: 3/27/93");
  EXPECT_EQ(PanelFg(14, 12), 7);
  RunUntilOut(Open("\"3/24\" Enter"));
  EXPECT_EQ(Panel(12), " Enter date: 3/24/93");
  // Any key but D and E leaves the file as it was.
  Run(Open("\"3/2\" Enter X Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), kThree);
  EXPECT_EQ(prog.store.drawingCount, 3);
}

TEST_F(DrawingEntryTest, EditRewritesTheFileWithoutTrailingBlanks) {
  RunUntilOut(Open("\"3/27\" Enter E"));
  EXPECT_EQ(BottomLine(), "ENTER winning number for above date");
  EXPECT_EQ(Panel(14), " Enter number (1):");
  Run(Open("\"3/27\" Enter E 9 Enter 0 0 Enter 8 Enter \"40\" Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n3/27/93 9 8 40\r\n4/1/93 1 2 3\r\n");
  EXPECT_EQ(prog.store.numbers[1][2], 9);
  EXPECT_EQ(prog.store.largestNumber, 40);  // read again from the file
}

TEST_F(DrawingEntryTest, EditOfTheLastDrawingKeepsTheLineCount) {
  dir.WriteFile("lotto.txt", "3/24/93 3 10 7 \r\n4/1/93 1 2 3 \r\n");
  Run(Open("\"4/1\" Enter E 5 Enter 6 Enter 7 Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/24/93 3 10 7\r\n4/1/93 5 6 7\r\n");
}

TEST_F(DrawingEntryTest, DeleteMovesTheLaterDrawingsDown) {
  Run(Open("\"3/24\" Enter D Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n");
  EXPECT_EQ(prog.store.drawingCount, 2);
  EXPECT_EQ(prog.store.dates[1], "3/27/93");
  EXPECT_EQ(prog.store.dates[3], "NextTime");
  EXPECT_EQ(prog.store.numbers[1][3], 1);  // the target slot keeps the numbers it held
}

TEST_F(DrawingEntryTest, DeletingTheOnlyDrawingRemovesTheFile) {
  dir.WriteFile("lotto.txt", "3/24/93 3 10 7\r\n");
  RunUntilOut(Open("\"3/24/93\" Enter D"));
  EXPECT_FALSE(dir.Exists("lotto.txt"));
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(Panel(2), " File Name: none");
  EXPECT_EQ(Panel(4), "      Total lottos: 0");
  EXPECT_EQ(Panel(6), "      Last Date: 735 B.C.");
  EXPECT_EQ(Panel(8), " Picks per lotto: 0");
  EXPECT_EQ(PanelBg(13, 2), 4);  // with no file only the name field can be reached
  EXPECT_EQ(BottomLine(), "ENTER name of file with lotto results or name of file to create");
}

TEST_F(DrawingEntryTest, NewDrawingAppendedAndPanelRedrawn) {
  Run(Open("\"4/3/93\" Enter 5 Enter 6 Enter 7 Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), std::string(kThree) + "4/3/93 5 6 7 \r\n");
  EXPECT_EQ(prog.store.drawingCount, 4);
  EXPECT_EQ(prog.store.dates[5], "NextTime");
  EXPECT_EQ(prog.options.predictTarget, 5);
}

TEST_F(DrawingEntryTest, EmptyNumberDropsTheWholeEntry) {
  Run(Open("\"4/3/93\" Enter 5 Enter Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), kThree);
  EXPECT_EQ(prog.store.drawingCount, 3);
  EXPECT_EQ(prog.store.dates[4], "NextTime");
  Run(Open("\"3/27\" Enter E 5 Enter Esc Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), kThree);
  EXPECT_EQ(prog.store.numbers[1][2], 4);
}

TEST_F(DrawingEntryTest, NumberLabelCountsPositionsUpToTen) {
  std::string ten = "1/1/93 1 2 3 4 5 6 7 8 9 10\r\n";
  dir.WriteFile("lotto.txt", ten);
  RunUntilOut(
      Open("\"1/2/93\" Enter 1 Enter 2 Enter 3 Enter 4 Enter 5 Enter 6 Enter 7 Enter 8 Enter 9 Enter"));
  EXPECT_EQ(Panel(14).substr(0, 18), " Enter number (10)");
  RunUntilOut(Open("\"1/2/93\" Enter 1 Enter 2 Enter"));
  EXPECT_EQ(Panel(14), " Enter number (3):");  // the field of the number before is blanked
}

TEST_F(DrawingEntryTest, TwoHundredDrawingsAllowNoNewOneButEdits) {
  const std::string full = test::NumberedDrawings(200);
  dir.WriteFile("lotto.txt", full);
  platform.ClearTones();
  const long long before = platform.clockMs();
  RunUntilOut(Open("\"9/9/99\" Enter"));
  EXPECT_EQ(std::count(platform.tones().begin(), platform.tones().end(), ToneRecord{800, 250}), 1);
  EXPECT_GE(platform.clockMs() - before, 250 + 2500);
  EXPECT_EQ(dir.ReadFile("lotto.txt"), full);
  EXPECT_EQ(prog.store.drawingCount, 200);
  EXPECT_EQ(prog.store.dates[201], "NextTime");

  Run(Open("\"8/4/93\" Enter E 1 Enter 2 Enter 3 Enter Esc Esc"));
  EXPECT_EQ(prog.store.drawingCount, 200);
  EXPECT_EQ(prog.store.numbers[3][200], 3);
  EXPECT_TRUE(dir.ReadFile("lotto.txt").ends_with("8/4/93 1 2 3\r\n"));
}

TEST_F(DrawingEntryTest, FileThatCannotBeWrittenAnyMoreIsLeftAlone) {
  // Between two entries the file was replaced by a directory of the same name.
  Run("Enter \"LOTTO.TXT\" Enter Esc Esc");
  fs::remove(dir.path() / "lotto.txt");
  fs::create_directory(dir.path() / "lotto.txt");
  dir.WriteFile("lotto.txt/keep", "x");
  platform.ClearTones();
  Run("Enter End 4 Esc Esc");
  EXPECT_EQ(std::count(platform.tones().begin(), platform.tones().end(), ToneRecord{800, 250}), 1);
  EXPECT_EQ(prog.store.resultsFileName, "");  // message 1, no file selected
  EXPECT_EQ(dir.ReadFile("lotto.txt/keep"), "x");
}

TEST_F(DrawingEntryTest, FolderThatRefusesNewFilesStillTakesDrawings) {
  test::RefusingFolder refusing(dir.path());
  if (!refusing.ok()) GTEST_SKIP() << "this file system cannot refuse new files to this user";
  Run(Open("\"4/5/93\" Enter 5 Enter 6 Enter 7 Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), std::string(kThree) + "4/5/93 5 6 7 \r\n");
  Run(Open("\"3/24\" Enter D Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n4/5/93 5 6 7\r\n");
  EXPECT_EQ(prog.store.drawingCount, 3);
}

TEST_F(DrawingEntryTest, SecondCopyOnTheSameFolderCannotTakeTheFileAndLoseADrawing) {
  Run("Enter \"LOTTO.TXT\" Enter Esc Esc");  // this copy has the file selected
  HeadlessPlatform otherPlatform{Files(dir.path())};
  Program other(otherPlatform);
  otherPlatform.Keys("Enter \"LOTTO.TXT\" Enter");
  EXPECT_THROW(RunFileMenu(other), ScriptExhausted);
  EXPECT_EQ(other.store.resultsFileName, "");
  EXPECT_NE(otherPlatform.Dump().find("File Name: none"), std::string::npos) << otherPlatform.Dump();

  // Had the second copy read the file before, its delete from that old reading would take the
  // first copy's new drawing with it: it is not written.
  other.store.resultsFileName = "LOTTO.TXT";
  LoadResultsFile(other);
  EXPECT_EQ(other.store.resultsFileName, "");
  Run(Open("\"4/5/93\" Enter 5 Enter 6 Enter 7 Enter Esc Esc"));
  otherPlatform.Keys("Enter End \"3/24\" Enter D Esc Esc");
  RunFileMenu(other);
  EXPECT_EQ(dir.ReadFile("lotto.txt"), std::string(kThree) + "4/5/93 5 6 7 \r\n");
}

}  // namespace
}  // namespace qv
