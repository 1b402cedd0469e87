// A save of the results file killed at any of its writing calls: the next start finds the old
// drawings or the new ones, never a third state, and nothing of the save is left behind.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "commands/companion_commands.h"
#include "platform/headless.h"
#include "platform/io_error.h"
#include "results/program_results_file.h"
#include "support/file_calls.h"
#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld =
    "3/24/93 3 10 7 22 31 40\r\n3/27/93 4 12 19 33 35 45\r\n3/31/93 1 2 3 4 5 6\r\n";
constexpr std::string_view kSource =
    "Draw Date,Winning Numbers\r\n12/19/2026,03 12 19 27 33 41\r\n3/5/2026,01 02 03 04 05 06\r\n";

// One change of the results file, made as the program or the import command makes it.
struct Change {
  std::string_view name;
  std::function<bool(const fs::path& dir)> make;
  std::string_view after;
};

// A copy of the program that loads the file of the folder, makes a change and saves it.
bool ProgramSaves(const fs::path& dir, const std::function<bool(Program&)>& change) {
  HeadlessPlatform platform{Files(dir)};
  Program prog(platform);
  prog.store.resultsFileName = "lotto.txt";
  LoadResultsFile(prog);
  return prog.store.drawingCount == 3 && change(prog);
}

bool Edit(Program& prog) {
  prog.store.numbers[2][2] = 13;
  return SaveResultsFile(prog);
}

bool Delete(Program& prog) {
  for (size_t k = 1; k <= 6; ++k) prog.store.numbers[k][2] = prog.store.numbers[k][3];
  prog.store.dates[2] = prog.store.dates[3];
  prog.store.drawingCount = 2;
  return SaveResultsFile(prog);
}

bool Add(Program& prog) {
  prog.store.drawingCount = 4;
  prog.store.dates[4] = "4/3/93";
  for (size_t k = 1; k <= 6; ++k) prog.store.numbers[k][4] = static_cast<uint8_t>(10 + k);
  return AppendDrawing(prog, 4);
}

bool ImportForce(const fs::path& dir) {
  std::ostringstream out, err;
  return RunCompanionCommand({"import", "history.csv", "lotto.txt", "--force"}, out, err, dir) == 0;
}

const Change kChanges[] = {
    {"edit", [](const fs::path& dir) { return ProgramSaves(dir, Edit); },
     "3/24/93 3 10 7 22 31 40\r\n3/27/93 4 13 19 33 35 45\r\n3/31/93 1 2 3 4 5 6\r\n"},
    {"delete", [](const fs::path& dir) { return ProgramSaves(dir, Delete); },
     "3/24/93 3 10 7 22 31 40\r\n3/31/93 1 2 3 4 5 6\r\n"},
    {"add", [](const fs::path& dir) { return ProgramSaves(dir, Add); },
     "3/24/93 3 10 7 22 31 40\r\n3/27/93 4 12 19 33 35 45\r\n3/31/93 1 2 3 4 5 6\r\n4/3/93 11 12 13 14 15 16 "
     "\r\n"},
    {"import --force", ImportForce, "3/5/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n"},
};

// Where the files stand when the save begins.
enum class Layout {
  RefusingFolder,  // the folder takes no new file: the file is rewritten in place
  HardLinked,      // a second name in another folder: the file is rewritten in place
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(Files::kTemporaryPrefix) || name.starts_with(Files::kSafetyCopyPrefix))
      names.push_back(e.path().string());
  }
  return names;
}

