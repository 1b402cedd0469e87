// The promises of the program's files, kept with Windows' own means (built and run in the
// Windows build only, under Wine in the test command).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/windows/console_events.h"
#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Set in the child that is to be killed part-way through a save: the folder it saves in.
constexpr const char* kKillVariable = "QV_KILL_DURING_SAVE_IN";

// The child's part: the new text is written to the temporary file, and the process is ended
// by force before the temporary file takes the name, as a kill or a power cut would end it.
TEST(WindowsFilesChild, SaveKilledBeforeTheReplace) {
  const char* folder = std::getenv(kKillVariable);
  if (!folder) GTEST_SKIP() << "run by KilledSaveLeavesTheOldFileWhole";
  const Files files{fs::path(folder)};
  NewFile file = files.Create("lotto.txt");
  file.Write("1/1/99 1 2 3 4 5 6\r\n");
  ::TerminateProcess(::GetCurrentProcess(), 9);
}

// Set in the child that rewrites a hard-linked file in place: the folder, then the safety folder.
constexpr const char* kRewriteVariable = "QV_REWRITE_IN_PLACE_IN";
constexpr const char* kRewriteSafetyVariable = "QV_REWRITE_SAFETY_IN";

// Drawings enough that a rewrite of them takes a while, every line of the new text unlike the
// old one's.
std::string ManyDrawings(const std::string& line) {
  std::string text;
  while (text.size() < (48u << 20)) text += line;
  return text;
}

const std::string& OldDrawings() {
  static const std::string text = ManyDrawings("12/31/98 7 8 9 10 11 12\r\n");
  return text;
}

const std::string& NewDrawings() {
  static const std::string text = ManyDrawings("01/02/99 1 2 3 40 41 42\r\n");
  return text;
}

// The child's part: the file has a second name, so it is rewritten in place; the parent ends
// the process by force part-way through.
TEST(WindowsFilesChild, RewriteInPlace) {
  const char* folder = std::getenv(kRewriteVariable);
  const char* safety = std::getenv(kRewriteSafetyVariable);
  if (!folder || !safety) GTEST_SKIP() << "run by ARewriteKilledHalfWayIsFinishedBeforeARead";
  Files files{fs::path(folder)};
  files.SetSafetyFolder(fs::path(safety));
  EXPECT_TRUE(files.ReplaceSafely("lotto.txt", NewDrawings()));
}

// Runs this test program again with only the named child test, the variables set for it.
PROCESS_INFORMATION StartChild(const wchar_t* test,
                               const std::vector<std::pair<const char*, std::string>>& vars) {
  std::vector<wchar_t> self(MAX_PATH * 4);
  ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  std::wstring command = L"\"" + std::wstring(self.data()) + L"\" --gtest_filter=" + test;
  for (const auto& [name, value] : vars) ::SetEnvironmentVariableA(name, value.c_str());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &child))
    child = PROCESS_INFORMATION{};
  for (const auto& [name, value] : vars) ::SetEnvironmentVariableA(name, nullptr);
  return child;
}

// Runs this test program again with only the child's test, killed part-way through its save.
DWORD RunKilledChild(const fs::path& folder) {
  const PROCESS_INFORMATION child =
      StartChild(L"WindowsFilesChild.SaveKilledBeforeTheReplace", {{kKillVariable, folder.string()}});
  if (!child.hProcess) return 0;
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(child.hProcess, &status);
  ::CloseHandle(child.hProcess);
  ::CloseHandle(child.hThread);
  return status;
}

TEST(WindowsFiles, KilledSaveLeavesTheOldFileWhole) {
  test::TempDir dir;
  const std::string old = "12/31/98 7 8 9 10 11 12\r\n";
  dir.WriteFile("lotto.txt", old);
  ASSERT_EQ(RunKilledChild(dir.path()), 9u) << "the child was not killed in its save";
  EXPECT_EQ(dir.ReadFile("lotto.txt"), old);
  // The temporary file it left is the program's own, and the next start removes it.
  size_t leftovers = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with(Files::kTemporaryPrefix)) ++leftovers;
  EXPECT_EQ(leftovers, 1u);
  const Files files(dir.path());
  EXPECT_EQ(files.Search("*.*"), std::vector<std::string>{"lotto.txt"});
  files.TidyUp();
  size_t after = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++after;
  EXPECT_EQ(after, 1u);
}

