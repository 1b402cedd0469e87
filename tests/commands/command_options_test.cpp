/*
 * Checks how a command's arguments are split into plain ones and options, and that the table from
 * Commands() agrees with the commands that use it. ReadCommandArguments works from one table entry
 * and reports trouble in its error and suggestion fields; RunCommand then hands the result to the
 * command, which asks for options by OptionId. Those questions are recorded, which lets a test
 * walk the whole table and find an option that its command ignores. The number parser and the
 * usage texts built from the same table are checked too.
 */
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
    std::vector<std::string> given;  // "name=value", "name" for a flag
    std::string error;
  };
  const Case cases[] = {
      {{"a", "--numbers", "6", "b"}, {"a", "b"}, {"--numbers=6"}, ""},
      {{"--numbers=6", "a", "b", "--force"}, {"a", "b"}, {"--numbers=6", "--force"}, ""},
      {{"a", "--zero-as", "-1"}, {"a"}, {"--zero-as=-1"}, ""},  // the value is taken whatever it is
      {{"a", "--columns="}, {"a"}, {"--columns="}, ""},
      {{"a", "--numbers"}, {}, {}, "--numbers takes a value (N)"},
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
    // After an error only the message counts, so the plain and given columns of such a row are
    // never compared.
    if (!c.error.empty()) continue;
    EXPECT_EQ(read.plain, c.plain);
    std::vector<std::string> given;
    for (const auto& g : read.options) {
      std::string text(g.option->name);
      // option->value is the placeholder shown in the usage and is empty for a flag; g.value is
      // what was typed. Testing the placeholder keeps '--columns=' apart from a flag: it gives
      // "--columns=" with nothing behind the sign.
      if (!g.option->value.empty()) text += "=" + g.value;
      given.push_back(text);
    }
    EXPECT_EQ(given, c.given);
    // Only the row that consists of --help alone may set help; every other row without an error
    // must leave it false.
    EXPECT_EQ(read.help, c.args == std::vector<std::string>{"--help"});
  }
}

TEST(CommandOptions, AShortOptionIsOneOnlyForTheCommandThatHasIt) {
  const CommandArguments read =
      ReadCommandArguments(*FindCommand("wheel"), std::vector<std::string>{"1-9", "-o", "f.lot", "-x"});
  // wheel has -o, which takes the next argument as its value, but no -x, so -x stays among the
  // plain arguments instead of being an error.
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
    EXPECT_NE(command.run, nullptr);
    // Starting the set with --help makes a table entry of that name fail as a duplicate, because
    // the reader handles --help for every command itself.
    std::set<std::string_view> names = {"--help"};
    for (const OptionSpec& option : command.options) {
      SCOPED_TRACE(option.name);
      // Addresses are compared, not contents: FindCommand must return the table's own entry, not a
      // copy of it.
      EXPECT_EQ(FindCommand(command.name), &command);
      // A long option, or a short one of a dash and a letter.
      const bool shortOption =
          option.name.size() == 2 && option.name[0] == '-' && std::isalpha(option.name[1]);
      EXPECT_TRUE((option.name.starts_with("--") && option.name.size() > 2) || shortOption);
      EXPECT_TRUE(names.insert(option.name).second) << "listed twice, or --help";
      // The placeholder is empty exactly for flags. The reader's error, such as '--numbers takes a
      // value (N)', is built with it, and the test below uses it to decide whether to pass a
      // value.
      EXPECT_EQ(option.value.empty(), option.kind == ValueKind::None);
      EXPECT_EQ(option.choices.empty(), option.kind != ValueKind::Choice);
      EXPECT_FALSE(option.help.empty());
    }
    // Plain arguments are told apart by position, so once an optional one has appeared no required
    // one may follow it.
    bool optional = false;
    for (const ArgumentSpec& argument : command.arguments) {
      EXPECT_FALSE(optional && !argument.optional) << argument.name << " follows an optional argument";
      optional = argument.optional;
    }
  }
}