TEST(InterruptedSaveTest, KilledAtAnyCallTheFileIsTheOldOrTheNew) {
  for (const Layout layout : {Layout::RefusingFolder, Layout::HardLinked}) {
    for (const Change& change : kChanges) {
      const bool refusing = layout == Layout::RefusingFolder;
      SCOPED_TRACE(std::string(change.name) +
                   (refusing ? " in a folder that refuses new files" : " of a hard-linked file"));
      int calls = 0;
      for (int call = 0;; ++call) {
        test::TempDir top;
        const fs::path dir = top.path() / "lottery";
        const fs::path state = top.path() / "state";
        fs::create_directories(dir);
        fs::create_directories(top.path() / "other");
        std::ofstream(dir / "lotto.txt", std::ios::binary) << kOld;
        std::ofstream(dir / "history.csv", std::ios::binary) << kSource;
        if (!refusing) fs::create_hard_link(dir / "lotto.txt", top.path() / "other" / "lotto.txt");
        std::optional<test::RefusingFolder> refused;
        if (refusing) {
          refused.emplace(dir);
          if (!refused->ok()) GTEST_SKIP() << "this file system cannot refuse new files to this user";
        }

        const test::KilledRun run = test::RunKilledAtCall(call, [&] {
          ::setenv("XDG_STATE_HOME", state.c_str(), 1);
          if (!change.make(dir)) throw std::runtime_error("not saved");
        });
        ASSERT_TRUE(run.killed || run.at.empty()) << run.at;

        // The next start.
        Files next(dir);
        next.SetSafetyFolder(state / "quorvantixel");
        next.TidyUp();
        const std::string now = ReadAll(dir / "lotto.txt");
        if (run.killed)
          EXPECT_TRUE(now == kOld || now == change.after) << "killed at " << run.at << ":\n" << now;
        else
          EXPECT_EQ(now, change.after);
        if (!refusing) {
          EXPECT_EQ(ReadAll(top.path() / "other" / "lotto.txt"), now);
        }
        refused.reset();
        EXPECT_EQ(Leftovers(top.path()), std::vector<std::string>{}) << "killed at " << run.at;
        if (!run.killed) break;
        ++calls;
      }
      // The safety copy, the rewrite and its sync, and the removal of the copy at least.
      EXPECT_GE(calls, 4);
    }
  }
}

// A save cut short in the middle of its rewrite in place leaves a torn file; a command that
// reads the results file finishes the save first, as the program's start does, and works on
// the drawings the save was making.
TEST(InterruptedSaveTest, ACommandThatReadsTheFileFinishesAStoppedSaveFirst) {
  constexpr std::string_view kSix =
      "3/24/93 3 10 7 22 31 40\r\n3/27/93 4 12 19 33 35 45\r\n3/31/93 1 2 3 4 5 6\r\n"
      "4/3/93 8 9 14 21 30 44\r\n4/7/93 5 11 16 25 38 49\r\n4/10/93 2 13 20 27 36 41\r\n";
  const std::string kSaved = "3/24/93 13 10 7 22 31 40" + std::string(kSix.substr(23));
  const std::vector<std::string> commands[] = {
      {"analyze", "lotto.txt"},
      {"predict", "lotto.txt", "--best", "3"},
      {"backtest", "lotto.txt", "--trials", "3", "--quiet", "--threads", "1"},
  };
  const std::string testState = std::getenv("XDG_STATE_HOME");
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    test::TempDir top;
    const fs::path dir = top.path() / "lottery";
    const fs::path other = top.path() / "other";
    const fs::path state = top.path() / "state";
    const auto setup = [&] {
      fs::remove_all(dir);
      fs::remove_all(other);
      fs::create_directories(dir);
      fs::create_directories(other);
      std::ofstream(dir / "lotto.txt", std::ios::binary) << kSix;
      // A second name: the file is rewritten in place, under a safety copy.
      fs::create_hard_link(dir / "lotto.txt", other / "lotto.txt");
    };
    const auto edit = [&] {
      HeadlessPlatform platform{Files(dir)};
      Program prog(platform);
      prog.store.resultsFileName = "lotto.txt";
      LoadResultsFile(prog);
      if (prog.store.drawingCount != 6) throw std::runtime_error("not loaded");
      prog.store.numbers[1][1] = 13;
      if (!SaveResultsFile(prog)) throw std::runtime_error("not saved");
    };
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ASSERT_TRUE(test::RunKilledAt("pwrite " + (dir / "lotto.txt").string(), setup, edit));
    const std::string torn = ReadAll(dir / "lotto.txt");
    ASSERT_NE(torn, kSix);
    ASSERT_NE(torn, kSaved);

    std::ostringstream out, err;
    EXPECT_EQ(RunCompanionCommand(command, out, err, dir), 0) << err.str();
    EXPECT_EQ(ReadAll(dir / "lotto.txt"), kSaved);
    EXPECT_EQ(Leftovers(top.path()), std::vector<std::string>{});
    // What it printed is what it prints for the saved drawings.
    test::TempDir clean;
    std::ofstream(clean.path() / "lotto.txt", std::ios::binary) << kSaved;
    std::ostringstream cleanOut, cleanErr;
    EXPECT_EQ(RunCompanionCommand(command, cleanOut, cleanErr, clean.path()), 0);
    EXPECT_EQ(out.str(), cleanOut.str());
    ::setenv("XDG_STATE_HOME", testState.c_str(), 1);
  }
}

