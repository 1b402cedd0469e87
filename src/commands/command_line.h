#pragma once
// The program's command line. With no arguments the program takes the terminal; the options
// answer on standard output or standard error and leave the terminal as it is.

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// What a command line asks for.
enum class CommandKind {
  Interactive,  // the full-screen program in this terminal
  Help,         // the usage on standard output
  Version,      // the version on standard output
  Unknown,      // the usage on standard error
};

struct Command {
  CommandKind kind = CommandKind::Interactive;
  std::string_view unknownArgument;  // the argument that was not understood
};

// The arguments after the program's name.
Command ParseCommandLine(std::span<const std::string_view> args);

// The short usage, one line a form, ending with a line end.
std::string UsageText();
// "Quorvantixel version 2.5s" and a line end.
std::string VersionText();

// Carries out the command line and returns the exit status; runInTerminal starts the
// full-screen program and returns its status.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   const std::function<int()>& runInTerminal);

}  // namespace qv
