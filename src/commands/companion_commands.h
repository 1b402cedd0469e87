#pragma once
// The commands that run without the full screen, each run by its row of the table of commands
// (commands/command_options): "import", which makes a results file from a published draw
// history, and "check-wheel", which shows what a wheel report's tickets really cover, are here;
// "analyze", "predict", "backtest", "wheel" and "samples" are in units of their own. They print
// to the context's streams and return the exit status (ExitStatus): 0 done, 1 the input could
// not be used (a message says why), 2 a command line that cannot be understood, and for
// check-wheel 3 when the wheel does not keep its promise. Every command's --help (or -h) prints
// its usage on standard output with status 0.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "commands/command_options.h"

namespace qv {

// The whole content of a file a command was given: a path (from the directory when relative),
// or a name of the directory in any case; "-" reads the input stream (standard input when
// none is given). Only a regular file of at most 64 MiB is read; `error` says why not.
struct CommandInput {
  std::string text;
  std::string error;
};
CommandInput ReadCommandInput(const std::filesystem::path& directory, const std::string& name,
                              std::istream* input = nullptr);

// Runs the command named by args[0] with the arguments after it, in the given directory. A
// SOURCE or WHEEL of "-" is read from input (standard input when none is given); nothing else
// is read from it.
int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory = ".", std::istream* input = nullptr);

// Runs a command of the table with its arguments as read: a command line it cannot read is
// refused in two lines, --help prints its usage, and any failure the command does not catch
// itself ends it with a message and status 1.
ExitStatus RunCommand(const CommandSpec& command, const CommandArguments& read,
                      const CommandContext& context);

ExitStatus RunImportCommand(const CommandArguments& args, const CommandContext& context);
ExitStatus RunCheckWheelCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