constexpr std::string_view kSixDrawings =
    "3/24/93 3 10 7 22 31 40\r\n3/27/93 4 12 19 33 35 45\r\n3/31/93 1 2 3 4 5 6\r\n"
    "4/3/93 8 9 14 21 30 44\r\n4/7/93 5 11 16 25 38 49\r\n4/10/93 2 13 20 27 36 41\r\n";

// A copy of the program in the folder that loads lotto.txt and deletes its second drawing.
void DeleteSecond(const fs::path& dir) {
  HeadlessPlatform platform{Files(dir)};
  Program prog(platform);
  prog.store.resultsFileName = "lotto.txt";
  LoadResultsFile(prog);
  if (prog.store.drawingCount != 6) throw std::runtime_error("not loaded");
  for (size_t i = 2; i < 6; ++i) {
    prog.store.dates[i] = prog.store.dates[i + 1];
    for (size_t k = 1; k <= 6; ++k) prog.store.numbers[k][i] = prog.store.numbers[k][i + 1];
  }
  prog.store.drawingCount = 5;
  if (!SaveResultsFile(prog)) throw std::runtime_error("not saved");
}

// The file as a load in the folder reads it, through its name there.
int LoadedDrawings(const fs::path& dir) {
  HeadlessPlatform platform{Files(dir)};
  Program prog(platform);
  prog.store.resultsFileName = "lotto.txt";
  LoadResultsFile(prog);
  return prog.store.FileSelected() ? prog.store.drawingCount : -1;
}

// A rewrite in place stopped part-way is finished wherever and through whichever name the file
// is next read: a second hard link in another folder, or a symbolic link from another folder
// (the rewrite made through the link, or through the file's own name).
TEST(InterruptedSaveTest, AStoppedRewriteIsFinishedThroughEveryNameOfTheFile) {
  const std::string deleted = std::string(kSixDrawings.substr(0, 25)) + std::string(kSixDrawings.substr(51));
  enum class Reader { Start, Analyze };
  struct Case {
    const char* name;
    bool symlink;         // else a hard link in the other folder
    bool writtenInOther;  // the rewrite made from the other folder
  };
  const Case cases[] = {
      {"hard link in another folder", false, false},
      {"symbolic link from another folder, written through the link", true, true},
      {"symbolic link from another folder, read through the link", true, false},
  };
  for (const Case& c : cases) {
    for (const Reader reader : {Reader::Start, Reader::Analyze}) {
      SCOPED_TRACE(std::string(c.name) +
                   (reader == Reader::Start ? ", read by a start" : ", read by analyze"));
      test::TempDir top;
      const fs::path dir = top.path() / "lottery", other = top.path() / "other";
      const auto setup = [&] {
        fs::remove_all(dir);
        fs::remove_all(other);
        fs::create_directories(dir);
        fs::create_directories(other);
        std::ofstream(dir / "lotto.txt", std::ios::binary) << kSixDrawings;
        if (c.symlink) {
          // A second name beside it makes the save a rewrite in place.
          fs::create_hard_link(dir / "lotto.txt", dir / "backup.txt");
          fs::create_symlink(dir / "lotto.txt", other / "lotto.txt");
        } else {
          fs::create_hard_link(dir / "lotto.txt", other / "lotto.txt");
        }
      };
      const fs::path writer = c.writtenInOther ? other : dir, readerDir = c.writtenInOther ? dir : other;
      ASSERT_TRUE(
          test::RunKilledAt("pwrite " + (fs::canonical(top.path()) / "lottery" / "lotto.txt").string(), setup,
                            [&] { DeleteSecond(writer); }));
      const std::string torn = ReadAll(dir / "lotto.txt");
      ASSERT_NE(torn, kSixDrawings);
      ASSERT_NE(torn, deleted);

      if (reader == Reader::Start) {
        EXPECT_EQ(LoadedDrawings(readerDir), 5);
      } else {
        std::ostringstream out, err;
        EXPECT_EQ(RunCompanionCommand({"analyze", "lotto.txt"}, out, err, readerDir), 0) << err.str();
      }
      EXPECT_EQ(ReadAll(dir / "lotto.txt"), deleted);
      EXPECT_EQ(Leftovers(top.path()), std::vector<std::string>{});
      EXPECT_EQ(Leftovers(Files(dir).safetyFolder()), std::vector<std::string>{});
    }
  }
}

