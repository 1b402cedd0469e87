// The promises of the program's files, kept with Windows' own means (built and run in the
// Windows build only, under Wine in the test command).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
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

// Runs this test program again with only the child's test, killed part-way through its save.
DWORD RunKilledChild(const fs::path& folder) {
  std::vector<wchar_t> self(MAX_PATH * 4);
  ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  std::wstring command =
      L"\"" + std::wstring(self.data()) + L"\" --gtest_filter=WindowsFilesChild.SaveKilledBeforeTheReplace";
  ::SetEnvironmentVariableA(kKillVariable, folder.string().c_str());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  const BOOL made =
      ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child);
  ::SetEnvironmentVariableA(kKillVariable, nullptr);
  if (!made) return 0;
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