// The first bytes of the file, read past any lock the writer holds on its mark.
std::string HeadOf(const fs::path& path, size_t size) {
  const HANDLE h = ::CreateFileW(path.wstring().c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string head(size, '\0');
  DWORD n = 0;
  if (!::ReadFile(h, head.data(), static_cast<DWORD>(size), &n, nullptr)) n = 0;
  ::CloseHandle(h);
  head.resize(n);
  return head;
}

// Starts each try anew: lotto.txt holds the old drawings and has the second name other.txt, and
// the safety folder is empty. False when the second name cannot be made.
bool PrepareHardLinkedDrawings(const test::TempDir& dir, const fs::path& safety) {
  const fs::path folder = dir.path();
  fs::remove(folder / "lotto.txt");
  fs::remove(folder / "other.txt");
  fs::remove_all(safety);
  fs::create_directory(safety);
  dir.WriteFile("lotto.txt", OldDrawings());
  return ::CreateHardLinkW((folder / "other.txt").wstring().c_str(), (folder / "lotto.txt").wstring().c_str(),
                           nullptr) != 0;
}

// Rewrites lotto.txt, which has the second name other.txt, in place in a child process killed
// part-way through; true once the file holds part of each text and its safety copy stands. A
// try in which the rewrite got through before the kill is made again.
bool KillARewriteHalfWay(const test::TempDir& dir, const fs::path& safety) {
  const fs::path folder = dir.path();
  const std::string freshHead = NewDrawings().substr(0, 16);
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!PrepareHardLinkedDrawings(dir, safety)) return false;
    const PROCESS_INFORMATION child =
        StartChild(L"WindowsFilesChild.RewriteInPlace",
                   {{kRewriteVariable, folder.string()}, {kRewriteSafetyVariable, safety.string()}});
    if (!child.hProcess) return false;
    // The rewrite starts at the first byte: once it has changed, the rest is still the old text.
    while (::WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT &&
           HeadOf(folder / "other.txt", freshHead.size()) != freshHead) {
    }
    ::TerminateProcess(child.hProcess, 9);
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    const std::string left = dir.ReadFile("lotto.txt");
    if (!fs::is_empty(safety) && left != OldDrawings() && left != NewDrawings()) return true;
  }
  return false;
}

TEST(WindowsFiles, ARewriteKilledHalfWayIsFinishedBeforeARead) {
  test::TempDir dir;
  test::TempDir safety;
  const std::string& fresh = NewDrawings();
  Files files(dir.path());
  files.SetSafetyFolder(safety.path());

  // A read through the other name finishes the rewrite first, and drops the safety copy.
  ASSERT_TRUE(KillARewriteHalfWay(dir, safety.path())) << "no kill landed part-way through the rewrite";
  const auto read = files.TryRead("other.txt");
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read == fresh) << "the read found the drawings half rewritten";
  EXPECT_TRUE(dir.ReadFile("lotto.txt") == fresh);
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";

  // So does the read of the file in pieces.
  ASSERT_TRUE(KillARewriteHalfWay(dir, safety.path())) << "no kill landed part-way through the rewrite";
  std::string pieces;
  EXPECT_TRUE(files.ReadPieces("other.txt", [&pieces](std::string_view bytes) {
    pieces += bytes;
    return true;
  }));
  EXPECT_TRUE(pieces == fresh) << "the pieces read were half rewritten";
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";

  // And the read of the file this copy of the program has claimed, its own mark on it.
  ASSERT_TRUE(KillARewriteHalfWay(dir, safety.path())) << "no kill landed part-way through the rewrite";
  ASSERT_TRUE(files.Claim("other.txt"));
  std::string claimed;
  EXPECT_TRUE(files.ReadClaimed("other.txt", fresh.size(), [&claimed](const FilePiece& piece) {
    claimed += piece.bytes;
    return true;
  }));
  EXPECT_TRUE(claimed == fresh) << "the claimed file was read half rewritten";
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
  files.ReleaseClaim();
}

