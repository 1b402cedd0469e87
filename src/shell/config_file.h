#pragma once
// "quorvant.cfg": the results-file name and five settings carried from one run to the next,
// 20 characters at fixed places with no line end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_files.h"
#include "platform/files.h"
#include "program.h"

namespace qv {

// The fields of a configuration text.
struct SavedSettings {
  std::string resultsFileName;  // up to the first blank
  uint8_t largestNumber = 0;
  uint8_t bestMethodCount = 0;
  uint8_t minimumHits = 0;
  uint8_t amountOfNumbers = 0;
  bool showNumbersWhileAnalysing = false;
};
// Reads the fields of a configuration text (a short or damaged text gives 0s and No).
SavedSettings ReadConfigText(std::string_view text);
// The settings of the directory's configuration file; nothing when there is no file the
// program reads at start-up (a plain file it can open for reading and writing).
std::optional<SavedSettings> ReadSavedSettings(const Files& files);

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
