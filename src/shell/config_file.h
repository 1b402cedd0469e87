#pragma once
// "quorvant.cfg": the results-file name and five settings carried from one run to the next,
// 20 characters at fixed places with no line end.

#include <string>
#include <string_view>

#include "analysis/saved_settings.h"
#include "core/program_files.h"
#include "platform/files.h"
#include "program.h"

namespace qv {

// The configuration text for the program's current settings.
std::string ConfigText(const Program& prog);
// Sets the six fields from a configuration text (a short or damaged text gives 0s and No).
void ApplyConfigText(Program& prog, std::string_view text);

// Reads the file when it exists; drops a results-file name that no longer exists or that is
// one of the program's own files.
void ReadConfigFile(Program& prog);
// Writes the file anew (Files::Create): a failure is an I/O error and leaves the old file.
void WriteConfigFile(Program& prog);

}  // namespace qv
