#pragma once
// The program's name and version, as the title line, the printouts and --version give them.

#include <string_view>

namespace qv {

inline constexpr std::string_view kVersion = "2.5s";
inline constexpr std::string_view kProgramTitle = "Quorvantixel version ";

}  // namespace qv
