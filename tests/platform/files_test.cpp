#include "platform/files.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sstream>

#include "platform/io_error.h"
#include "support/file_calls.h"
#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Every entry of a folder, hidden ones included, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WildcardMatchTest, OriginalRulesWithoutCase) {
  struct Case {
    std::string_view pattern, name;
    bool match;
  };
  const Case cases[] = {
      {"DAILY*.*", "daily3.ca", true},
      {"DAILY*.*", "daily", true},
      {"DAILY*.*", "lotto.txt", false},
      {"DAILY3.*", "daily3.ca", true},
      {"DAILY3.*", "daily4.ca", false},
      {"D*3*.*", "daily4.txt", true},
      {"L?TTO*.*", "lotto649.txt", true},
      {"L?TTO*.*", "ltto.txt", false},
      {"LOTTO.T*", "lotto.txt", true},
      {"LOTTO.T*", "lotto", false},
      {"A??.*", "a.txt", true},
      {"*.*", "anything.at", true},
      {"*", "noext", true},
      {"*", "with.ext", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FilesTest, NamesAreFoundWithoutCaseAndATrailingDotMeansNoExtension) {
  test::TempDir dir;
  dir.WriteFile("Daily4", "x");
  const Files files(dir.path());
  EXPECT_EQ(files.Resolve("DAILY4"), "Daily4");
  EXPECT_EQ(files.Resolve("DAILY4."), "Daily4");
  EXPECT_EQ(files.Resolve("DAILY5"), std::nullopt);
  EXPECT_EQ(files.PathFor("NEW.TXT").filename(), "new.txt");
  EXPECT_EQ(files.PathFor("NEW.").filename(), "new");
  EXPECT_EQ(files.Resolve("*.TXT"), std::nullopt);
  EXPECT_EQ(files.Resolve("../Daily4"), std::nullopt);
}

TEST(FilesTest, ReplaceSafelyKeepsTheOldContentUntilTheNewIsWhole) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "old\r\n");
  Files files(dir.path());
  ASSERT_TRUE(files.ReplaceSafely("LOTTO.TXT", "new\r\n"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "new\r\n");
  EXPECT_EQ(files.Search("*.*"), std::vector<std::string>{"lotto.txt"});  // no temporary file left
  EXPECT_FALSE(files.ReplaceSafely("a/b", "x"));
}

TEST(FilesTest, ReplacingThroughASymbolicLinkReplacesTheFileItPointsTo) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "data");
  dir.WriteFile("data/real.txt", "old\r\n");
  fs::create_symlink("data/real.txt", dir.path() / "lotto.txt");
  Files files(dir.path());
  ASSERT_TRUE(files.ReplaceSafely("LOTTO.TXT", "new\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "lotto.txt"));
  EXPECT_EQ(dir.ReadFile("data/real.txt"), "new\r\n");
  EXPECT_EQ(Entries(dir.path() / "data"), std::vector<std::string>{"real.txt"});
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"data", "lotto.txt"}));
}

TEST(FilesTest, HardLinkedFileKeepsEveryNameAndNoSafetyCopyStays) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "old old old\r\n");
  fs::create_hard_link(dir.path() / "lotto.txt", dir.path() / "backup.txt");
  Files files(dir.path());
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "new\r\n"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "new\r\n");
  EXPECT_EQ(dir.ReadFile("backup.txt"), "new\r\n");
  EXPECT_EQ(fs::hard_link_count(dir.path() / "lotto.txt"), 2u);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"backup.txt", "lotto.txt"}));
}

TEST(FilesTest, RenamedFileAndItsFolderAreSynced) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "old\r\n");
  Files files(dir.path());
  test::FileCallLog log;
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "new\r\n"));
  const std::vector<std::string>& calls = log.calls();
  const std::string folder = fs::canonical(dir.path()).string();
  const auto rename =
      std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("rename "); });
  ASSERT_NE(rename, calls.end());
  EXPECT_TRUE(rename->ends_with("/lotto.txt")) << *rename;
  // The new file before it takes the name, the folder after.
  EXPECT_NE(std::find_if(calls.begin(), rename,
                         [](const std::string& c) { return c.find("/.qvtmp") != std::string::npos; }),
            rename);
  EXPECT_NE(std::find(rename, calls.end(), "fsync " + folder), calls.end());
}

