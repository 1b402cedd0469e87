/*
 * Decides from the arguments whether to run in the terminal, print the usage or the version, or
 * refuse. RunCommandLine drops the program's own name, ParseCommandLine sorts the rest into a
 * Command without writing anything, and the switch then does the output and gives the exit status.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "screen/kit.h"
#include "shell/analysis_commands.h"
#include "shell/companion_commands.h"

namespace qv {

namespace {

constexpr std::string_view kProgramName = "quorvantixel";

struct UsageForm {
  std::string_view arguments;
  std::string_view purpose;
};

// One entry a form of the command line, in the order the usage lists them.
constexpr std::array<UsageForm, 3> kUsageForms = {{
    {"", "run the program in this terminal"},
    {"--help", "show this usage"},
    {"--version", "show the version"},
}};

// Options that take no further argument.
struct OptionEntry {
  std::string_view name;
  CommandKind kind;
};
constexpr std::array<OptionEntry, 2> kOptions = {{
    {"--help", CommandKind::Help},
    {"--version", CommandKind::Version},
}};

}  // namespace

// Names must match exactly, so "--Help" is unknown. Only the first argument is compared: "foo
// --help" is refused for "foo" and shows no version or help answer.
Command ParseCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return {};
  for (const OptionEntry& option : kOptions) {
    if (args[0] != option.name) continue;
    if (args.size() == 1) return {option.kind, {}};
    // Blames the extra argument, not the option: "--help x" names "x".
    return {CommandKind::Unknown, args[1]};  // the options take nothing after them
  }
  return {CommandKind::Unknown, args[0]};
}

std::string UsageText() {
  // The longest form sets the column of the purposes: "--version" has 9 characters, so "--help" is
  // followed by 5 blanks and the empty form by 11.
  size_t width = 0;
  for (const UsageForm& form : kUsageForms) width = std::max(width, form.arguments.size());
  std::string text;
  for (size_t i = 0; i < kUsageForms.size(); ++i) {
    const UsageForm& form = kUsageForms[i];
    // The blanks are as wide as "Usage: " (7), which keeps the later forms aligned under the
    // first.
    text += i == 0 ? "Usage: " : "       ";
    text += kProgramName;
    text += ' ';
    text += form.arguments;
    text.append(width - form.arguments.size() + 2, ' ');
    text += form.purpose;
    text += '\n';
  }
  text += "Commands that work on the files of the current directory:\n";
  text += kCompanionUsage;
  text += kAnalysisCommandsUsage;
  return text;
}

std::string VersionText() {
  return std::string(kProgramTitle) + std::string(kVersion) + "\n";
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   const std::function<int()>& runInTerminal) {
  std::vector<std::string_view> args;
  // Starts at 1 to skip the program name; the views point into argv, and nothing is copied.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const Command command = ParseCommandLine(args);
  switch (command.kind) {
    case CommandKind::Interactive: return runInTerminal();
    case CommandKind::Help: out << UsageText() << std::flush; return 0;
    case CommandKind::Version: out << VersionText() << std::flush; return 0;
    case CommandKind::Unknown:
      // The usage goes to the error stream here, so a script capturing the normal output gets none
      // of it.
      err << kProgramName << ": unknown argument '" << command.unknownArgument << "'\n"
          << UsageText() << std::flush;
      return kUsageErrorStatus;
  }
  // Each case above returns, so only a kind without a case gets here.
  return kUsageErrorStatus;
}

}  // namespace qv
