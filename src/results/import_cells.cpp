#include "results/import_cells.h"

#include <algorithm>
#include <cctype>

#include "core/text_value.h"

namespace qv::imports {

bool IsBlankLine(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; });
}

int DigitsValue(std::string_view digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// A spreadsheet's text cell ="03" stands for what is inside its quotes.
std::string_view CellText(std::string_view field) {
  if (field.size() >= 3 && field.starts_with("=\"") && field.ends_with('"'))
    return Trim(field.substr(2, field.size() - 3));
  return field;
}

// The first kSearchedColumns cells of a line. With a separator character a cell may be
// quoted ("a,b"); what follows the closing quote up to the separator is no part of it. With
// blanks, every run of blanks and tabs separates.
bool SplitCells(std::string_view line, char separator, std::vector<std::string_view>& fields, size_t most) {
  most = std::min(most, kSearchedColumns);
  fields.clear();
  size_t i = 0;
  if (separator == kBlanks) {
    while (i < line.size() && fields.size() < most) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i == line.size()) break;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      fields.push_back(CellText(line.substr(start, i - start)));
    }
    return line.find_first_not_of(" \t", i) != std::string_view::npos;
  }
  while (fields.size() < most) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string_view field;
    if (i < line.size() && line[i] == '"') {
      const size_t start = ++i;
      // A doubled quote stands for a quote inside the field.
      while (i < line.size() && !(line[i] == '"' && (i + 1 == line.size() || line[i + 1] != '"')))
        i += line[i] == '"' ? 2 : 1;
      i = std::min(i, line.size());
      field = line.substr(start, i - start);
      // "=""03""" is a spreadsheet's text cell inside quotes.
      if (field.starts_with("=\"\"") && field.ends_with("\"\"") && field.size() >= 5)
        field = field.substr(3, field.size() - 5);
      while (i < line.size() && line[i] != separator) ++i;
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != separator) ++i;
      field = Trim(line.substr(start, i - start));
    }
    fields.push_back(CellText(Trim(field)));
    if (i >= line.size()) return false;
    ++i;  // the separator
  }
  return true;
}

// Whether the separator stands in the line outside quotes.
bool HasSeparator(std::string_view line, char separator) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == separator) return true;
  }
  return false;
}

std::string SeparatorName(char separator) {
  switch (separator) {
    case '\t': return "tab";
    case ';': return "semicolon";
    case ',': return "comma";
    default: return "blank";
  }
}

// A piece of the source in a message, its control characters written out.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string quoted = "'";
  quoted += EscapedText(text.substr(0, kShown));
  quoted += text.size() > kShown ? "...'" : "'";
  return quoted;
}

}  // namespace qv::imports
