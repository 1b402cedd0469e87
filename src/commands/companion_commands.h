#pragma once
// The commands that run without the full screen (commands/command_options lists them with their
// options): "import", which makes a results file from a published draw history, and
// "check-wheel", which shows what a wheel report's tickets really cover; "analyze", "predict"
// and "wheel" are in units of their own. They print to the
// given streams and return the exit status: 0 done, 1 the input could not be used (a message
// says why), 2 a command line that cannot be understood, and for check-wheel 3 when the wheel
// does not keep its promise. Every command's --help prints its usage on standard output with
// status 0.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// True for the first argument of a companion command.
bool IsCompanionCommand(std::string_view argument);

// Runs the command named by args[0] with the arguments after it, in the given directory. A
// SOURCE or WHEEL of "-" is read from input (standard input when none is given); nothing else
// is read from it.
int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory = ".", std::istream* input = nullptr);

}  // namespace qv
