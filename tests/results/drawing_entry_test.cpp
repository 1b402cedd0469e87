#include "results/drawing_entry.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/companion_commands.h"
#include "file_session.h"
#include "platform/io_error.h"
#include "results/file_screen.h"
#include "results/program_results_file.h"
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
  EXPECT_EQ(PanelFg(14, 12), Colour::LightGray);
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
  EXPECT_EQ(PanelBg(13, 2), Colour::Red);  // with no file only the name field can be reached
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

// Two copies of the program on one file through two folders (a hard link): a delete whose
// rewrite fails on a disk fault that stays, reported as failed; the other copy then adds a
// drawing, after its reading has put the file back. The next start in the first folder keeps
// that drawing, and the failed delete never comes into effect.
TEST_F(DrawingEntryTest, FailedSaveLeavesNoCopyThatUndoesALaterSave) {
  test::TempDir otherDir;
  fs::create_hard_link(dir.path() / "lotto.txt", otherDir.path() / "lotto.txt");
  {
    test::FailingSync fault("/lotto.txt");
    // The failed delete is an I/O error, which ends this copy with its report.
    EXPECT_THROW(Run(Open("\"3/24\" Enter D Esc Esc")), IoError);
  }
  prog.files().ReleaseClaim();

  HeadlessPlatform otherPlatform{Files(otherDir.path())};
  Program other(otherPlatform);
  otherPlatform.Keys("Enter \"LOTTO.TXT\" Enter End \"4/5/93\" Enter 5 Enter 6 Enter 7 Enter Esc Esc");
  RunFileMenu(other);
  other.files().ReleaseClaim();
  const std::string saved = std::string(kThree) + "4/5/93 5 6 7 \r\n";
  ASSERT_EQ(dir.ReadFile("lotto.txt"), saved);

  Keys("x Esc Enter");  // the next start in the first folder
  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_EQ(dir.ReadFile("lotto.txt"), saved);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".qv")) << entry.path();
}

// The selected file removed from under the program: the next drawing is not made into a new
// file of one drawing; message 1, and the screen shows no file.
TEST_F(DrawingEntryTest, FileRemovedUnderneathIsShownNotMadeAnew) {
  prog.store.resultsFileName = "LOTTO.TXT";
  LoadResultsFile(prog);
  ASSERT_EQ(prog.store.drawingCount, 3);
  fs::remove(dir.path() / "lotto.txt");
  RunThrough("End 4 Esc", [this] { RunFileScreen(prog); });
  EXPECT_TRUE(Heard(ToneRecord{800, 250}));
  EXPECT_FALSE(fs::exists(dir.path() / "lotto.txt"));
  EXPECT_EQ(prog.store.resultsFileName, "");
  EXPECT_EQ(prog.store.drawingCount, 0);
}

// While this copy holds the file, another program adds a drawing to it in place: the next
// delete is not written from the old reading; message 1, and the file is read again.
TEST_F(DrawingEntryTest, FileChangedInPlaceUnderneathIsReadAgainNotOverwritten) {
  prog.store.resultsFileName = "LOTTO.TXT";
  LoadResultsFile(prog);
  ASSERT_EQ(prog.store.drawingCount, 3);
  std::ofstream(dir.path() / "lotto.txt", std::ios::app | std::ios::binary) << "4/5/93 5 6 7\r\n";
  const std::string changed = std::string(kThree) + "4/5/93 5 6 7\r\n";
  RunThrough("End \"3/24\" Enter D Esc", [this] { RunFileScreen(prog); });
  EXPECT_TRUE(Heard(ToneRecord{800, 250}));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), changed);
  EXPECT_EQ(prog.store.drawingCount, 4);
  EXPECT_EQ(prog.store.dates[4], "4/5/93");
  // Read again, the file takes the delete.
  RunThrough("End \"3/24\" Enter D Esc", [this] { RunFileScreen(prog); });
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n4/5/93 5 6 7\r\n");

  // The import command does not rewrite, through another name, the file this copy holds.
  test::TempDir otherDir;
  fs::create_hard_link(dir.path() / "lotto.txt", otherDir.path() / "lotto.txt");
  otherDir.WriteFile("history.csv", "Draw Date,Winning Numbers\r\n12/19/2026,03 12 19\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunCompanionCommand({"import", "history.csv", "lotto.txt", "--force"}, out, err, otherDir.path()),
            1);
  EXPECT_EQ(err.str(),
            "quorvantixel import: lotto.txt is in use by a running copy of quorvantixel; nothing written\n");
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n4/5/93 5 6 7\r\n");
  prog.files().ReleaseClaim();
  EXPECT_EQ(RunCompanionCommand({"import", "history.csv", "lotto.txt", "--force"}, out, err, otherDir.path()),
            0)
      << err.str();
}

// A Ctrl-Z ends the file for the reader: a new drawing goes before it, where it is read, and a
// rewrite keeps what follows it.
TEST_F(DrawingEntryTest, DrawingsAfterACtrlZStayAndANewOneIsSeen) {
  const std::string hidden =
      "\x1a"
      "5/1/93 9 9 9\r\n5/2/93 8 8 8\r\n";
  dir.WriteFile("lotto.txt", std::string(kThree) + hidden);
  Run(Open("\"4/5/93\" Enter 5 Enter 6 Enter 7 Enter Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), std::string(kThree) + "4/5/93 5 6 7 \r\n" + hidden);
  EXPECT_EQ(prog.store.drawingCount, 4);
  EXPECT_EQ(prog.store.dates[4], "4/5/93");
  Run(Open("\"3/24\" Enter D Esc Esc"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "3/27/93 4 12 45\r\n4/1/93 1 2 3\r\n4/5/93 5 6 7\r\n" + hidden);
}

}  // namespace
}  // namespace qv
