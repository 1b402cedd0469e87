#pragma once
// The program's command line. With no arguments the program takes the terminal; the options
// and the companion commands answer on standard output or standard error and leave the
// terminal as it is.

#include <functional>
#include <iosfwd>
#include <string>

namespace qv {

// The short usage, one line a form, ending with a line end.
std::string UsageText();
// "Quorvantixel version 2.5s" and a line end.
std::string VersionText();

// Carries out the command line and returns the exit status: the program's options (-h,
// --help, -V, --version), "help [COMMAND]", or a companion command; runInTerminal starts the
// full-screen program and returns its status. What is not understood is named in one line,
// with the nearest known word when one is near, and a line naming --help; status 2.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   const std::function<int()>& runInTerminal);

}  // namespace qv
