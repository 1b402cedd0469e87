#pragma once
// The numbers of a drawing in the cells of a published draw history: in columns of their own
// or joined in one cell ("03 12 19", "18|30|40", "3-12-19"), and a digit game's drawing
// written as one number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/import_cells.h"

namespace qv::imports {

// The longest number --split-digits reads as digits.
inline constexpr size_t kMaxDigits = 10;

// What joins the numbers of a drawing in one field: "03 12 19", "3-12-19", "18|30|40",
// "3/12/19", and inside quotes "3,12,19" or "3;12;19".
bool IsJoiner(char c);

// The numbers of a field. A '-' that does not stand between two numbers is a minus sign and
// stays with its number, so that a negative number is seen. With splitDigits, each digit of a
// number is a number of its own.
void AddTokens(std::string_view field, std::vector<std::string_view>& tokens, bool splitDigits = false);

// The value of a number token 0..99; nullopt for anything else. Inline: every cell of a long
// source is read with it.
inline std::optional<int> SmallNumber(std::string_view token) {
  if (!IsDigits(token)) return std::nullopt;
  while (token.size() > 1 && token.front() == '0') token.remove_prefix(1);
  if (token.size() > 2) return std::nullopt;
  return DigitsValue(token);
}

bool NegativeNumber(std::string_view token);

// How a field reads as numbers: none, one, or several; a negative number counts as one, so
// that its line is refused rather than its column passed over.
size_t NumbersIn(std::string_view field, bool splitDigits);

// A field of one number of 3 to 10 digits: a digit game's drawing written as one number.
bool DigitsNumber(std::string_view field);

// A cell that holds an amount of money or a count, not a number of a drawing: a currency sign
// or code beside digits ($5,000,000, 17 000 000 €, EUR 4,30), digits in groups of thousands
// (17 000 000, 1.000.000, 1,000), a value with two decimals (12.50, 0,50, 120,50), or (unless
// each digit is read as a number) a whole number above 99.
bool AmountLike(std::string_view cell, bool splitDigits);

// What a cell holds, as the search for the number columns counts it: anything, an amount, how
// many numbers (NumbersIn), a digit game's drawing written as one number (DigitsNumber).
struct CellReading {
  bool filled = false;
  bool amount = false;
  size_t numbers = 0;
  bool digits = false;
};
CellReading ReadCell(std::string_view cell, bool splitDigits);

std::string NumbersText(size_t count);         // "1 number", "6 numbers"
std::string ColumnsText(int first, int last);  // "column 3", "columns 2-7"

}  // namespace qv::imports
