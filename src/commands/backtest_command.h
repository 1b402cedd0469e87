#pragma once
// "quorvantixel backtest RESULTS [options]": whether any method, or the program's own advice,
// did better than chance on a results file. The file is loaded as start-up loads it, with the
// saved settings of quorvant.cfg and the options given put over them; the report goes to
// standard output as text (or JSON with --json), a progress line to standard error while it
// is a terminal. Ctrl+C ends the run at once, with nothing written.

#include <filesystem>
#include <ostream>

#include "commands/command_options.h"

namespace qv {

// Returns the exit status: 0 when the test ran (whatever its verdict), 1 for a file that
// cannot be tested, 2 for a command line that cannot be understood, 130 when interrupted.
ExitStatus RunBacktestCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
