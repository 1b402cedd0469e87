#pragma once
// The cells of one line of a published draw history: its separator, quoting, spreadsheet text
// cells, and the small tests on text the import's readers share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::imports {

inline constexpr char kCtrlZ = 26;
inline constexpr char kBlanks = ' ';  // the separator of sources whose columns are separated by blanks
// Columns beyond this are not searched for dates or numbers.
inline constexpr size_t kSearchedColumns = 64;

bool IsBlankLine(std::string_view s);
std::string_view Trim(std::string_view s);
bool IsDigit(char c);
bool IsDigits(std::string_view s);
bool IsLetter(char c);
char Lower(char c);
int DigitsValue(std::string_view digits);

// A spreadsheet's text cell ="03" stands for what is inside its quotes.
std::string_view CellText(std::string_view field);

// The first kSearchedColumns cells of a line. With a separator character a cell may be
// quoted ("a,b"); what follows the closing quote up to the separator is no part of it. With
// blanks, every run of blanks and tabs separates.
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& fields);

// Whether the separator stands in the line outside quotes.
bool HasSeparator(std::string_view line, char separator);

// "tab", "semicolon", "comma" or "blank".
std::string SeparatorName(char separator);

// A piece of the source in a message, its control characters written out.
std::string Quoted(std::string_view text);

}  // namespace qv::imports
