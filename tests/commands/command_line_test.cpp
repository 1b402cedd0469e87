#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/command_options.h"

namespace qv {
namespace {

TEST(CommandLine, EachFormAnswersOnItsStreamWithItsStatus) {
  struct Case {
    std::vector<const char*> args;  // after the program's name
    int status;
    bool ranInTerminal;
    bool usageOnOut, versionOnOut, usageOnErr;
    std::string_view namedOnErr;  // the argument the error names
  };
  const Case cases[] = {
      {{}, 42, true, false, false, false, ""},
      {{"--help"}, 0, false, true, false, false, ""},
      {{"--version"}, 0, false, false, true, false, ""},
      {{"--hlep"}, 2, false, false, false, true, "'--hlep'"},
      {{"-h"}, 2, false, false, false, true, "'-h'"},
      {{"lotto649.txt"}, 2, false, false, false, true, "'lotto649.txt'"},
      {{"--help", "extra"}, 2, false, false, false, true, "'extra'"},
      {{"--version", "--help"}, 2, false, false, false, true, "'--help'"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"quorvantixel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(no arguments)");
    std::ostringstream out, err;
    bool ran = false;
    const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, [&] {
      ran = true;
      return 42;
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ran, c.ranInTerminal);
    EXPECT_EQ(out.str(), c.usageOnOut ? UsageText() : c.versionOnOut ? VersionText() : "");
    if (c.usageOnErr) {
      EXPECT_EQ(err.str(),
                "quorvantixel: unknown argument " + std::string(c.namedOnErr) + "\n" + UsageText());
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST(CommandLine, UsageAndVersionTexts) {
  EXPECT_EQ(VersionText(), "Quorvantixel version 2.5s\n");
  EXPECT_EQ(UsageText(),
            "Usage: quorvantixel            run the program in this terminal\n"
            "       quorvantixel --help     show this usage\n"
            "       quorvantixel --version  show the version\n"
            "Commands that work on the files of the current directory:\n" +
                CompanionUsage());
}

}  // namespace
}  // namespace qv
