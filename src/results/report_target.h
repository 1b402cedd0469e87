#pragma once
// Whether a command may write its report over a file that has the report's name.

#include <string>
#include <string_view>

namespace qv {

class Files;

// True when the file of that name is not empty and reads as drawings: a results file.
bool ReadsAsDrawings(const Files& files, std::string_view name);

// Why no report may replace the existing file of that name, whatever the command line says: it
// is a results file, or a running copy of the program holds it (its results file); the text
// follows the file's name ("is a results file; nothing written"). Empty when neither.
std::string ReportTargetRefusal(const Files& files, std::string_view name);

}  // namespace qv
