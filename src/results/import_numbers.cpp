#include "results/import_numbers.h"

#include <algorithm>

#include "results/import_cells.h"

namespace qv::imports {

// What joins the numbers of a drawing in one field: "03 12 19", "3-12-19", "18|30|40",
// "3/12/19", and inside quotes "3,12,19" or "3;12;19".
bool IsJoiner(char c) {
  return c == ' ' || c == '\t' || c == '-' || c == ',' || c == '|' || c == '/' || c == ';';
}

// The numbers of a field. A '-' that does not stand between two numbers is a minus sign and
// stays with its number, so that a negative number is seen. With splitDigits, each digit of a
// number is a number of its own.
void AddTokens(std::string_view field, std::vector<std::string_view>& tokens, bool splitDigits) {
  size_t i = 0;
  while (i < field.size()) {
    while (i < field.size() && IsJoiner(field[i]) &&
           !(field[i] == '-' && (i == 0 || !IsDigit(field[i - 1])) && i + 1 < field.size() &&
             IsDigit(field[i + 1])))
      ++i;
    if (i == field.size()) break;
    const size_t start = i;
    if (field[i] == '-') ++i;
    while (i < field.size() && !IsJoiner(field[i])) ++i;
    const std::string_view token = field.substr(start, i - start);
    if (splitDigits && IsDigits(token) && token.size() <= kMaxDigits) {
      for (size_t d = 0; d < token.size(); ++d) tokens.push_back(token.substr(d, 1));
    } else {
      tokens.push_back(token);
    }
  }
}

// The value of a number token 0..99; nullopt for anything else.
std::optional<int> SmallNumber(std::string_view token) {
  if (!IsDigits(token)) return std::nullopt;
  while (token.size() > 1 && token.front() == '0') token.remove_prefix(1);
  if (token.size() > 2) return std::nullopt;
  return DigitsValue(token);
}

bool NegativeNumber(std::string_view token) {
  return token.size() > 1 && token.front() == '-' && IsDigits(token.substr(1));
}

// How a field reads as numbers: none, one, or several; a negative number counts as one, so
// that its line is refused rather than its column passed over.
size_t NumbersIn(std::string_view field, bool splitDigits) {
  std::vector<std::string_view> tokens;
  AddTokens(field, tokens, splitDigits);
  const bool all = std::all_of(tokens.begin(), tokens.end(), [](std::string_view t) {
    return SmallNumber(t).has_value() || (NegativeNumber(t) && SmallNumber(t.substr(1)));
  });
  return all ? tokens.size() : 0;
}

// A field of one number of 3 to 10 digits: a digit game's drawing written as one number.
bool DigitsNumber(std::string_view field) {
  return field.size() >= 3 && field.size() <= kMaxDigits && IsDigits(field);
}

std::string NumbersText(size_t count) {
  return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

std::string ColumnsText(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace qv::imports
