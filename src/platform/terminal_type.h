#pragma once
// Whether the terminal that TERM names can move its cursor, which a full-screen program needs.
// "dumb" cannot; for other names the compiled terminal description is looked up where terminal
// libraries keep it, and a description without cursor addressing cannot either. A name with no
// description is taken to be a terminal that can.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// The directories searched for terminal descriptions, in the order they are searched, from the
// TERMINFO, HOME and TERMINFO_DIRS variables (null: not set). An empty part of TERMINFO_DIRS
// stands for the system's directories.
std::vector<std::filesystem::path> TerminfoDirectories(const char* terminfo, const char* home,
                                                       const char* terminfoDirs);

// What a compiled terminal description says: true when it has cursor addressing, false when
// it has none, nothing when the bytes are no description.
std::optional<bool> DescriptionHasCursorAddress(std::string_view compiled);

// The rule for the terminal named term (null or empty: no name), with descriptions searched in
// the directories given.
bool TerminalCanAddressCursor(const char* term, const std::vector<std::filesystem::path>& directories);

}  // namespace qv