// A child process whose in-place rewrite of lotto.txt (second name other.txt) is stopped
// part-way, its thread paused, so that the rewrite stays in progress and its lock held until
// Finish (or the end of the scope) lets it go on.
class PausedRewrite {
 public:
  // A try in which the rewrite got through before the pause is made again.
  PausedRewrite(const test::TempDir& dir, const fs::path& safety) {
    const fs::path folder = dir.path();
    const std::string freshHead = NewDrawings().substr(0, 16);
    for (int attempt = 0; attempt < 5 && !child_.hProcess; ++attempt) {
      if (!PrepareHardLinkedDrawings(dir, safety)) return;
      child_ = StartChild(L"WindowsFilesChild.RewriteInPlace",
                          {{kRewriteVariable, folder.string()}, {kRewriteSafetyVariable, safety.string()}});
      if (!child_.hProcess) return;
      while (::WaitForSingleObject(child_.hProcess, 0) == WAIT_TIMEOUT &&
             HeadOf(folder / "other.txt", freshHead.size()) != freshHead) {
      }
      ::SuspendThread(child_.hThread);
      const std::string left = dir.ReadFile("lotto.txt");
      if (::WaitForSingleObject(child_.hProcess, 0) != WAIT_TIMEOUT || left == OldDrawings() ||
          left == NewDrawings())
        Finish();
    }
  }
  ~PausedRewrite() { Finish(); }
  PausedRewrite(const PausedRewrite&) = delete;
  PausedRewrite& operator=(const PausedRewrite&) = delete;

  bool Paused() const { return child_.hProcess != nullptr; }

  // Lets the child finish its rewrite; its exit status.
  DWORD Finish() {
    if (!child_.hProcess) return 1;
    ::ResumeThread(child_.hThread);
    ::WaitForSingleObject(child_.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(child_.hProcess, &status);
    ::CloseHandle(child_.hProcess);
    ::CloseHandle(child_.hThread);
    child_ = PROCESS_INFORMATION{};
    return status;
  }

 private:
  PROCESS_INFORMATION child_{};
};

TEST(WindowsFiles, AReaderWaitsForARewriteInProgressAndRefusesTheFileAfterThreeSeconds) {
  using Clock = std::chrono::steady_clock;
  test::TempDir dir;
  test::TempDir safety;
  Files files(dir.path());
  files.SetSafetyFolder(safety.path());

  // A rewrite that goes on while the reader waits: the reader gets the new drawings whole.
  auto paused = std::make_unique<PausedRewrite>(dir, safety.path());
  ASSERT_TRUE(paused->Paused()) << "no rewrite was caught part-way";
  const auto start = Clock::now();
  auto reading = std::async(std::launch::async, [&files] { return files.TryRead("other.txt"); });
  EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(1000)), std::future_status::timeout)
      << "the reader did not wait for the rewrite";
  EXPECT_EQ(paused->Finish(), 0u);
  const auto read = reading.get();
  ASSERT_TRUE(read.has_value()) << "the reader refused the file the rewrite finished";
  EXPECT_TRUE(*read == NewDrawings()) << "the reader found the drawings half rewritten";
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));

  // A rewrite that does not end: the reader gives up after three seconds, and reads the file
  // once the rewrite has finished.
  paused = std::make_unique<PausedRewrite>(dir, safety.path());
  ASSERT_TRUE(paused->Paused()) << "no rewrite was caught part-way";
  const auto before = Clock::now();
  EXPECT_FALSE(files.TryRead("lotto.txt").has_value()) << "the file was read half rewritten";
  const auto waited = Clock::now() - before;
  EXPECT_GE(waited, std::chrono::milliseconds(2900)) << "the reader did not wait";
  EXPECT_LT(waited, std::chrono::milliseconds(10000)) << "the reader waited far longer than it should";
  EXPECT_EQ(paused->Finish(), 0u);
  const auto after = files.TryRead("lotto.txt");
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(*after == NewDrawings());
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
}

