/*
 * Decides what the first argument asks for and hands the rest to it: a companion command, a
 * program option or the help; with no argument it starts the full-screen program. RunCommandLine
 * is the entry and writes only to the streams it is given, while UsageText and VersionText build
 * their text without printing. Apart from "help", the words known here come from the tables behind
 * ProgramOptions and Commands, so lookup, suggestions and usage stay in step with them.
 */
#include "commands/command_line.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <vector>

#include "commands/command_options.h"
#include "commands/companion_commands.h"
#include "core/program_name.h"
#include "core/text_value.h"

namespace qv {

namespace {

constexpr std::string_view kProgramName = "quorvantixel";
constexpr std::string_view kRunPurpose = "run the program in this terminal";
// "quorvantixel help COMMAND" is "quorvantixel COMMAND --help".
constexpr std::string_view kHelpCommand = "help";

// The option of the program that an argument names, by its name or its short name.
const OptionSpec* FindProgramOption(std::string_view argument) {
  for (const OptionSpec& option : ProgramOptions())
    if (argument == option.name || argument == option.shortName) return &option;
  return nullptr;
}

// Every word the program understands first: its options and their short names, "help" and the
// commands.
std::vector<std::string_view> FirstWords() {
  std::vector<std::string_view> words = {kHelpCommand};
  for (const OptionSpec& option : ProgramOptions()) {
    words.push_back(option.name);
    words.push_back(option.shortName);
  }
  for (const CommandSpec& command : Commands()) words.push_back(command.name);
  return words;
}

// suggest is false for a surplus argument, where the known first words do not apply. A first word
// such as "chekc" is one swap away from "check" and gets it as the suggestion.
ExitStatus NotUnderstood(std::ostream& err, std::string_view argument, bool suggest) {
  err << kProgramName << ": unknown argument '" << EscapedText(argument) << "'";
  if (suggest) {
    const std::vector<std::string_view> words = FirstWords();
    if (const std::string_view near = NearestWord(argument, words); !near.empty())
      err << "; did you mean " << near << "?";
  }
  err << "\nTry '" << kProgramName << " --help' for the usage.\n" << std::flush;
  return ExitStatus::UsageError;
}

// Only Version is tested for, so an option added to the table would print the usage until it has a
// case here.
ExitStatus RunProgramOption(const OptionSpec& option, std::ostream& out) {
  out << (option.id == OptionId::Version ? VersionText() : UsageText()) << std::flush;
  return ExitStatus::Done;
}

ExitStatus RunHelpCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    out << UsageText() << std::flush;
    return ExitStatus::Done;
  }
  if (args.size() > 1) return NotUnderstood(err, args[1], false);
  const CommandSpec* command = FindCommand(args[0]);
  if (command == nullptr) return NotUnderstood(err, args[0], true);
  out << "Usage:\n" << CommandUsage(*command) << std::flush;
  return ExitStatus::Done;
}

}  // namespace

std::string UsageText() {
  // "--help, -h": each option with its short name.
  auto shown = [](const OptionSpec& option) {
    std::string text(option.name);
    if (!option.shortName.empty()) text += ", " + std::string(option.shortName);
    return text;
  };
  size_t width = 0;
  for (const OptionSpec& option : ProgramOptions()) width = std::max(width, shown(option).size());
  // The bare form has no option to show, so its blanks cover that gap: one before the option, the
  // widest name and two after it. The widest is "--version, -V" with 13, which makes 16.
  std::string text =
      "Usage: " + std::string(kProgramName) + std::string(width + 3, ' ') + std::string(kRunPurpose) + "\n";
  for (const OptionSpec& option : ProgramOptions()) {
    const std::string name = shown(option);
    text += "       " + std::string(kProgramName) + ' ' + name;
    text.append(width - name.size() + 2, ' ');
    text += option.help;
    text += '\n';
  }
  text += "Commands that work on the files of the current directory:\n";
  text += CompanionUsage();
  return text;
}

std::string VersionText() {
  return std::string(kProgramTitle) + std::string(kVersion) + "\n";
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   const std::function<int()>& runInTerminal) {
  // This also holds for an argc of 0, so argv + 1 is formed only when there is an argument.
  if (argc <= 1) return runInTerminal();
  const std::vector<std::string> args(argv + 1, argv + argc);
  ExitStatus status = ExitStatus::UsageError;
  if (const CommandSpec* command = FindCommand(args[0])) {
    // A reading that failed is passed on too: its error and suggestion are members of read, and no
    // test is made here.
    const CommandArguments read = ReadCommandArguments(*command, std::span(args).subspan(1));
    status = RunCommand(*command, read, {out, err});
  } else if (const OptionSpec* option = FindProgramOption(args[0])) {
    // The options take nothing after them.
    status = args.size() == 1 ? RunProgramOption(*option, out) : NotUnderstood(err, args[1], false);
  } else if (args[0] == kHelpCommand) {
    status = RunHelpCommand(std::span(args).subspan(1), out, err);
  } else {
    status = NotUnderstood(err, args[0], true);
  }
  return static_cast<int>(status);
}

}  // namespace qv
