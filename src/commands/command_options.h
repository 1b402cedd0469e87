#pragma once
// The one list of the command line's commands and options. The usage (`--help`, and each
// command's own `--help`), the reading of a command's arguments, the bash completion and the
// check of the man page all take it from here, so the program knows no option that is not here.
//
// To add an option to a command: a row in that command's options array in command_options.cpp,
// and the option in the command's subsection of COMMANDS in doc/quorvantixel.6 (a test checks
// that the man page names every option of this list). The command reads it from
// ReadCommandArguments' result, by its name.
// To add a command: its options array and its row in kCommands (command_options.cpp), its
// SYNOPSIS line, COMMANDS subsection (".SS name") and EXIT STATUS line in the man page, and
// the call of its unit in companion_commands.cpp. `--help` comes with every command by itself.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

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
  std::string_view name;   // "--numbers"
  std::string_view value;  // how the usage names the value ("N"); empty for an option without one
  ValueKind kind;
  std::string_view help;          // the usage's line for it
  std::string_view choices = {};  // for ValueKind::Choice: the words, separated by blanks
};

// An argument of a command that is not an option, in the order the command takes them.
struct ArgumentSpec {
  std::string_view name;  // "SOURCE"
  ValueKind kind;
  bool optional = false;  // shown in brackets; only the last ones may be optional
};

struct CommandSpec {
  std::string_view name;  // "import"
  std::span<const ArgumentSpec> arguments;
  std::string_view description;         // the usage's lines under the command, each ending with '\n'
  std::span<const OptionSpec> options;  // without --help, which every command has
};

// The options of the program itself, before any command (--help, --version).
std::span<const OptionSpec> ProgramOptions();
// Every command, in the order the usage lists them.
std::span<const CommandSpec> Commands();
// The command of that name, or nullptr.
const CommandSpec* FindCommand(std::string_view name);
// The option every command takes: print that command's usage on standard output.
const OptionSpec& CommandHelpOption();

// The option of a command by name (--help included), or nullptr.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name);

// A command's arguments as given: the arguments that are not options, in order, and each
// option with its value (options may come anywhere, as "--name value" or "--name=value").
struct CommandArguments {
  struct Given {
    const OptionSpec* option;
    std::optional<std::string> value;  // nullopt when the value is missing at the end
  };
  std::vector<std::string> plain;
  std::vector<Given> options;  // in the order given, --help included
  bool help = false;           // --help was given
  std::string error;           // not empty for an option that is not known, or a value given to a flag

  bool ok() const { return error.empty(); }
  bool Has(std::string_view name) const;
};

// Reads the arguments after the command's name by the command's options. Every argument
// beginning with "--" is an option, and so is a short option of the command ("-o"); an option with a value
// takes the next argument whatever it is (so "--zero-as -1" reaches the command's own check).
// After "--" every argument is one that is not an option.
CommandArguments ReadCommandArguments(const CommandSpec& command, std::span<const std::string> args);

// "quorvantixel import SOURCE NAME [options]".
std::string CommandSynopsis(const CommandSpec& command);
// The synopsis line, the description and the options, as the program's usage lists a command
// (indented by two).
std::string CommandUsage(const CommandSpec& command);
// Every command's usage, in order.
std::string CompanionUsage();

// The exit status of a command line that cannot be understood.
inline constexpr int kUsageErrorStatus = 2;

// For a command line the command cannot understand: "quorvantixel NAME: message", then the
// command's usage, on the given stream; returns the status for it, 2.
int CommandLineError(std::ostream& err, const CommandSpec& command, std::string_view message);

}  // namespace qv
