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

// The command `name` (analyze or predict) with its arguments as read by its options
// (shell/command_options), in the given directory.
int RunAnalysisCommand(std::string_view name, const CommandArguments& args, std::ostream& out,
                       std::ostream& err, const std::filesystem::path& directory = ".");

}  // namespace qv
