#pragma once
// The commands that run without the full screen: "import", which makes a results file from a
// published draw history, "check-wheel", which shows what a wheel report's tickets really
// cover, and "wheel", which searches for a smaller wheel (shell/wheel_command.h). They print to the given
// streams and return the exit status: 0 done, 1 the input could not be used (a message says why), 2 a command
// line that cannot be understood.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::string_view kCompanionUsage =
    "  quorvantixel import SOURCE NAME [options]\n"
    "      Makes the results file NAME in the current directory from a draw history SOURCE\n"
    "      (comma, semicolon, tab or blank separated text; any order of drawings; header row\n"
    "      and extra columns allowed). Keeps the most recent 200 drawings, oldest first.\n"
    "      --numbers N         take the first N numbers after the date (drop bonus columns)\n"
    "      --columns A-B       the numbers are in columns A to B (counted from 1)\n"
    "      --date-format MDY   dates are month/day/year (or DMY: day/month/year)\n"
    "      --zero-as N         write every 0 as N (a digit game's 0 is written as 10)\n"
    "      --force             replace NAME when it exists\n"
    "  quorvantixel check-wheel [WHEEL]\n"
    "      Shows what the tickets of a wheel report cover (default: wheel.lot of the current\n"
    "      directory): for m drawn numbers among the wheeled ones, how often the best ticket\n"
    "      holds at least k of them, and the least it holds.\n"
    "  quorvantixel wheel NUMBERS --pick K --guarantee G [options]\n"
    "      Searches for a wheel of fewer tickets than the wheeling system builds, with the same\n"
    "      promise: G if K are drawn (K numbers a ticket, 2..9; G 1..K). NUMBERS are up to 18\n"
    "      numbers of 1..99, as 1-18 or 3,7,12,... The wheel is proved as check-wheel counts\n"
    "      and written as a wheel report.\n"
    "      --seconds S         search for at most S seconds (default 10)\n"
    "      --seed N            the seed of the search (default 1)\n"
    "      --threads N         search on N threads (default: one a core)\n"
    "      --steps N           stop each thread after N steps instead of after the time\n"
    "      -o FILE             the report to write (default best.lot)\n"
    "      --force             replace FILE when it exists\n";

// The whole number a command-line value stands for; nullopt when it is none.
std::optional<int> WholeNumber(std::string_view text);

// True for the first argument of a companion command.
bool IsCompanionCommand(std::string_view argument);

// Runs the command named by args[0] with the arguments after it, in the given directory.
int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory = ".");

}  // namespace qv
