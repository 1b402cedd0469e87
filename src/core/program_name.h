#pragma once
// The program's name and version, as the title line, the printouts and --version give them.

#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kVersion = "2.5s";
inline constexpr std::string_view kProgramTitle = "Quorvantixel version ";

// The heading of every printout: the program's title and version, an empty line, the title,
// an empty line; CR LF line ends.
std::string PrintoutHeading(std::string_view title);

}  // namespace qv
