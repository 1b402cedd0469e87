#include "core/text_lines.h"

#include <algorithm>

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

std::string Wrapped(std::string_view text, size_t width, size_t indent) {
  std::string out, line(indent, ' ');
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end;
    if (word.empty()) break;
    if (line.size() > indent && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
  }
  if (line.size() > indent) out += line + '\n';
  return out;
}

std::string WrappedLines(std::string_view text, size_t width) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (line.size() <= width) {
      out += line;
      out += '\n';
    } else {
      out += Wrapped(line, width, std::min(line.find_first_not_of(' '), width / 2));
    }
    pos = end + 1;
  }
  return out;
}

}  // namespace qv