// The configuration is synced, then renamed, then its folder synced. A report made anew at every
// run is not synced at all; over an old report the two are exchanged in one step (a rename over
// a file would make the file system write the new one out there and then) and the old one goes.
TEST(FilesTest, OwnFileSettlesAsAskedWhenCommitted) {
  struct Case {
    const char* name;
    Settling settling;
    bool oldThere;
    std::vector<std::string> calls;  // with T for the temporary file, F for the folder
  };
  const Case cases[] = {
      {"quorvant.cfg", Settling::Lasting, true, {"fsync T", "rename T F/quorvant.cfg", "fsync F"}},
      {"analysis.lot", Settling::Report, true, {"exchange T F/analysis.lot"}},
      {"predict.lot", Settling::Report, false, {"rename T F/predict.lot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.oldThere) dir.WriteFile(c.name, "old\r\n");
    Files files(dir.path());
    std::vector<std::string> calls;
    {
      NewFile file = files.Create(c.name, c.settling);
      file.Write("text\r\n");
      test::FileCallLog log;
      file.Commit();
      calls = log.calls();
    }
    EXPECT_EQ(dir.ReadFile(c.name), "text\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{c.name});
    const std::string folder = fs::canonical(dir.path()).string();
    // Each path in a call written as T or F/name.
    const std::string temporary = (fs::path(folder) / Files::kTemporaryPrefix).string();
    for (std::string& call : calls) {
      std::istringstream words(call);
      std::string word, named;
      while (words >> word) {
        if (!named.empty()) named.push_back(' ');
        std::string_view path = word;
        if (path.starts_with(temporary)) {
          named.push_back('T');
          continue;
        }
        if (path.starts_with(folder)) {
          named.push_back('F');
          path.remove_prefix(folder.size());
        }
        named.append(path);
      }
      call = named;
    }
    EXPECT_EQ(calls, c.calls);
  }
}

// A copy killed at any call of a report's commit leaves the old report or the new one under the
// name, never none, and the next start leaves nothing else behind.
TEST(FilesTest, ReportKilledAtAnyCallOfItsCommitIsTheOldOrTheNew) {
  int calls = 0;
  for (int call = 0;; ++call) {
    test::TempDir dir;
    dir.WriteFile("analysis.lot", "old report\r\n");
    const test::KilledRun run = test::RunKilledAtCall(call, [&] {
      Files files(dir.path());
      NewFile report = files.Create("analysis.lot", Settling::Report);
      report.Write("new report\r\n");
      report.Commit();
    });
    Files next(dir.path());
    next.TidyUp();
    const std::string now = dir.ReadFile("analysis.lot");
    if (run.killed)
      EXPECT_TRUE(now == "old report\r\n" || now == "new report\r\n")
          << "killed at " << run.at << ": " << now;
    else
      EXPECT_EQ(now, "new report\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"analysis.lot"}) << "killed at " << run.at;
    if (!run.killed) break;
    ++calls;
  }
  // The write, the exchange and the removal of the old report.
  EXPECT_EQ(calls, 3);
}

TEST(FilesTest, FolderThatRefusesNewFilesGetsACarefulWriteInPlace) {
  test::TempDir dir;
  test::TempDir state;
  dir.WriteFile("lotto.txt", "A 1\r\nB 2\r\n");
  Files files(dir.path());
  files.SetSafetyFolder(state.path());
  test::RefusingFolder refusing(dir.path());
  if (!refusing.ok()) GTEST_SKIP() << "this file system cannot refuse new files to this user";
  struct stat st {};
  ::stat((dir.path() / "lotto.txt").c_str(), &st);
  const ino_t inode = st.st_ino;
  test::FileCallLog log;
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "A 1\r\nB 2\r\nC 3 \r\n"));  // an appended drawing
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "A 1\r\nB 2\r\nC 3 \r\n");
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "A 1\r\nC 3\r\n"));  // a rewrite after a delete
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "A 1\r\nC 3\r\n");
  ::stat((dir.path() / "lotto.txt").c_str(), &st);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(std::count_if(
                log.calls().begin(), log.calls().end(),
                [](const std::string& c) { return c.ends_with("/lotto.txt") && c.starts_with("fsync "); }),
            2);
  // A new file cannot be made there: that stays a failure.
  EXPECT_FALSE(files.ReplaceSafely("new.txt", "A 1\r\n"));
}

