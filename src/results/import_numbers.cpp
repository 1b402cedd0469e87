#include "results/import_numbers.h"

#include <algorithm>
#include <string_view>

#include "results/import_cells.h"

namespace qv::imports {

// What joins the numbers of a drawing in one field: "03 12 19", "3-12-19", "18|30|40",
// "3/12/19", and inside quotes "3,12,19" or "3;12;19".
bool IsJoiner(char c) {
  return c == ' ' || c == '\t' || c == '-' || c == ',' || c == '|' || c == '/' || c == ';';
}

namespace {

// Calls visit(token) for each number of a field, in order (what AddTokens gathers); stops when
// visit returns false.
template <class Visit>
void ForEachToken(std::string_view field, bool splitDigits, Visit visit) {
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
      for (size_t d = 0; d < token.size(); ++d)
        if (!visit(token.substr(d, 1))) return;
    } else if (!visit(token)) {
      return;
    }
  }
}

}  // namespace

// The numbers of a field. A '-' that does not stand between two numbers is a minus sign and
// stays with its number, so that a negative number is seen. With splitDigits, each digit of a
// number is a number of its own.
void AddTokens(std::string_view field, std::vector<std::string_view>& tokens, bool splitDigits) {
  ForEachToken(field, splitDigits, [&](std::string_view token) {
    tokens.push_back(token);
    return true;
  });
}

bool NegativeNumber(std::string_view token) {
  return token.size() > 1 && token.front() == '-' && IsDigits(token.substr(1));
}

// How a field reads as numbers: none, one, or several; a negative number counts as one, so
// that its line is refused rather than its column passed over.
size_t NumbersIn(std::string_view field, bool splitDigits) {
  // Called for every cell of a long source, most of them a number alone: that is one token, or
  // with splitDigits (and at most kMaxDigits digits) one a digit.
  if (IsDigits(field)) {
    if (splitDigits && field.size() <= kMaxDigits) return field.size();
    return SmallNumber(field) ? 1 : 0;
  }
  size_t count = 0;
  bool all = true;
  ForEachToken(field, splitDigits, [&](std::string_view t) {
    all = SmallNumber(t).has_value() || (NegativeNumber(t) && SmallNumber(t.substr(1)));
    count += all ? 1 : 0;
    return all;
  });
  return all ? count : 0;
}

// A field of one number of 3 to 10 digits: a digit game's drawing written as one number.
bool DigitsNumber(std::string_view field) {
  return field.size() >= 3 && field.size() <= kMaxDigits && IsDigits(field);
}

namespace {

// The currency signs and codes an amount may carry: $, £, ¥ and € in UTF-8, £ and ¥ in
// Latin-1, € in Windows-1252.
bool StripCurrency(std::string_view& cell) {
  static constexpr std::string_view kSigns[] = {
      "$", "\xC2\xA3", "\xC2\xA5", "\xE2\x82\xAC", "\xA3", "\xA5", "\x80", "EUR", "USD", "GBP", "CHF", "eur"};
  bool found = false;
  for (bool again = true; again;) {
    again = false;
    cell = Trim(cell);
    for (std::string_view sign : kSigns) {
      if (cell.starts_with(sign)) {
        cell.remove_prefix(sign.size());
        found = again = true;
      } else if (cell.ends_with(sign)) {
        cell.remove_suffix(sign.size());
        found = again = true;
      }
    }
  }
  return found;
}

// 17 000 000, 1.000.000, 1,000, 1'000, with a non-breaking blank too; with two decimals after
// them or not.
bool Grouped(std::string_view s) {
  auto digits = [&](size_t& i) {
    const size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - start;
  };
  size_t i = 0;
  const size_t lead = digits(i);
  if (lead == 0 || lead > 3 || s.front() == '0') return false;
  size_t groups = 0;
  while (i < s.size()) {
    size_t width = 1;
    if (s.substr(i).starts_with("\xC2\xA0")) width = 2;  // a non-breaking blank in UTF-8
    const char c = s[i];
    if (width == 1 && c != ' ' && c != '.' && c != ',' && c != '\'' && c != '\xA0') return false;
    size_t j = i + width;
    const size_t n = digits(j);
    if (n == 3) {
      ++groups;
      i = j;
      continue;
    }
    // Decimals end it.
    return groups > 0 && n >= 1 && n <= 2 && j == s.size() && (c == '.' || c == ',');
  }
  return groups > 0;
}

// 12.50; with a decimal comma (4,30) only when it cannot be two numbers joined by a comma:
// 0,50, 4,05, 120,50.
bool TwoDecimals(std::string_view s) {
  const size_t mark = s.find_first_of(".,");
  if (mark == std::string_view::npos || mark == 0 || s.size() - mark != 3) return false;
  const std::string_view whole = s.substr(0, mark), cents = s.substr(mark + 1);
  if (!IsDigits(whole) || !IsDigits(cents)) return false;
  return s[mark] == '.' || whole == "0" || cents.front() == '0' || whole.size() > 2;
}

}  // namespace

bool AmountLike(std::string_view cell, bool splitDigits) {
  cell = Trim(cell);
  if (cell.empty()) return false;
  // Most cells are a number of one or two digits.
  if (IsDigits(cell)) return !splitDigits && cell.size() >= 3 && cell.front() != '0';
  const bool currency = !IsDigit(cell.front()) || !IsDigit(cell.back()) ? StripCurrency(cell) : false;
  if (cell.empty() || !IsDigit(cell.front()) || !IsDigit(cell.back())) return false;
  return currency || Grouped(cell) || TwoDecimals(cell);
}

CellReading ReadCell(std::string_view cell, bool splitDigits) {
  // Most cells of a long source are digits alone, read here in one look at them.
  if (IsDigits(cell)) {
    const size_t n = cell.size();
    return {.filled = true,
            .amount = !splitDigits && n >= 3 && cell.front() != '0',
            .numbers = splitDigits && n <= kMaxDigits ? n : (SmallNumber(cell) ? 1 : 0),
            .digits = n >= 3 && n <= kMaxDigits};
  }
  return {.filled = !Trim(cell).empty(),
          .amount = AmountLike(cell, splitDigits),
          .numbers = NumbersIn(cell, splitDigits),
          .digits = DigitsNumber(cell)};
}

std::string NumbersText(size_t count) {
  return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

std::string ColumnsText(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace qv::imports
