#pragma once
// The lines of a text as the program reads outside files: a line ends at a CR, an LF, or the
// pair CR LF.

#include <cstddef>
#include <string_view>

namespace qv {

// The line that starts at pos, without its line end; pos moves past the line and its end.
std::string_view TakeLine(std::string_view text, size_t& pos);

}  // namespace qv
