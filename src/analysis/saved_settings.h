#pragma once
// The settings "quorvant.cfg" carries from one run to the next, as start-up reads them: the
// results-file name and five settings, 20 characters at fixed places with no line end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
// The settings of the configuration file of the directory; nothing when there is no file the
// program reads at start-up (a plain file it can open for reading and writing).
std::optional<SavedSettings> ReadSavedSettings(const std::filesystem::path& directory);

}  // namespace qv
