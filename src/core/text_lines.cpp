/*
 * Cuts one line per call from a text, the caller's position carrying the progress.
 */
#include "core/text_lines.h"

namespace qv {

std::string_view TakeLine(std::string_view text, size_t& pos) {
  size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  const std::string_view line = text.substr(pos, end - pos);
  pos = end;
  // CR is tested before LF, so CR LF ends one line but LF CR ends two.
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return line;
}

}  // namespace qv
