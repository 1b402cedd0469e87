#pragma once
// The lines of a text as the program reads outside files: a line ends at a CR, an LF, or the
// pair CR LF.

#include <cstddef>
#include <string_view>
#include <vector>

namespace qv {

// The line that starts at pos, without its line end; pos moves past the line and its end.
std::string_view TakeLine(std::string_view text, size_t& pos);

// The lines of a report or of a copy of it an editor saved, without their line ends and
// trailing blanks; a byte-order mark before the first line and a Ctrl-Z with what follows it
// are no part of them.
std::vector<std::string_view> SavedCopyLines(std::string_view text);

}  // namespace qv
