#pragma once
// The lines of a text as the program reads outside files: a line ends at a CR, an LF, or the
// pair CR LF; and a text broken into lines as the commands print it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The line that starts at pos, without its line end; pos moves past the line and its end.
std::string_view TakeLine(std::string_view text, size_t& pos);

// The width of a terminal's line, which every line a command prints keeps to.
inline constexpr size_t kTerminalWidth = 80;

// A text broken into lines of at most `width` characters at its blanks (a word longer than
// that stands alone on its line), each line indented by `indent`; every line ends with a line end.
std::string Wrapped(std::string_view text, size_t width = kTerminalWidth, size_t indent = 0);

// Each line of a text (lines end at LF) that is wider than `width` wrapped as Wrapped does,
// its continuation lines indented as the line itself; the other lines, empty ones too, as they are.
std::string WrappedLines(std::string_view text, size_t width = kTerminalWidth);

// The lines of a report or of a copy of it an editor saved, without their line ends and
// trailing blanks; a byte-order mark before the first line and a Ctrl-Z with what follows it
// are no part of them.
std::vector<std::string_view> SavedCopyLines(std::string_view text);

}  // namespace qv
