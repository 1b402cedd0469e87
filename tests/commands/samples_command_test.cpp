/*
 * Checks the command that copies sample results files into the user's folder, by calling
 * CopySamples directly. The fixture keeps two temporary directories apart: root holds a made-up
 * installation and folder is where the copies land. Run empties both streams first, so what a test
 * reads afterwards belongs to its latest call alone. Tests compare the status, the exact text on
 * each stream and the bytes on disk; the last one uses the real program directory instead of the
 * made-up one.
 */
#include "commands/samples_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as it is, so comparisons are byte for byte. A path that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream is closed at the end of its statement, so the text is on disk before the
// caller goes on. An existing file is overwritten.
void WriteFile(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class SamplesTest : public ::testing::Test {
 protected:
  // An installation under prefix/: the program in bin/, its data in share/quorvantixel/.
  void Install() {
    WriteFile(data() / "samples" / "lotto.txt", "1/2/91 4 11 34 41 43 44\r\n");
    WriteFile(data() / "samples" / "daily.ca", "9/1/92 9 7 8\r\n");
    // methods.txt lies one level above the samples, so the copy has to gather from two
    // directories.
    WriteFile(data() / "methods.txt", "What each method does.\r\n");
    fs::create_directories(bin());
  }
  fs::path bin() const { return root.path() / "prefix" / "bin"; }
  fs::path data() const { return root.path() / "prefix" / "share" / "quorvantixel"; }
  int Run(std::vector<std::string> plain, const fs::path& programDirectory) {
    out.str("");
    err.str("");
    CommandArguments args;
    args.plain = std::move(plain);
    return static_cast<int>(CopySamples(args, {out, err, folder.path()}, programDirectory));
  }

  test::TempDir root, folder;
  std::ostringstream out, err;
};

// Expected after the list of files in the runs that end with status 0 over a made-up installation;
// the run with something in the way prints none of it.
constexpr std::string_view kAdvice =
    "Start the program here with: quorvantixel\n"
    "Then choose a results file (main-menu item 1, \"Configure/Update\"), such as\n"
    "LOTTO649.TXT; methods.txt tells what each method does.\n";

TEST_F(SamplesTest, CopiesTheInstalledSamplesIntoAnEmptyFolder) {
  Install();
  EXPECT_EQ(Run({}, bin()), 0) << err.str();
  EXPECT_EQ(out.str(), "Copied daily.ca.\nCopied lotto.txt.\nCopied methods.txt.\n" + std::string(kAdvice));
  EXPECT_EQ(err.str(), "");
  for (const char* name : {"lotto.txt", "daily.ca"})
    EXPECT_EQ(folder.ReadFile(name), ReadFile(data() / "samples" / name)) << name;
  EXPECT_EQ(folder.ReadFile("methods.txt"), ReadFile(data() / "methods.txt"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // Two samples and methods.txt make three entries; anything more is a leftover of the copying.
  EXPECT_EQ(names.size(), 3u) << "a temporary file was left";
}

TEST_F(SamplesTest, LeavesEveryFileThatIsThereInAnyCase) {
  Install();
  // The installed name is lotto.txt, so this differs in case only and must still count as the same
  // file.
  folder.WriteFile("LOTTO.TXT", "mine\r\n");
  folder.WriteFile("methods.txt", "my notes\r\n");
  EXPECT_EQ(Run({}, bin()), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Copied daily.ca.\n"
            "LOTTO.TXT is here already: left as it is.\n"
            "methods.txt is here already: left as it is.\n" +
                std::string(kAdvice));
  EXPECT_EQ(folder.ReadFile("LOTTO.TXT"), "mine\r\n");
  EXPECT_FALSE(folder.Exists("lotto.txt"));
  EXPECT_EQ(folder.ReadFile("methods.txt"), "my notes\r\n");
  EXPECT_EQ(Run({}, bin()), 0);  // once more: all is there
  EXPECT_EQ(out.str().find("Copied"), std::string::npos) << out.str();
}

// A link that leads nowhere, or a folder, of a sample's name is no sample: told, and status 1,
// as the samples are not all there.
TEST_F(SamplesTest, WhatIsInTheWayOfASampleIsToldAndFails) {
  Install();
  // The target is relative and does not exist, so a plain existence test, which follows links,
  // would report the name as free.
  fs::create_symlink("gone.txt", folder.path() / "lotto.txt");
  fs::create_directory(folder.path() / "methods.txt");
  EXPECT_EQ(Run({}, bin()), 1);
  EXPECT_EQ(out.str(), "Copied daily.ca.\n");
  EXPECT_EQ(err.str(),
            "quorvantixel samples: lotto.txt is in the way (a link that leads nowhere); not copied\n"
            "quorvantixel samples: methods.txt is in the way (not a file); not copied\n");
  // is_symlink looks at the link itself. Together with the next line it shows that the link was
  // neither replaced nor written through, which would have created gone.txt.
  EXPECT_TRUE(fs::is_symlink(folder.path() / "lotto.txt"));
  EXPECT_FALSE(fs::exists(folder.path() / "gone.txt"));
}

TEST_F(SamplesTest, RefusesWithoutInstalledSamplesOrWithArguments) {
  // Only bin/ exists here, so both places searched must fail: share/ beside bin/, then share/
  // inside it. The message lists them in that order.
  fs::create_directories(bin());
  EXPECT_EQ(Run({}, bin()), 1);
  EXPECT_EQ(err.str(), "quorvantixel samples: the samples are not installed beside this program (looked in " +
                           (root.path() / "prefix" / "share" / "quorvantixel").string() + ", " +
                           (bin() / "share" / "quorvantixel").string() + ")\n");
  Install();
  // The samples are installed by now, so status 2 can come only from the argument.
  EXPECT_EQ(Run({"here"}, bin()), 2);
  EXPECT_TRUE(err.str().starts_with(
      "quorvantixel samples: takes no arguments\nTry 'quorvantixel samples --help' for its usage.\n"))
      << err.str();
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The build puts the samples beside the programs it builds, so the built program (and this
// test program) finds the bundled samples before anything is installed.
TEST_F(SamplesTest, TheBuiltProgramFindsTheBundledSamples) {
  // Install() is not called: the data must be found from the directory of the running test
  // program.
  EXPECT_EQ(Run({}, ProgramDirectory()), 0) << err.str();
  for (const char* name : {"lotto649.txt", "full649.txt", "daily3.ca", "decco.txt", "methods.txt"})
    EXPECT_EQ(folder.ReadFile(name), ReadFile(fs::path(QV_SAMPLES_DIR) / name)) << name;
}

}  // namespace
}  // namespace qv
