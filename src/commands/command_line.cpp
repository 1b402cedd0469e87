#include "commands/command_line.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "commands/command_options.h"
#include "core/program_name.h"

namespace qv {

namespace {

constexpr std::string_view kProgramName = "quorvantixel";

constexpr std::string_view kRunPurpose = "run the program in this terminal";

CommandKind KindOf(std::string_view option) {
  if (option == "--help") return CommandKind::Help;
  if (option == "--version") return CommandKind::Version;
  return CommandKind::Unknown;
}

}  // namespace

Command ParseCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return {};
  for (const OptionSpec& option : ProgramOptions()) {
    if (args[0] != option.name) continue;
    if (args.size() == 1) return {KindOf(option.name), {}};
    return {CommandKind::Unknown, args[1]};  // the options take nothing after them
  }
  return {CommandKind::Unknown, args[0]};
}

std::string UsageText() {
  size_t width = 0;
  for (const OptionSpec& option : ProgramOptions()) width = std::max(width, option.name.size());
  std::string text =
      "Usage: " + std::string(kProgramName) + std::string(width + 3, ' ') + std::string(kRunPurpose) + "\n";
  for (const OptionSpec& option : ProgramOptions()) {
    text += "       " + std::string(kProgramName) + ' ' + std::string(option.name);
    text.append(width - option.name.size() + 2, ' ');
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
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const Command command = ParseCommandLine(args);
  switch (command.kind) {
    case CommandKind::Interactive: return runInTerminal();
    case CommandKind::Help: out << UsageText() << std::flush; return 0;
    case CommandKind::Version: out << VersionText() << std::flush; return 0;
    case CommandKind::Unknown:
      err << kProgramName << ": unknown argument '" << command.unknownArgument << "'\n"
          << UsageText() << std::flush;
      return kUsageErrorStatus;
  }
  return kUsageErrorStatus;
}

}  // namespace qv
