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

namespace qv {

inline constexpr std::string_view kAnalyzeCommand = "analyze";
inline constexpr std::string_view kPredictCommand = "predict";

inline constexpr std::string_view kAnalysisCommandsUsage =
    "  quorvantixel analyze RESULTS [options]\n"
    "      Tests every method against the past drawings of the results file\n"
    "      RESULTS as \"Analyze Methods\" does: writes analysis.lot and prints the\n"
    "      methods ratings. An option not given is the one saved in quorvant.cfg,\n"
    "      which stays as it is.\n"
    "      --amount K          the amount of numbers each method names\n"
    "      --min-hits M        the minimum hits of a drawing that count (1 to 9)\n"
    "      --start L           the starting method (A to J)\n"
    "      --show-numbers      the numbers of every hit shown in the report\n"
    "      --for DATE|next     the drawing predicted: the last one whose date begins\n"
    "                          with DATE, or the next drawing\n"
    "  quorvantixel predict RESULTS [options] [--best B] [--methods A12,B5,...]\n"
    "      Analyses as analyze does, then predicts as \"Predict!\" does with the B\n"
    "      best methods and the methods named: writes analysis.lot and predict.lot\n"
    "      and prints the prediction.\n";

// The command named by args[0] (analyze or predict) with the arguments after it, in the given
// directory.
int RunAnalysisCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::filesystem::path& directory = ".");

}  // namespace qv
