#pragma once
// The cells of one line of a published draw history: its separator, quoting, spreadsheet text
// cells, and the small tests on text the import's readers share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_value.h"  // IsDigit and Lower, which the readers share with the program

namespace qv::imports {

inline constexpr char kCtrlZ = 26;
inline constexpr char kBlanks = ' ';  // the separator of sources whose columns are separated by blanks
// Columns beyond this are not searched for dates or numbers.
inline constexpr size_t kSearchedColumns = 64;

// The small tests every cell goes through, inline: a long source calls them some hundred
// million times (IsDigit and Lower are core's, as inline).
inline bool IsLetter(char c) {  // an ASCII letter
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
inline bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

inline int DigitsValue(std::string_view digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

bool IsBlankLine(std::string_view s);

// A spreadsheet's text cell ="03" stands for what is inside its quotes.
std::string_view CellText(std::string_view field);

// The first cells of a line, at most kSearchedColumns (or most); true when the line holds
// more. With a separator character a cell may be quoted ("a,b"); what follows the closing
// quote up to the separator is no part of it. With blanks, every run of blanks and tabs
// separates.
bool SplitCells(std::string_view line, char separator, std::vector<std::string_view>& fields,
                size_t most = kSearchedColumns);

// Which of the separator characters stand in a line outside quotes.
struct SeparatorsFound {
  bool tab = false, semicolon = false, comma = false;
  bool Has(char separator) const {
    return separator == '\t' ? tab : separator == ';' ? semicolon : separator == ',' && comma;
  }
};
SeparatorsFound SeparatorsIn(std::string_view line);

// "tab", "semicolon", "comma" or "blank".
std::string SeparatorName(char separator);

// A piece of the source in a message, its control characters written out.
std::string Quoted(std::string_view text);

}  // namespace qv::imports