// A half-done rewrite is settled before a read; while it cannot be, the file is not read and
// is left as it is, its safety copy kept, and once the cause is gone the read settles it.
TEST(WindowsFiles, AHalfDoneRewriteThatCannotBeSettledIsNotRead) {
  test::TempDir dir;
  test::TempDir safety;
  Files files(dir.path());
  files.SetSafetyFolder(safety.path());
  Files holder(dir.path());
  const std::wstring lotto = (dir.path() / "lotto.txt").wstring();
  HANDLE keeper = INVALID_HANDLE_VALUE;
  struct Case {
    const char* what;
    std::function<bool()> hold;
    std::function<void()> lift;
  };
  const Case cases[] = {
      {"another running copy holds the file's mark", [&holder] { return holder.Claim("lotto.txt"); },
       [&holder] { holder.ReleaseClaim(); }},
      {"the rewrite cannot be finished (another program lets no one else write the file)",
       [&lotto, &keeper] {
         keeper = ::CreateFileW(lotto.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
         return keeper != INVALID_HANDLE_VALUE;
       },
       [&keeper] { ::CloseHandle(keeper); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(KillARewriteHalfWay(dir, safety.path())) << "no kill landed part-way through the rewrite";
    const std::string halfDone = dir.ReadFile("lotto.txt");
    ASSERT_TRUE(c.hold());
    EXPECT_FALSE(files.TryRead("other.txt").has_value()) << "the file was read";
    EXPECT_FALSE(files.ReadPieces("other.txt", [](std::string_view) { return true; })) << "the file was read";
    EXPECT_TRUE(dir.ReadFile("lotto.txt") == halfDone) << "the file was touched";
    EXPECT_FALSE(fs::is_empty(safety.path())) << "the safety copy was dropped";
    c.lift();
    const auto read = files.TryRead("other.txt");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == NewDrawings());
    EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
  }
}

// A reader that waited for a rewrite finds another file under the name when it may go on (the
// file it opened was renamed meanwhile, and a new one took the name): it is not read.
TEST(WindowsFiles, AReaderRefusesAFileThatLostItsNameWhileItWaited) {
  test::TempDir dir;
  test::TempDir safety;
  Files files(dir.path());
  files.SetSafetyFolder(safety.path());
  PausedRewrite paused(dir, safety.path());
  ASSERT_TRUE(paused.Paused()) << "no rewrite was caught part-way";
  auto reading = std::async(std::launch::async, [&files] { return files.TryRead("lotto.txt"); });
  ASSERT_EQ(reading.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
  ASSERT_TRUE(::MoveFileExW((dir.path() / "lotto.txt").wstring().c_str(),
                            (dir.path() / "moved.txt").wstring().c_str(), 0));
  const std::string replacement = "01/09/99 4 5 6 7 8 9\r\n";
  dir.WriteFile("lotto.txt", replacement);
  EXPECT_EQ(paused.Finish(), 0u);
  EXPECT_FALSE(reading.get().has_value()) << "the file that lost the name was read";
  EXPECT_EQ(files.TryRead("lotto.txt"), replacement);
}

// Makes the symbolic link `link` in the folder, leading to `target` (a path from the folder,
// with forward slashes). Windows makes it with CreateSymbolicLinkW (with the privilege, or in
// developer mode); Wine reports success there and makes nothing, but it follows the links of
// the file system below it, so there the link is made by the system's own ln, which Wine runs.
bool MakeSymbolicLink(const fs::path& folder, const std::string& link, const std::string& target) {
  const std::wstring linkPath = (folder / link).wstring();
  std::wstring windowsTarget = fs::path(target).make_preferred().wstring();
  ::CreateSymbolicLinkW(linkPath.c_str(), windowsTarget.c_str(),
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  if (::GetFileAttributesW(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  std::wstring command = L"/bin/ln -s " + fs::path(target).wstring() + L" " + fs::path(link).wstring();
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION ln{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.wstring().c_str(), &start, &ln))
    return false;
  ::CloseHandle(ln.hProcess);
  ::CloseHandle(ln.hThread);
  // Wine gives no wait for a program of its own system: the link is looked for a while.
  for (int waited = 0; waited < 10000; waited += 20) {
    if (::GetFileAttributesW(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ::Sleep(20);
  }
  return false;
}

// The file's index on its volume, through every link on the way; 0 when it cannot be opened.
uint64_t FileIndexOf(const fs::path& path) {
  const HANDLE h = ::CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  return ok ? (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsFiles, AResultsFileThatIsASymbolicLinkIsReadAndReplacedThroughTheLink) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "data");
  dir.WriteFile("data/real.txt", "1/1/99 1 2 3 4 5 6\r\n");
  ASSERT_TRUE(MakeSymbolicLink(dir.path(), "lotto.txt", "data/real.txt")) << "no symbolic link could be made";
  const fs::path link = dir.path() / "lotto.txt";
  const fs::path real = dir.path() / "data" / "real.txt";
  Files files(dir.path());
  test::TempDir safety;
  files.SetSafetyFolder(safety.path());
  EXPECT_EQ(files.TryRead("LOTTO.TXT"), "1/1/99 1 2 3 4 5 6\r\n");

  // The file the link leads to is replaced beside itself; the link stays and leads to it.
  ASSERT_TRUE(files.ReplaceSafely("LOTTO.TXT", "1/1/99 1 2 3 4 5 7\r\n"));
  EXPECT_EQ(dir.ReadFile("data/real.txt"), "1/1/99 1 2 3 4 5 7\r\n");
  EXPECT_EQ(FileIndexOf(link), FileIndexOf(real)) << "the link was replaced by a file";
  EXPECT_EQ(Entries(dir.path() / "data"), std::vector<std::string>{"real.txt"});
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"data", "lotto.txt"}));

  // A file with a second name behind the link is rewritten in place, every name seeing it.
  ASSERT_TRUE(::CreateHardLinkW((dir.path() / "data" / "second.txt").wstring().c_str(),
                                real.wstring().c_str(), nullptr));
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "1/1/99 1 2 3 4 5 8\r\n"));
  EXPECT_EQ(dir.ReadFile("data/second.txt"), "1/1/99 1 2 3 4 5 8\r\n");
  EXPECT_EQ(FileIndexOf(link), FileIndexOf(real));
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
  fs::remove(dir.path() / "data" / "second.txt");

  // The claim through the link holds the file itself, and follows it through a replace.
  Files other(dir.path() / "data");
  ASSERT_TRUE(files.Claim("lotto.txt"));
  EXPECT_TRUE(other.HeldByRunningCopy("real.txt"));
  ASSERT_TRUE(files.ReplaceSafely("lotto.txt", "1/1/99 1 2 3 4 5 9\r\n"));
  EXPECT_TRUE(files.HoldsClaim("lotto.txt"));
  EXPECT_FALSE(other.Claim("real.txt"));
  EXPECT_EQ(FileIndexOf(link), FileIndexOf(real));
  files.ReleaseClaim();
}

// Set in the child whose console is closed while it rewrites a file: the folder, then the
// safety folder.
constexpr const char* kCloseVariable = "QV_CLOSE_DURING_REWRITE_IN";
constexpr const char* kCloseSafetyVariable = "QV_CLOSE_SAFETY_IN";
// The child's status when its rewrite was over before the close came: the try is made again.
constexpr int kRewriteOverTooSoon = 3;

// The child's part: lotto.txt (second name other.txt) is rewritten in place on a thread of its
// own; once the rewrite is part-way, the console's control handler gets the close event, as
// the system gives it when the window is closed. The handler ends the process.
TEST(WindowsFilesChild, ConsoleClosedDuringARewrite) {
  const char* folder = std::getenv(kCloseVariable);
  const char* safety = std::getenv(kCloseSafetyVariable);
  if (!folder || !safety) GTEST_SKIP() << "run by ClosingTheConsoleLetsASaveInProgressFinish";
  Files files{fs::path(folder)};
  files.SetSafetyFolder(fs::path(safety));
  std::thread save([&files] { files.ReplaceSafely("lotto.txt", NewDrawings()); });
  const std::string freshHead = NewDrawings().substr(0, 16);
  while (HeadOf(fs::path(folder) / "other.txt", freshHead.size()) != freshHead) {
  }
  if (fs::is_empty(fs::path(safety))) {
    save.join();
    ::ExitProcess(kRewriteOverTooSoon);
  }
  OnConsoleEvent(CTRL_CLOSE_EVENT);
  ADD_FAILURE() << "the process went on after the console was closed";
  save.join();
}

TEST(WindowsFiles, ClosingTheConsoleLetsASaveInProgressFinish) {
  test::TempDir dir;
  test::TempDir safety;
  DWORD status = kRewriteOverTooSoon;
  for (int attempt = 0; attempt < 5 && status == kRewriteOverTooSoon; ++attempt) {
    ASSERT_TRUE(PrepareHardLinkedDrawings(dir, safety.path()));
    const PROCESS_INFORMATION child =
        StartChild(L"WindowsFilesChild.ConsoleClosedDuringARewrite",
                   {{kCloseVariable, dir.path().string()}, {kCloseSafetyVariable, safety.path().string()}});
    ASSERT_TRUE(child.hProcess);
    const bool ended = ::WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended) ::TerminateProcess(child.hProcess, 1);
    ::GetExitCodeProcess(child.hProcess, &status);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    ASSERT_TRUE(ended) << "the process did not end when its console was closed";
  }
  ASSERT_EQ(status, kConsoleClosedStatus) << "the close did not end the process as a hang-up";
  // The rewrite under way when the console closed was finished: the file is whole, with no
  // safety copy left to put it right.
  EXPECT_TRUE(dir.ReadFile("lotto.txt") == NewDrawings()) << "the file was left half rewritten";
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
}