// Every option of the table reaches its command, and the command asks for it: given alone, or
// with a value that is no good, the command may refuse it, but it reads it by its identity
// before anything else. Each runs in an empty folder, so no command finds a file to work on.
TEST(CommandOptions, EveryCommandTakesEveryOptionOfItsTable) {
  for (const CommandSpec& command : Commands()) {
    for (const OptionSpec& option : command.options) {
      SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name));
      test::TempDir dir;
      std::vector<std::string> args = {std::string(option.name)};
      // "0" only has to get past the reader, which takes a value whatever it is; whether it suits
      // the option is for the command to decide.
      if (!option.value.empty()) args.emplace_back("0");
      const CommandArguments read = ReadCommandArguments(command, args);
      ASSERT_TRUE(read.ok()) << read.error;
      std::ostringstream out, err;
      // The status is left unchecked on purpose, since the command may well refuse a lone option
      // or the value 0.
      RunCommand(command, read, {out, err, dir.path()});
      EXPECT_TRUE(read.Taken(option.id)) << "the command never asks for it";
      // Nothing else of its table was asked for in its place.
      EXPECT_EQ(err.str().find("unknown option"), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    test::TempDir dir;
    for (const char* help : {"--help", "-h"}) {
      // Only out is emptied between the two forms, as err has to stay empty through both.
      out.str("");
      EXPECT_EQ(RunCompanionCommand({std::string(command.name), help}, out, err, dir.path()), 0);
      EXPECT_EQ(out.str(), "Usage:\n" + CommandUsage(command));
      EXPECT_EQ(err.str(), "");
    }
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCompanionCommand({std::string(command.name), "--no-such-option"}, out2, err2, dir.path()),
              2);
    EXPECT_EQ(err2.str(), "quorvantixel " + std::string(command.name) +
                              ": unknown option --no-such-option\nTry 'quorvantixel " +
                              std::string(command.name) + " --help' for its usage.\n");
  }
}

// A command that reads only some of what it was given is caught: Taken tells the options it
// asked for from those it never did.
TEST(CommandOptions, TakenTellsWhatTheCommandAskedFor) {
  const CommandArguments read =
      ReadCommandArguments(*FindCommand("wheel"), std::vector<std::string>{"--force", "--seed", "7"});
  // The order of these lines matters: asking through Flag or Value is what marks an option as
  // taken, even on a const object, while Taken itself marks nothing. Force therefore goes from
  // false to true across the Flag call.
  EXPECT_FALSE(read.Taken(OptionId::Force));
  EXPECT_TRUE(read.Flag(OptionId::Force));
  EXPECT_TRUE(read.Taken(OptionId::Force));
  EXPECT_FALSE(read.Taken(OptionId::Seed));
  EXPECT_FALSE(read.Flag(OptionId::Steps));
  EXPECT_TRUE(read.Taken(OptionId::Steps));  // asked for, though not given
  EXPECT_EQ(read.Value(OptionId::Seed), "7");
  EXPECT_EQ(read.Value(OptionId::Pick), std::nullopt);
}

TEST(CommandOptions, AMistypedOptionIsNamedWithTheNearestOne) {
  struct Case {
    std::string_view command, typed, nearest;
  };
  // The typing errors are a lost letter (--pik), swapped neighbours (--gaurantee, --jsno,
  // --numbres, --hlep) and words near nothing, for which the suggestion must be empty rather than
  // a poor guess.
  const Case cases[] = {
      {"wheel", "--pik", "--pick"},     {"wheel", "--gaurantee", "--guarantee"},
      {"backtest", "--jsno", "--json"}, {"import", "--numbres", "--numbers"},
      {"analyze", "--hlep", "--help"},  {"wheel", "--fast", ""},
      {"backtest", "--frobnicate", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::string(c.typed));
    const CommandArguments read =
        ReadCommandArguments(*FindCommand(c.command), std::vector<std::string>{std::string(c.typed)});
    EXPECT_EQ(read.error, "unknown option " + std::string(c.typed));
    EXPECT_EQ(read.suggestion, c.nearest);
  }
  std::ostringstream out, err;
  test::TempDir dir;
  EXPECT_EQ(RunCompanionCommand({"wheel", "1-9", "--pik", "3"}, out, err, dir.path()), 2);
  EXPECT_EQ(err.str(),
            "quorvantixel wheel: unknown option --pik; did you mean --pick?\n"
            "Try 'quorvantixel wheel --help' for its usage.\n");
}

TEST(CommandOptions, OneNumberParserForEveryCommand) {
  EXPECT_EQ(ParseNumber<int>("42"), 42);
  EXPECT_EQ(ParseNumber<int>("-3"), -3);
  // This is 2^64 - 1, the largest value the type holds, so the parser may not go through a signed
  // or a floating type.
  EXPECT_EQ(ParseNumber<uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseNumber<double>("0.5"), 0.5);
  // The whole text must be the number: blanks, a trailing letter, a plus sign and a hexadecimal
  // prefix are refused, and 99999999999 is refused because it exceeds an int of 32 bits.
  for (std::string_view bad : {"", " 4", "4 ", "4x", "+4", "0x10", "99999999999"})
    EXPECT_EQ(ParseNumber<int>(bad), std::nullopt) << bad;
  // A negative number is refused for an unsigned type instead of wrapping round to a huge one.
  EXPECT_EQ(ParseNumber<uint64_t>("-1"), std::nullopt);
}

TEST(CommandOptions, TheUsageListsEveryCommandAndOptionWithinEightyColumns) {
  const std::string usage = CompanionUsage();
  for (const CommandSpec& command : Commands()) {
    // The indent and the line end are part of the search, so the synopsis has to fill a line of
    // its own to its end and not merely occur inside another one.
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