TEST(FilesTest, OwnFileIsWrittenPieceByPieceAndTakesItsNameOnlyWhenCommitted) {
  test::TempDir dir;
  dir.WriteFile("analysis.lot", "old\r\n");
  Files files(dir.path());
  {
    NewFile report = files.Create("ANALYSIS.LOT");
    report.Write("line 1\r\n");
    report.Write("line 2\r\n");
    EXPECT_EQ(dir.ReadFile("analysis.lot"), "old\r\n");
  }  // dropped without Commit
  EXPECT_EQ(dir.ReadFile("analysis.lot"), "old\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"analysis.lot"});
  NewFile report = files.Create("analysis.lot");
  report.Write("line 1\r\n");
  report.Write("line 2\r\n");
  report.Commit();
  EXPECT_EQ(dir.ReadFile("analysis.lot"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"analysis.lot"});
}

TEST(FilesTest, FolderThatRefusesNewFilesRewritesOnlyAnOwnFileOfOneName) {
  test::TempDir dir, state;
  dir.WriteFile("lotto.txt", "A 1\r\n");
  dir.WriteFile("predict.lot", "old prediction\r\n");
  fs::create_symlink("lotto.txt", dir.path() / "analysis.lot");
  fs::create_hard_link(dir.path() / "lotto.txt", dir.path() / "wheel.lot");
  Files files(dir.path());
  files.SetSafetyFolder(state.path());
  test::RefusingFolder refusing(dir.path());
  if (!refusing.ok()) GTEST_SKIP() << "this file system cannot refuse new files to this user";
  NewFile prediction = files.Create("predict.lot");
  prediction.Write("new\r\n");
  prediction.Commit();
  EXPECT_EQ(dir.ReadFile("predict.lot"), "new\r\n");
  // A link cannot be replaced there, and is not written through.
  EXPECT_THROW(files.Create("analysis.lot"), IoError);
  EXPECT_THROW(files.Create("wheel.lot"), IoError);
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "A 1\r\n");
}

TEST(FilesTest, TidyUpRemovesOnlyTheProgramsOwnStaleTemporaries) {
  test::TempDir dir;
  for (const char* name :
       {".qvtmpAb12Cd", ".qvtmpInUse1", ".qvtmp-other", ".qvtmpTooLong7", "notes.qvtmpAb12Cd", "lotto.txt"})
    dir.WriteFile(name, "x");
  // A copy of the program that is saving right now holds its temporary file locked.
  const int inUse = ::open((dir.path() / ".qvtmpInUse1").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
  Files(dir.path()).TidyUp();
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{".qvtmp-other", ".qvtmpInUse1", ".qvtmpTooLong7",
                                                           "lotto.txt", "notes.qvtmpAb12Cd"}));
  ::close(inUse);
}

TEST(FilesTest, TidyUpFinishesARewriteStoppedPartWayAndNothingElse) {
  test::TempDir dir;
  const std::string before = "A 1\r\nB 2\r\nC 3\r\n", after = "A 1\r\nB 22\r\nC 3\r\n";
  const auto setup = [&] {
    fs::remove(dir.path() / "backup.txt");
    dir.WriteFile("lotto.txt", before);
    fs::create_hard_link(dir.path() / "lotto.txt", dir.path() / "backup.txt");
  };
  // Stopped half-way through rewriting the file in place: it is torn, its safety copy whole.
  const auto rewrite = [&] { Files(dir.path()).ReplaceSafely("lotto.txt", after); };
  const std::string at = "pwrite " + (fs::canonical(dir.path()) / "lotto.txt").string();
  ASSERT_TRUE(test::RunKilledAt(at, setup, rewrite));
  const std::string torn = dir.ReadFile("lotto.txt");
  ASSERT_NE(torn, before);
  ASSERT_NE(torn, after);
  Files(dir.path()).TidyUp();
  EXPECT_EQ(dir.ReadFile("lotto.txt"), after);
  EXPECT_EQ(dir.ReadFile("backup.txt"), after);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"backup.txt", "lotto.txt"}));

  // Changed in another way since (here a line added by some other program): the copy is no
  // record of that file any more, and the file stays as it is.
  ASSERT_TRUE(test::RunKilledAt(at, setup, rewrite));
  dir.WriteFile("lotto.txt", dir.ReadFile("lotto.txt") + "D 4\r\n");
  const std::string changed = dir.ReadFile("lotto.txt");
  // A copy that is no record this program can read is dropped too.
  dir.WriteFile(".qvsafe-lotto.txt", after);
  Files(dir.path()).TidyUp();
  EXPECT_EQ(dir.ReadFile("lotto.txt"), changed);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"backup.txt", "lotto.txt"}));
}

