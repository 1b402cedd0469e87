#pragma once
// What the terminal that TERM names can do, from its compiled terminal description, looked up
// where terminal libraries keep it: whether it can move its cursor, which a full-screen program
// needs ("dumb" cannot, nor can a description without cursor addressing; a name with no
// description is taken to be a terminal that can), and its line-drawing set, for a locale whose
// character set has no box characters.

#include <filesystem>
#include <optional>
#include <string>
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

// The strings of a description that switch to the terminal's line-drawing set and back, as they
// are sent (padding such as "$<2>" taken out); empty when the description has none.
struct LineDrawingStrings {
  std::string enter;   // smacs: into the line-drawing set
  std::string leave;   // rmacs: back to the normal set
  std::string enable;  // enacs: sent once before the set is used, where the terminal needs it
  std::string pairs;   // acsc: pairs of a VT100 line-drawing letter and the byte that draws it
};

// The line-drawing strings of a compiled description; nothing when the bytes are no description.
std::optional<LineDrawingStrings> DescriptionLineDrawing(std::string_view compiled);

// The line-drawing strings of the terminal named term from its description in the directories
// given; all empty when it has no description or none.
LineDrawingStrings TerminalLineDrawing(const char* term,
                                       const std::vector<std::filesystem::path>& directories);

}  // namespace qv
