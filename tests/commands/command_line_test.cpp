/*
 * Runs RunCommandLine inside the test process and compares its exit status and the exact text on
 * its two streams. RunLine puts the program's name in front of the arguments, passes string
 * streams for output and errors, and hands in a lambda where the interactive program would start,
 * so no terminal is needed. The tests expect status 0 for the help and version forms, 2 for lines
 * that are not understood, and the lambda's own status when there are no arguments.
 */
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/command_options.h"

namespace qv {
namespace {

struct Ran {
  int status = 0;
  bool inTerminal = false;
  std::string out, err;
};

Ran RunLine(std::vector<const char*> args) {
  // The vector is taken by value, so this insertion leaves the caller's table row as it was:
  // c.args[0] is still the first real argument after the call.
  args.insert(args.begin(), "quorvantixel");
  std::ostringstream out, err;
  Ran ran;
  ran.status = RunCommandLine(static_cast<int>(args.size()), args.data(), out, err, [&] {
    ran.inTerminal = true;
    // 42 is neither the 0 nor the 2 that the other cases expect, so seeing it proves that the
    // callback's result is handed back unchanged.
    return 42;
  });
  ran.out = out.str();
  ran.err = err.str();
  return ran;
}

TEST(CommandLine, EachFormAnswersOnItsStreamWithItsStatus) {
  const std::string usage = UsageText();
  const std::string commandUsage = "Usage:\n" + CommandUsage(*FindCommand("wheel"));
  struct Case {
    std::vector<const char*> args;  // after the program's name
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"--help"}, 0, usage},
      {{"-h"}, 0, usage},
      {{"help"}, 0, usage},
      {{"--version"}, 0, VersionText()},
      {{"-V"}, 0, VersionText()},
      {{"help", "wheel"}, 0, commandUsage},
      {{"wheel", "--help"}, 0, commandUsage},
      {{"wheel", "-h"}, 0, commandUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Ran ran = RunLine(c.args);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_FALSE(ran.inTerminal);
    EXPECT_EQ(ran.out, c.out);
    EXPECT_EQ(ran.err, "");
  }
  const Ran terminal = RunLine({});
  EXPECT_EQ(terminal.status, 42);
  EXPECT_TRUE(terminal.inTerminal);
  // Joining both streams checks in one comparison that neither got any text.
  EXPECT_EQ(terminal.out + terminal.err, "");
}

// What is not understood is named in one line, with the nearest known word when one is near,
// and one line names --help: the error stays on a small terminal instead of the whole usage.
TEST(CommandLine, WhatIsNotUnderstoodIsNamedInTwoLines) {
  struct Case {
    std::vector<const char*> args;
    std::string firstLine;
  };
  // 'lotto649.txt' is near no known word, so its line ends without a suggestion. In '--version
  // --help' the second word is known, yet it is refused as one argument too many.
  const Case cases[] = {
      {{"--versoin"}, "quorvantixel: unknown argument '--versoin'; did you mean --version?"},
      {{"--hlep"}, "quorvantixel: unknown argument '--hlep'; did you mean --help?"},
      {{"anaylze", "lotto.txt"}, "quorvantixel: unknown argument 'anaylze'; did you mean analyze?"},
      {{"chek-wheel"}, "quorvantixel: unknown argument 'chek-wheel'; did you mean check-wheel?"},
      {{"lotto649.txt"}, "quorvantixel: unknown argument 'lotto649.txt'"},
      {{"--help", "extra"}, "quorvantixel: unknown argument 'extra'"},
      {{"--version", "--help"}, "quorvantixel: unknown argument '--help'"},
      {{"help", "whel"}, "quorvantixel: unknown argument 'whel'; did you mean wheel?"},
      {{"help", "wheel", "more"}, "quorvantixel: unknown argument 'more'"},
      {{"\x1b[2J"}, "quorvantixel: unknown argument '\\x1b[2J'"},
      {{"wheel", "--pik", "6"}, "quorvantixel wheel: unknown option --pik; did you mean --pick?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Ran ran = RunLine(c.args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_FALSE(ran.inTerminal);
    EXPECT_EQ(ran.out, "");
    // The hint follows the place of the error: behind the command wheel it names that command's
    // own help, while 'help whel' has no known command and gets the general one.
    const std::string help = std::string(c.args[0]) == "wheel"
                                 ? "Try 'quorvantixel wheel --help' for its usage.\n"
                                 : "Try 'quorvantixel --help' for the usage.\n";
    EXPECT_EQ(ran.err, c.firstLine + "\n" + help);
  }
}

TEST(CommandLine, UsageAndVersionTexts) {
  EXPECT_EQ(VersionText(), "Quorvantixel version 2.5s\n");
  EXPECT_EQ(UsageText(),
            "Usage: quorvantixel                run the program in this terminal\n"
            "       quorvantixel --help, -h     show this usage\n"
            "       quorvantixel --version, -V  show the version\n"
            "Commands that work on the files of the current directory:\n" +
                CompanionUsage());
}

}  // namespace
}  // namespace qv