TEST(WindowsFiles, ReservedDeviceNamesAreRefusedAndThePrinterFileIsAFile) {
  test::TempDir dir;
  const Files files(dir.path());
  for (const char* name :
       {"CON", "prn", "Aux.txt", "nul.lot", "COM1", "com9.txt", "LPT1", "lpt9.lot", "con .txt"}) {
    EXPECT_FALSE(Files::IsPlainName(name)) << name;
    EXPECT_THROW(files.Create(name), IoError) << name;
    EXPECT_FALSE(files.ReplaceSafely(name, "x")) << name;
  }
  for (const char* name : {"COM10.txt", "console.txt", "lpt.txt", "nul1"})
    EXPECT_TRUE(Files::IsPlainName(name)) << name;
  // What is printed goes to a file of that name in the folder, as on every system.
  files.Append("lpt1.prn", "printed\r\n");
  files.Append("LPT1.PRN", "again\r\n", "printed");
  EXPECT_EQ(files.TryRead("lpt1.prn"), "printed\r\nagain\r\n");
  EXPECT_EQ(KindAt(dir.path() / "lpt1.prn"), EntryKind::File);
  EXPECT_EQ(files.Search("*.prn"), std::vector<std::string>{"lpt1.prn"});
}

TEST(WindowsFiles, ReplaceKeepsCaseAndEveryNameOfAHardLinkedFile) {
  test::TempDir dir;
  dir.WriteFile("LOTTO.TXT", "old\r\n");
  const Files files(dir.path());
  ASSERT_EQ(files.Resolve("lotto.txt"), "LOTTO.TXT");
  ASSERT_TRUE(::CreateHardLinkW((dir.path() / "other.txt").wstring().c_str(),
                                (dir.path() / "LOTTO.TXT").wstring().c_str(), nullptr));
  Files kept(dir.path());
  test::TempDir safety;
  kept.SetSafetyFolder(safety.path());
  ASSERT_TRUE(kept.ReplaceSafely("lotto.txt", "new\r\n"));
  EXPECT_EQ(dir.ReadFile("LOTTO.TXT"), "new\r\n");
  EXPECT_EQ(dir.ReadFile("other.txt"), "new\r\n") << "the other name of the file lost the change";
  EXPECT_TRUE(kept.SameFile("LOTTO.TXT", "other.txt"));
  EXPECT_TRUE(fs::is_empty(safety.path())) << "the safety copy stayed";
}

TEST(WindowsFiles, ASecondCopyFindsTheResultsFileClaimed) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "1/1/99 1 2 3 4 5 6\r\n");
  Files first(dir.path());
  Files second(dir.path());
  ASSERT_TRUE(first.Claim("lotto.txt"));
  EXPECT_TRUE(second.HeldByRunningCopy("LOTTO.TXT"));
  EXPECT_FALSE(second.Claim("lotto.txt"));
  // The claim lets the file be read, and follows it through a replace.
  EXPECT_EQ(second.TryRead("lotto.txt"), "1/1/99 1 2 3 4 5 6\r\n");
  ASSERT_TRUE(first.ReplaceSafely("lotto.txt", "1/1/99 1 2 3 4 5 7\r\n"));
  EXPECT_TRUE(first.HoldsClaim("lotto.txt"));
  EXPECT_FALSE(second.Claim("lotto.txt"));
  first.ReleaseClaim();
  EXPECT_TRUE(second.Claim("lotto.txt"));
}

}  // namespace
}  // namespace qv