TEST(FilesTest, FolderThatRefusesNewFilesKeepsItsSafetyCopyInTheSafetyFolder) {
  test::TempDir dir, state;
  const std::string before = "A 1\r\nB 2\r\nC 3\r\n", after = "A 1\r\nC 3\r\n";
  const auto rewrite = [&] {
    Files files(dir.path());
    files.SetSafetyFolder(state.path() / "quorvantixel");
    files.ReplaceSafely("lotto.txt", after);
  };
  std::optional<test::RefusingFolder> refusing;
  const auto setup = [&] {
    refusing.reset();
    fs::remove_all(state.path() / "quorvantixel");
    dir.WriteFile("lotto.txt", before);
    refusing.emplace(dir.path());
  };
  setup();
  if (!refusing->ok()) GTEST_SKIP() << "this file system cannot refuse new files to this user";
  ASSERT_TRUE(test::RunKilledAt("ftruncate", setup, rewrite));
  ASSERT_NE(dir.ReadFile("lotto.txt"), before);
  ASSERT_NE(dir.ReadFile("lotto.txt"), after);
  Files files(dir.path());
  files.SetSafetyFolder(state.path() / "quorvantixel");
  files.TidyUp();
  EXPECT_EQ(dir.ReadFile("lotto.txt"), after);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"lotto.txt"});
  EXPECT_EQ(Entries(state.path() / "quorvantixel"), std::vector<std::string>{});
  // Without a place for the copy, the file is not rewritten.
  files.SetSafetyFolder({});
  EXPECT_FALSE(files.ReplaceSafely("lotto.txt", before));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), after);
}

TEST(FilesTest, FifoInPlaceOfAFileIsAbsentForReadingAndAnErrorForWriting) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "quorvant.cfg").c_str(), 0644), 0);
  Files files(dir.path());
  ::alarm(10);  // a wait on the FIFO would otherwise never end
  EXPECT_EQ(files.TryRead("quorvant.cfg"), std::nullopt);
  EXPECT_FALSE(files.OpenableForReadWrite("quorvant.cfg"));
  EXPECT_THROW(files.Read("quorvant.cfg"), IoError);
  EXPECT_THROW(files.Append("quorvant.cfg", "x"), IoError);
  EXPECT_THROW(files.Create("quorvant.cfg"), IoError);
  EXPECT_FALSE(files.ReplaceSafely("quorvant.cfg", "x"));
  EXPECT_FALSE(files.Claim("quorvant.cfg"));
  ::alarm(0);
  EXPECT_EQ(fs::status(dir.path() / "quorvant.cfg").type(), fs::file_type::fifo);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"quorvant.cfg"});
}

TEST(FilesTest, ClaimKeepsASecondCopyOutAndFollowsTheFile) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "A 1\r\n");
  Files first(dir.path());
  Files second(dir.path());
  ASSERT_TRUE(first.Claim("LOTTO.TXT"));
  EXPECT_TRUE(first.Claim("lotto.txt"));  // held already
  EXPECT_FALSE(second.Claim("lotto.txt"));
  ASSERT_TRUE(first.ReplaceSafely("lotto.txt", "A 1\r\nB 2\r\n"));
  EXPECT_TRUE(first.HoldsClaim("lotto.txt"));
  EXPECT_FALSE(second.Claim("lotto.txt"));  // the new file is held as the old one was
  EXPECT_FALSE(second.HoldsClaim("lotto.txt"));

  // Something else puts another file in its place: the claim is not on that one.
  dir.WriteFile("other.txt", "X 9\r\n");
  fs::rename(dir.path() / "other.txt", dir.path() / "lotto.txt");
  EXPECT_FALSE(first.HoldsClaim("lotto.txt"));

  first.ReleaseClaim();
  EXPECT_TRUE(second.Claim("lotto.txt"));
  EXPECT_TRUE(second.HoldsClaim("lotto.txt"));
}

}  // namespace
}  // namespace qv
