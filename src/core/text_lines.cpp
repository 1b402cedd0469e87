/*
 * Splits text into lines and refills it to a width. TakeLine moves through a text by a position
 * its caller keeps, and SavedCopyLines calls it until the text is used up; WrappedLines passes
 * only its too-wide lines on to Wrapped. The views handed out point into the caller's text, which
 * must outlive them.
 */
#include "core/text_lines.h"

#include <algorithm>

namespace qv {

std::string_view TakeLine(std::string_view text, size_t& pos) {
  // The LF is looked for with the library's search (a long file's lines are read so), then a CR
  // before it, which ends the line there too.
  size_t end = std::min(text.find('\n', pos), text.size());
  // Searching only up to the LF keeps a text without CRs from being scanned to its end for every
  // line.
  end = std::min(text.substr(0, end).find('\r', pos), end);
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
    // The first test keeps a word longer than the width from pushing out an empty line before it;
    // the 1 is the blank between words.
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
      // The indent gets half the width at most, so that words keep some room: 50 leading blanks at
      // width 80 become 40.
      out += Wrapped(line, width, std::min(line.find_first_not_of(' '), width / 2));
    }
    pos = end + 1;
  }
  return out;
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
