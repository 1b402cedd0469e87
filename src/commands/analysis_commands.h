#pragma once
// The analysis and the prediction without the screen, for scripts:
//   quorvantixel analyze RESULTS [options]   writes analysis.lot as "Analyze Methods" does and
//                                            prints the ratings as their printout lists them;
//   quorvantixel predict RESULTS [options]   also writes predict.lot as "Predict!" does and
//                                            prints it.
// RESULTS is loaded as at start-up, with the saved settings of quorvant.cfg, which stays as it
// is. Each returns the exit status: 0 done, 1 refused (the program's own message on standard
// error), 2 a command line that cannot be understood.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_options.h"

namespace qv {

inline constexpr std::string_view kAnalyzeCommand = "analyze";
inline constexpr std::string_view kPredictCommand = "predict";

// The two commands with their arguments as read by their options (commands/command_options).
ExitStatus RunAnalyzeCommand(const CommandArguments& args, const CommandContext& context);
ExitStatus RunPredictCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
