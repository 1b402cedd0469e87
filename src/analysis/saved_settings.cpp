#include "analysis/saved_settings.h"

#include <algorithm>

#include "core/program_files.h"
#include "core/text_value.h"
#include "platform/files.h"

namespace qv {

namespace {

// The name: up to n characters, fewer when a line end comes first.
std::string ReadName(std::string_view text, size_t& pos, size_t n) {
  std::string out;
  while (out.size() < n && pos < text.size() && text[pos] != '\r' && text[pos] != '\n') out += text[pos++];
  return out;
}

// The later fields: n characters as they come, a line end included; none past the end.
std::string ReadChars(std::string_view text, size_t& pos, size_t n) {
  std::string out(text.substr(std::min(pos, text.size()), n));
  pos += out.size();
  return out;
}

uint8_t TwoCharValue(const std::string& field) {
  if (field.size() == 2 && field[1] == ' ') return static_cast<uint8_t>(TextValue(field.substr(0, 1)));
  return static_cast<uint8_t>(TextValue(field));
}

}  // namespace

SavedSettings ReadConfigText(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));  // a Ctrl-Z ends the file
  size_t pos = 0;
  SavedSettings saved;
  saved.resultsFileName = ReadName(text, pos, 12);
  const size_t blank = saved.resultsFileName.find(' ');
  if (blank != std::string::npos) saved.resultsFileName.resize(blank);
  saved.largestNumber = TwoCharValue(ReadChars(text, pos, 2));
  saved.bestMethodCount = TwoCharValue(ReadChars(text, pos, 2));
  saved.minimumHits = static_cast<uint8_t>(TextValue(ReadChars(text, pos, 1)));
  saved.amountOfNumbers = TwoCharValue(ReadChars(text, pos, 2));
  saved.showNumbersWhileAnalysing = ReadChars(text, pos, 1) == "Y";
  return saved;
}

std::optional<SavedSettings> ReadSavedSettings(const std::filesystem::path& directory) {
  const Files files(directory);
  if (!files.OpenableForReadWrite(kConfigFileName)) return std::nullopt;
  return ReadConfigText(files.Read(kConfigFileName));
}

}  // namespace qv
