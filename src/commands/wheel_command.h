#pragma once
// The "wheel" command: searches for a wheel with fewer tickets than the wheeling system's greedy
// wheel and the same promise, proves it by check-wheel's count and writes it as a wheel report.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_options.h"

namespace qv {

inline constexpr std::string_view kWheelCommand = "wheel";

// The numbers of NUMBERS in the order given: "1-18", "3,7,12", "1-5,9,12-14". nullopt when the
// text is not such a list.
std::optional<std::vector<int>> ReadWheelNumbers(std::string_view text);

// Runs "wheel" with its arguments as read by its options (commands/command_options); returns
// the exit status (0 written, 1 not written, 2 a command line that cannot be used).
ExitStatus RunWheelCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
