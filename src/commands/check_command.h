#pragma once
// "quorvantixel check TICKETS RESULTS [options]": the tickets of a wheel report, a prediction
// report, a printed copy or a plain list checked against drawings of a results file: for each
// drawing the best tickets and the tickets by numbers matched, then over the drawings checked
// the count of ticket-drawings by numbers matched beside the exact expectation by chance, and
// with --prizes and --cost what the tickets would have won and cost beside chance.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string_view>

#include "commands/command_options.h"

namespace qv {

inline constexpr std::string_view kCheckCommand = "check";

// Returns the exit status: 0 checked; 1 a file that cannot be used (the line and the reason on
// standard error); 2 a command line that cannot be understood. TICKETS of "-" is read from
// input (standard input when none is given).
ExitStatus RunCheckCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
