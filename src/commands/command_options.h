#pragma once
// The one list of the command line's commands and options. The usage (`--help`, and each
// command's own `--help`), the reading of a command's arguments, the bash completion and the
// check of the man page all take it from here, so the program knows no option that is not here.
//
// To add an option to a command: a row in that command's options array in command_options.cpp,
// and the option in the command's subsection of COMMANDS in doc/quorvantixel.6 (a test checks
// that the man page names every option of this list). The command reads it from
// ReadCommandArguments' result by its OptionId; a test gives every command each option of its
// table and fails when the command never asks for it.
// To add a command: its options array and its row in kCommands (command_options.cpp) with the
// function that runs it, and its SYNOPSIS line, COMMANDS subsection (".SS name") and EXIT STATUS
// line in the man page. `--help` and `-h` come with every command by themselves.

#include <bitset>
#include <charconv>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qv {

// The exit status of the program's command line and of every command.
enum class ExitStatus : int {
  Done = 0,           // done as asked (check-wheel: and the wheel keeps its promise)
  Unusable = 1,       // the input could not be used or nothing could be written; a message says why
  UsageError = 2,     // a command line that cannot be understood
  PromiseBroken = 3,  // check-wheel: the wheel does not keep its promise
  Interrupted = 130,  // ended by Ctrl+C, the shell's status of an end by SIGINT
};

// The identity of every option of the table: an option of one name has one id in every command
// that takes it (what it does there is the command's own), and a command reads its options by
// it. Grouped by the command that first takes each.
enum class OptionId : uint8_t {
  Help,
  Version,
  // import
  Numbers,
  Columns,
  Bonus,
  DateFormat,
  SplitDigits,
  ZeroAs,
  Keep,
  Strict,
  Force,
  // check-wheel
  Index,
  // analyze, predict and backtest
  Amount,
  MinHits,
  Start,
  ShowNumbers,
  For,
  Best,
  Methods,
  Range,
  Trials,
  Seed,
  From,
  Threads,
  Json,
  Quiet,
  Html,
  // wheel
  Pick,
  Guarantee,
  Seconds,
  Steps,
  Output,
  Method,
  // check
  Last,
  Date,
  All,
  Prizes,
  Cost,
};
inline constexpr size_t kOptionIds = static_cast<size_t>(OptionId::Cost) + 1;  // the last id's, and one

// What an argument or an option's value is; the bash completion offers names by it.
enum class ValueKind {
  None,         // an option that takes no value
  Number,       // a number, a count or a range of them (nothing is offered)
  Text,         // any other text the command reads itself (nothing is offered)
  Choice,       // one of the words of OptionSpec::choices
  File,         // a file of any kind (file names are offered)
  ResultsFile,  // a results file (the results files of the current folder are offered)
  WheelReport,  // a wheel report (the .lot files of the current folder are offered)
  NewFile,      // a file the command writes (file names are offered)
};

struct OptionSpec {
  OptionId id;
  std::string_view name;   // "--numbers"
  std::string_view value;  // how the usage names the value ("N"); empty for an option without one
  ValueKind kind;
  std::string_view help;            // the usage's line for it
  std::string_view choices = {};    // for ValueKind::Choice: the words, separated by blanks
  std::string_view shortName = {};  // "-h" for "--help"; empty when the option has none
};

// An argument of a command that is not an option, in the order the command takes them.
struct ArgumentSpec {
  std::string_view name;  // "SOURCE"
  ValueKind kind;
  bool optional = false;  // shown in brackets; only the last ones may be optional
};

struct CommandArguments;

// Where a command runs: its streams, the directory whose files it works on, and the stream a
// SOURCE or WHEEL of "-" is read from (standard input when none is given).
struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  std::filesystem::path directory = ".";
  std::istream* input = nullptr;
};

// Runs a command with its arguments as read by its options.
using CommandRun = ExitStatus (*)(const CommandArguments& args, const CommandContext& context);

struct CommandSpec {
  std::string_view name;  // "import"
  std::span<const ArgumentSpec> arguments;
  std::string_view description;         // the usage's lines under the command, each ending with '\n'
  std::span<const OptionSpec> options;  // without --help, which every command has
  CommandRun run;                       // what the command does
};

// The options of the program itself, before any command (--help, --version).
std::span<const OptionSpec> ProgramOptions();
// Every command, in the order the usage lists them.
std::span<const CommandSpec> Commands();
// The command of that name, or nullptr.
const CommandSpec* FindCommand(std::string_view name);
// The option every command takes: print that command's usage on standard output.
const OptionSpec& CommandHelpOption();

// The option of a command by name or short name (--help and -h included), or nullptr.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name);

// A command's arguments as given: the arguments that are not options, in order, and each
// option with its value (options may come anywhere, as "--name value" or "--name=value").
struct CommandArguments {
  struct Given {
    const OptionSpec* option;
    std::string value;  // empty for an option without a value
  };
  std::vector<std::string> plain;
  std::vector<Given> options;  // in the order given, --help included
  bool help = false;           // --help or -h was given
  // Not empty for a command line the command cannot read: an option that is not known, a
  // value given to a flag, a value missing at the end.
  std::string error;
  std::string suggestion;  // for an unknown option: the command's option nearest to it, if any

  bool ok() const { return error.empty(); }
  // Whether the option was given. The command has then asked for it (Taken).
  bool Flag(OptionId id) const;
  // The value the option was last given; nullopt when it was not given.
  std::optional<std::string> Value(OptionId id) const;
  // Whether the command asked for the option by Flag or Value.
  bool Taken(OptionId id) const { return taken_.test(static_cast<size_t>(id)); }

 private:
  mutable std::bitset<kOptionIds> taken_;
};

// The number a whole text stands for, as every command reads the numbers of its command line:
// decimal digits (a sign where T has one, a fraction where T is floating), nothing before or
// after them. nullopt for any other text, and for a number T cannot hold.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The word of `known` nearest to `word`, when one is near enough to be what was meant (a
// letter or two wrong, missing, extra or swapped); empty otherwise.
std::string_view NearestWord(std::string_view word, std::span<const std::string_view> known);

// Reads the arguments after the command's name by the command's options. Every argument
// beginning with "--" is an option, and so is a short option of the command ("-o"); an option with a value
// takes the next argument whatever it is (so "--zero-as -1" reaches the command's own check).
// After "--" every argument is one that is not an option. An option with a value that comes
// last without one is an error.
CommandArguments ReadCommandArguments(const CommandSpec& command, std::span<const std::string> args);

// "quorvantixel import SOURCE NAME [options]".
std::string CommandSynopsis(const CommandSpec& command);
// The synopsis line, the description and the options, as the program's usage lists a command
// (indented by two).
std::string CommandUsage(const CommandSpec& command);
// Every command's usage, in order.
std::string CompanionUsage();

// For a command line the command cannot understand: "quorvantixel NAME: message", then the
// line that names the command's --help, on the given stream; returns ExitStatus::UsageError.
ExitStatus CommandLineError(std::ostream& err, const CommandSpec& command, std::string_view message);

}  // namespace qv