// A rewrite in place whose write fails and whose undo fails too: the save is reported as failed
// (an I/O error), and the file is put back to the old drawings before anything reads it; while
// it cannot be put back, nothing reads it or writes over it.
TEST(InterruptedSaveTest, ASaveThatFailedAndCouldNotBeUndoneNeverTakesEffect) {
  test::TempDir top;
  const fs::path dir = top.path() / "lottery", other = top.path() / "other";
  fs::create_directories(dir);
  fs::create_directories(other);
  std::ofstream(dir / "lotto.txt", std::ios::binary) << kSixDrawings;
  fs::create_hard_link(dir / "lotto.txt", other / "lotto.txt");
  {
    // The delete shortens the file, which fails; then the write that undoes it fails too.
    test::FailingCalls faults({{"ftruncate", "/lotto.txt", 1}, {"pwrite", "/lotto.txt", 2}});
    EXPECT_THROW(DeleteSecond(dir), IoError);
  }
  const std::string torn = ReadAll(dir / "lotto.txt");
  ASSERT_NE(torn, kSixDrawings);
  {
    // A fault that stays: the file cannot be put back, so it is neither read nor written.
    test::FailingCalls faults(
        {{"pwrite", "/lotto.txt", 1, EIO, true}, {"ftruncate", "/lotto.txt", 1, EIO, true}});
    EXPECT_EQ(LoadedDrawings(other), -1);
    std::ostringstream out, err;
    EXPECT_EQ(RunCompanionCommand({"analyze", "lotto.txt"}, out, err, other), 1);
    EXPECT_EQ(ReadAll(dir / "lotto.txt"), torn);
  }
  // Once it can be, the next reader puts it back to what the player was told it holds.
  EXPECT_EQ(LoadedDrawings(other), 6);
  EXPECT_EQ(ReadAll(dir / "lotto.txt"), kSixDrawings);
  EXPECT_EQ(Leftovers(Files(dir).safetyFolder()), std::vector<std::string>{});
}

// A reader that meets a rewrite in place going on in another copy of the program waits for it,
// and refuses the file when it does not end.
TEST(InterruptedSaveTest, AReaderWaitsForARewriteInProgressOrRefusesTheFile) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", std::string(kSixDrawings));
  // Another copy holds the file locked for its rewrite, as it does while it writes.
  const int writer = ::open((dir.path() / "lotto.txt").c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
  std::ostringstream out, err;
  EXPECT_EQ(RunCompanionCommand({"analyze", "lotto.txt"}, out, err, dir.path()), 1);
  EXPECT_EQ(err.str(), "quorvantixel analyze: lotto.txt: Error in reading file !\n");
  // The rewrite ends while the reader waits: the reader goes on.
  std::thread ends([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::close(writer);
  });
  std::ostringstream out2, err2;
  EXPECT_EQ(RunCompanionCommand({"analyze", "lotto.txt"}, out2, err2, dir.path()), 0) << err2.str();
  ends.join();
}

}  // namespace
}  // namespace qv
