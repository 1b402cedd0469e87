#include "results/import_cells.h"

#include <algorithm>
#include <cctype>

#include "core/text_value.h"

namespace qv::imports {

bool IsBlankLine(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; });
}

namespace {

// A spreadsheet's text cell ="03" stands for what is inside its quotes. Inline: every cell of
// every line goes through it.
inline std::string_view TextOfCell(std::string_view field) {
  if (field.size() >= 3 && field[0] == '=' && field[1] == '"' && field.back() == '"')
    return Trim(field.substr(2, field.size() - 3));
  return field;
}

}  // namespace

std::string_view CellText(std::string_view field) {
  return TextOfCell(field);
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
      fields.push_back(TextOfCell(line.substr(start, i - start)));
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
      field = line.substr(start, i - start);
    }
    fields.push_back(TextOfCell(Trim(field)));
    if (i >= line.size()) return false;
    ++i;  // the separator
  }
  return true;
}

// Which of the separator characters stand in the line outside quotes, in one reading of it.
SeparatorsFound SeparatorsIn(std::string_view line) {
  SeparatorsFound found;
  // Most lines hold no quote: each separator is then looked for with the library's search.
  if (line.find('"') == std::string_view::npos) {
    found.tab = line.find('\t') != std::string_view::npos;
    found.semicolon = line.find(';') != std::string_view::npos;
    found.comma = line.find(',') != std::string_view::npos;
    return found;
  }
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (c == '\t') found.tab = true;
      if (c == ';') found.semicolon = true;
      if (c == ',') found.comma = true;
      if (found.tab && found.semicolon && found.comma) break;
    }
  }
  return found;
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
