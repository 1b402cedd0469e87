#include "commands/command_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/companion_commands.h"
#include "support/session.h"

namespace qv {
namespace {

TEST(CommandOptions, ReadsOptionsAnywhereInBothForms) {
  const CommandSpec& import = *FindCommand("import");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> plain;
    std::vector<std::string> given;  // "name=value", "name" for a flag, "name?" for a missing value
    std::string error;
  };
  const Case cases[] = {
      {{"a", "--numbers", "6", "b"}, {"a", "b"}, {"--numbers=6"}, ""},
      {{"--numbers=6", "a", "b", "--force"}, {"a", "b"}, {"--numbers=6", "--force"}, ""},
      {{"a", "--zero-as", "-1"}, {"a"}, {"--zero-as=-1"}, ""},  // the value is taken whatever it is
      {{"a", "--columns="}, {"a"}, {"--columns="}, ""},
      {{"a", "--numbers"}, {"a"}, {"--numbers?"}, ""},
      {{"--help"}, {}, {"--help"}, ""},
      {{"a", "--frobnicate", "b"}, {"a"}, {}, "unknown option --frobnicate"},
      {{"--frob=3"}, {}, {}, "unknown option --frob"},
      {{"--force=yes"}, {}, {}, "--force takes no value"},
      {{"-x", "a"}, {"-x", "a"}, {}, ""},  // one dash is no option
      {{"--force", "--", "--numbers", "-", "--x=1"}, {"--numbers", "-", "--x=1"}, {"--force"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandArguments read = ReadCommandArguments(import, c.args);
    EXPECT_EQ(read.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(read.plain, c.plain);
    std::vector<std::string> given;
    for (const auto& g : read.options) {
      std::string text(g.option->name);
      if (!g.option->value.empty()) text += g.value ? "=" + *g.value : "?";
      given.push_back(text);
    }
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(read.help, c.args == std::vector<std::string>{"--help"});
  }
}

TEST(CommandOptions, AShortOptionIsOneOnlyForTheCommandThatHasIt) {
  const CommandArguments read =
      ReadCommandArguments(*FindCommand("wheel"), std::vector<std::string>{"1-9", "-o", "f.lot", "-x"});
  EXPECT_EQ(read.plain, (std::vector<std::string>{"1-9", "-x"}));
  ASSERT_EQ(read.options.size(), 1u);
  EXPECT_EQ(read.options[0].option->name, "-o");
  EXPECT_EQ(read.options[0].value, "f.lot");
}

TEST(CommandOptions, TheTableIsWellFormed) {
  std::set<std::string_view> commands;
  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(command.name);
    EXPECT_TRUE(commands.insert(command.name).second) << "listed twice";
    EXPECT_TRUE(IsCompanionCommand(command.name));
    std::set<std::string_view> names = {"--help"};
    for (const OptionSpec& option : command.options) {
      SCOPED_TRACE(option.name);
      // A long option, or a short one of a dash and a letter.
      const bool shortOption =
          option.name.size() == 2 && option.name[0] == '-' && std::isalpha(option.name[1]);
      EXPECT_TRUE((option.name.starts_with("--") && option.name.size() > 2) || shortOption);
      EXPECT_TRUE(names.insert(option.name).second) << "listed twice, or --help";
      EXPECT_EQ(option.value.empty(), option.kind == ValueKind::None);
      EXPECT_EQ(option.choices.empty(), option.kind != ValueKind::Choice);
      EXPECT_FALSE(option.help.empty());
    }
    bool optional = false;
    for (const ArgumentSpec& argument : command.arguments) {
      EXPECT_FALSE(optional && !argument.optional) << argument.name << " follows an optional argument";
      optional = argument.optional;
    }
  }
}

// Every option of the table reaches its command: given with a value that is no good, or alone,
// the command may refuse it, but never as an option it does not know. Each runs in an empty
// folder, so no command finds a file to work on.
TEST(CommandOptions, EveryCommandKnowsEveryOptionOfItsTable) {
  for (const CommandSpec& command : Commands()) {
    for (const OptionSpec& option : command.options) {
      SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name));
      test::TempDir dir;
      std::vector<std::string> args = {std::string(command.name), std::string(option.name)};
      if (!option.value.empty()) args.emplace_back("0");
      std::ostringstream out, err;
      RunCompanionCommand(args, out, err, dir.path());
      EXPECT_EQ(err.str().find("unknown option"), std::string::npos) << err.str();
      EXPECT_EQ(err.str().find("takes no value"), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    test::TempDir dir;
    EXPECT_EQ(RunCompanionCommand({std::string(command.name), "--help"}, out, err, dir.path()), 0);
    EXPECT_EQ(out.str(), "Usage:\n" + CommandUsage(command));
    EXPECT_EQ(err.str(), "");
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCompanionCommand({std::string(command.name), "--no-such-option"}, out2, err2, dir.path()),
              2);
    EXPECT_TRUE(err2.str().starts_with("quorvantixel " + std::string(command.name) +
                                       ": unknown option --no-such-option\nUsage:\n" + CommandUsage(command)))
        << err2.str();
  }
}

TEST(CommandOptions, TheUsageListsEveryCommandAndOptionWithinEightyColumns) {
  const std::string usage = CompanionUsage();
  for (const CommandSpec& command : Commands()) {
    EXPECT_NE(usage.find("  " + CommandSynopsis(command) + "\n"), std::string::npos) << command.name;
    for (const OptionSpec& option : command.options)
      EXPECT_NE(CommandUsage(command).find("      " + std::string(option.name)), std::string::npos)
          << option.name;
  }
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(CommandSynopsis(*FindCommand("import")), "quorvantixel import SOURCE NAME [options]");
  EXPECT_EQ(CommandSynopsis(*FindCommand("check-wheel")), "quorvantixel check-wheel [WHEEL] [options]");
}

}  // namespace
}  // namespace qv
