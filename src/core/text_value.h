#pragma once
// The number a typed or stored text stands for, as the input fields and the configuration
// file read it, a text right-aligned in a field, as the reports and lists write numbers, and a
// text from outside (a file name, a line of a file) made safe to print on a terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// True for a decimal digit 0..9.
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The letter in lower case, for the ASCII letters only, whatever the locale: the program's file
// names and words compare so.
constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "1 drawing", "3 drawings": the count and the word for it.
std::string Plural(int64_t count, std::string_view one, std::string_view many);

// The value with exactly `decimals` decimals (0 to 6): 0.5 at 3 is "0.500". A value that rounds
// to zero is written without a sign, one that is not finite as 0.
std::string Fixed(double value, int decimals);

// The decimal value of a text: leading blanks, an optional sign, then decimal digits making up
// the rest. Nothing when it is not such a whole number; a value beyond a million reads as a million.
std::optional<int> NumberFromText(std::string_view text);

// The same value, 0 when the text is not a whole number.
int TextValue(std::string_view text);

// The text with blanks before it up to the width; a longer text as it is.
std::string RightAligned(std::string_view text, size_t width);

// The text with its control characters written out, so that none reaches a terminal: a tab, a
// line end as \t, \n, \r, any other control character (C0, DEL, C1) and any byte that is no
// part of a UTF-8 character as \xHH. Printable characters, UTF-8 included, stay.
std::string EscapedText(std::string_view text);
// True when the text holds a character EscapedText writes out: such a name is refused for a
// file the program is to make.
bool HasControlCharacters(std::string_view text);

// A value in tenths of a percent as text, as the ratings write scores: 123 "12.3", 7 ".7",
// 1000 "100.0".
std::string PercentText(int tenths);

}  // namespace qv
