#include "core/text_lines.h"

namespace qv {

std::string_view TakeLine(std::string_view text, size_t& pos) {
  size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  const std::string_view line = text.substr(pos, end - pos);
  pos = end;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return line;
}

std::vector<std::string_view> SavedCopyLines(std::string_view text) {
  constexpr char kCtrlZ = 26;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < text.size();) {
    std::string_view line = TakeLine(text, pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qv
