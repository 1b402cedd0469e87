#pragma once
// The two commands that run without the full screen: "import", which makes a results file
// from a published draw history, and "check-wheel", which shows what a wheel report's tickets
// really cover. They print to the given streams and return the exit status: 0 done, 1 the
// input could not be used (a message says why), 2 a command line that cannot be understood,
// and for check-wheel 3 when the wheel does not keep its promise.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::string_view kCompanionUsage =
    "  quorvantixel import SOURCE NAME [options]\n"
    "      Makes the results file NAME in the current directory from a draw history\n"
    "      SOURCE (a file, or - for standard input): comma, semicolon, tab or blank\n"
    "      separated text, drawings in any order, a header row and extra columns\n"
    "      allowed. Columns whose header names a bonus, a multiplier, the jackpot or\n"
    "      the like are left out. Keeps the most recent 200 drawings, oldest first.\n"
    "      --numbers N        take the first N numbers after the date\n"
    "      --columns A-B      the numbers are in columns A to B (counted from 1)\n"
    "      --bonus NAME2      write the second pool (red ball, lucky stars) as NAME2\n"
    "      --date-format MDY  dates are month/day/year (or DMY: day/month/year)\n"
    "      --split-digits     read each digit of a number as a number (471: 4 7 1)\n"
    "      --zero-as N        write every 0 as N (a digit game's 0 is written as 10)\n"
    "      --keep N           keep the most recent N drawings (1 to 200)\n"
    "      --strict           write nothing when a line of the source is refused\n"
    "      --force            replace NAME (and NAME2) when it exists\n"
    "  quorvantixel check-wheel [WHEEL] [--index N]\n"
    "      Shows what the tickets of a wheel report cover (default: wheel.lot of the\n"
    "      current directory; - for standard input; of a printed copy such as\n"
    "      lpt1.prn, the last wheel or with --index N the Nth): for m drawn numbers\n"
    "      among the wheeled ones, how often the best ticket holds at least k of\n"
    "      them, and the least it holds. Exit status 3 when the promise fails.\n";

// The part of the usage for one command.
std::string_view CompanionUsage(std::string_view command);

// True for the first argument of a companion command.
bool IsCompanionCommand(std::string_view argument);

// Runs the command named by args[0] with the arguments after it, in the given directory. A
// SOURCE or WHEEL of "-" is read from input (standard input when none is given).
int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory = ".", std::istream* input = nullptr);

}  // namespace qv
