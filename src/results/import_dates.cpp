#include "results/import_dates.h"

#include <algorithm>
#include <array>
#include <string>

#include "results/import_cells.h"

namespace qv::imports {

namespace {

// A two-digit year is taken as 1950..2049, which only matters for putting drawings in order.
int FullYear(int year, size_t digits) {
  if (digits == 4) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

}  // namespace

// The date of digits alone at the front of a field: a time after it is no part of it.
std::string_view NumericDateWord(std::string_view field) {
  // Up to the first blank; 2026-12-19T00:00:00 up to its first T, when a digit stands before it.
  // One look at each character: every long cell of a source is asked.
  size_t t = std::string_view::npos;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == ' ') {
      field = field.substr(0, i);
      break;
    }
    if (field[i] == 'T' && t == std::string_view::npos) t = i;
  }
  if (t != std::string_view::npos && t > 0 && IsDigit(field[t - 1])) field = field.substr(0, t);
  return field;
}

namespace {

std::optional<DateParts> SplitNumericDate(std::string_view word) {
  DateParts parts;
  size_t i = 0;
  for (int g = 0; g < 3; ++g) {
    const size_t start = i;
    while (i < word.size() && IsDigit(word[i])) ++i;
    const size_t length = i - start;
    if (length == 0 || length > 4) return std::nullopt;
    parts.value[static_cast<size_t>(g)] = DigitsValue(word.substr(start, length));
    parts.length[static_cast<size_t>(g)] = length;
    if (g < 2) {
      if (i == word.size()) return std::nullopt;
      const char c = word[i];
      if (c != '-' && c != '/' && c != '.') return std::nullopt;
      if (g == 0) parts.separator = c;
      if (c != parts.separator) return std::nullopt;
      ++i;
    }
  }
  if (i != word.size() || parts.length[1] > 2) return std::nullopt;
  if (parts.length[0] == 4 && parts.length[2] <= 2) {
    parts.form = DateForm::YearFirst;
  } else if (parts.length[0] <= 2 && (parts.length[2] == 4 || parts.length[2] == 2)) {
    parts.form = DateForm::YearLast;
  } else {
    return std::nullopt;
  }
  return parts;
}

// 20261219: eight digits of a year 1900..2099, its month and day.
std::optional<DateParts> CompactDate(std::string_view word) {
  if (word.size() != 8 || !IsDigits(word)) return std::nullopt;
  DateParts parts;
  parts.form = DateForm::Compact;
  parts.value = {DigitsValue(word.substr(0, 4)), DigitsValue(word.substr(4, 2)),
                 DigitsValue(word.substr(6, 2))};
  if (parts.value[0] < 1900 || parts.value[0] > 2099) return std::nullopt;
  return parts;
}

// Whether the word is the lower-case name, in any case.
bool IsNameInAnyCase(std::string_view word, std::string_view lowerName) {
  if (word.size() != lowerName.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(word[i]) != lowerName[i]) return false;
  return true;
}

// 1..12 for an English month name, whole or in three letters, in any case; 0 for another word.
int MonthOfName(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths{"january",   "february", "march",    "april",
                                                            "may",       "june",     "july",     "august",
                                                            "september", "october",  "november", "december"};
  // Every cell that begins with a letter is asked: a word of another length is no month.
  constexpr size_t kShortest = 3, kLongest = 9;
  if (word.size() < kShortest || word.size() > kLongest) return 0;
  constexpr std::string_view kSept = "sept";
  if (IsNameInAnyCase(word, kSept)) return 9;
  for (size_t m = 0; m < kMonths.size(); ++m)
    if (IsNameInAnyCase(word, kMonths[m]) ||
        (word.size() == 3 && IsNameInAnyCase(word, kMonths[m].substr(0, 3))))
      return static_cast<int>(m) + 1;
  return 0;
}

bool IsWeekdayName(std::string_view word) {
  static constexpr std::array<std::string_view, 7> kDays{"monday", "tuesday",  "wednesday", "thursday",
                                                         "friday", "saturday", "sunday"};
  constexpr size_t kShortest = 3, kLongest = 9;
  if (word.size() < kShortest || word.size() > kLongest) return false;
  static constexpr std::array<std::string_view, 4> kShortNames{"tues", "weds", "thur", "thurs"};
  if (std::any_of(kShortNames.begin(), kShortNames.end(),
                  [&](std::string_view name) { return IsNameInAnyCase(word, name); }))
    return true;
  return std::any_of(kDays.begin(), kDays.end(), [&](std::string_view day) {
    return IsNameInAnyCase(word, day) || (word.size() == 3 && IsNameInAnyCase(word, day.substr(0, 3)));
  });
}

// What stands between the words of a date with the month's name.
bool IsDateBreak(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '-' || c == '/' || c == '.';
}

// A date with the month's name: 07-Dec-2026, 2-Dec-26, Wed, Dec 23 2026, December 23, 2026,
// 23 December 2026, 2026-Dec-07; a weekday before it and a time after it are passed over.
std::optional<DateParts> MonthNameDate(std::string_view field) {
  int month = 0;
  bool weekday = false;
  std::array<std::string_view, 2> numbers{};
  size_t count = 0;
  size_t i = 0;
  while (i < field.size()) {
    while (i < field.size() && IsDateBreak(field[i])) ++i;
    if (i == field.size()) break;
    const size_t start = i;
    while (i < field.size() && !IsDateBreak(field[i])) ++i;
    std::string_view word = field.substr(start, i - start);
    if (IsLetter(word.front())) {
      if (month == 0 && count == 0 && !weekday && IsWeekdayName(word)) {
        weekday = true;
      } else if (month == 0 && (month = MonthOfName(word)) != 0) {
      } else {
        return std::nullopt;
      }
      continue;
    }
    // A time after the date ends it.
    if (word.find(':') != std::string_view::npos && month != 0 && count == 2) break;
    // 23rd, 1st
    if (word.size() > 2 && IsDigits(word.substr(0, word.size() - 2))) {
      const std::string_view suffix = word.substr(word.size() - 2);
      if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") word.remove_suffix(2);
    }
    if (!IsDigits(word) || word.size() > 4 || count == 2) return std::nullopt;
    numbers[count++] = word;
  }
  if (month == 0 || count != 2) return std::nullopt;
  std::string_view day = numbers[0], year = numbers[1];
  if (numbers[0].size() == 4) std::swap(day, year);
  if (day.size() > 2 || (year.size() != 4 && year.size() != 2)) return std::nullopt;
  DateParts parts;
  parts.form = DateForm::MonthName;
  parts.value = {FullYear(DigitsValue(year), year.size()), month, DigitsValue(day)};
  return parts;
}

bool ValidDate(const Date& d) {
  static constexpr std::array<int, 13> kDays{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[static_cast<size_t>(d.month)]) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.month != 2 || d.day <= 28 || leap;
}

}  // namespace

std::optional<DateParts> ParseDate(std::string_view field) {
  field = Trim(field);
  // The shortest date is 1/1/26: most cells of a line are shorter, and no date.
  constexpr size_t kShortestDate = 6;
  if (field.size() < kShortestDate) return std::nullopt;
  const std::string_view word = NumericDateWord(field);
  if (auto parts = SplitNumericDate(word)) return parts;
  if (auto parts = CompactDate(word)) return parts;
  return MonthNameDate(field);
}

// A date with the month's name that the separator cut in pieces (December 23, 2026 in a comma
// separated line, Wed Dec 23 2026 in a blank separated one) is put back together: cells that
// are no date alone, beginning with a weekday or a month's name, or a day before one, are
// joined with the fewest that follow to make a date. The cells are views into one line, so
// the joined cell is the text from the first to the last.
void JoinSplitDates(std::vector<std::string_view>& fields) {
  auto firstWord = [](std::string_view cell) {
    size_t end = 0;
    while (end < cell.size() && !IsDateBreak(cell[end])) ++end;
    return cell.substr(0, end);
  };
  auto startsName = [&](std::string_view cell) {
    if (cell.empty() || !IsLetter(cell.front())) return false;
    const std::string_view word = firstWord(cell);
    return MonthOfName(word) != 0 || IsWeekdayName(word);
  };
  // Every join begins at or just before a cell that begins with a weekday or a month's name;
  // most lines have none (no cell even begins with a letter): nothing to join.
  if (std::none_of(fields.begin(), fields.end(), startsName)) return;
  for (size_t i = 0; i + 1 < fields.size(); ++i) {
    const bool dayFirst = fields[i].size() <= 2 && IsDigits(fields[i]) && startsName(fields[i + 1]);
    if ((!startsName(fields[i]) && !dayFirst) || ParseDate(fields[i])) continue;
    for (size_t j = i + 1; j < fields.size() && j < i + kMostDatePieces; ++j) {
      if (ParseDate(fields[j])) break;
      const char* start = fields[i].data();
      const std::string_view joined(start, static_cast<size_t>(fields[j].data() + fields[j].size() - start));
      if (!MonthNameDate(joined)) continue;
      fields[i] = joined;
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   fields.begin() + static_cast<std::ptrdiff_t>(j) + 1);
      break;
    }
  }
}

// The first kSearchedColumns fields of a line: its cells, with a date the separator cut put
// back together.
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields,
                 size_t needed) {
  // A date cut in pieces is at most kMostDatePieces cells: with that many cells beyond the
  // ones needed, the needed ones come out as the whole line gives them, unless pieces were
  // joined (then the cells after them moved) while the line holds more.
  const bool more = SplitCells(line, separator, fields, needed + kMostDatePieces);
  const size_t cells = fields.size();
  JoinSplitDates(fields);
  if (more && fields.size() < cells) {
    SplitCells(line, separator, fields);
    JoinSplitDates(fields);
  }
}

// The date the parts stand for in the given order (the order only matters for a date that
// ends with its year).
std::optional<Date> DateIn(const DateParts& p, DateOrder order) {
  Date d;
  if (p.form != DateForm::YearLast) {
    d = {p.value[0], p.value[1], p.value[2]};
  } else {
    d.year = FullYear(p.value[2], p.length[2]);
    d.month = order == DateOrder::DayMonthYear ? p.value[1] : p.value[0];
    d.day = order == DateOrder::DayMonthYear ? p.value[0] : p.value[1];
  }
  if (!ValidDate(d)) return std::nullopt;
  return d;
}

bool ReadableDate(std::string_view field) {
  const auto parts = ParseDate(field);
  return parts && (DateIn(*parts, DateOrder::MonthDayYear) || DateIn(*parts, DateOrder::DayMonthYear));
}

std::optional<Date> DateStyle::Read(std::string_view field) const {
  const auto parts = ParseDate(field);
  if (!parts || parts->form != form || parts->separator != separator) return std::nullopt;
  return DateIn(*parts, order);
}

std::string DateStyle::Name() const {
  const std::string s(1, separator);
  switch (form) {
    case DateForm::YearFirst: return "dates as year" + s + "month" + s + "day";
    case DateForm::MonthName: return "dates with the month's name";
    case DateForm::Compact: return "dates as yearmonthday";
    case DateForm::YearLast: break;
  }
  return order == DateOrder::DayMonthYear ? "dates as day" + s + "month" + s + "year"
                                          : "dates as month" + s + "day" + s + "year";
}

std::string WrittenDate(const Date& d) {
  const int yy = d.year % 100;
  return std::to_string(d.month) + '/' + std::to_string(d.day) + '/' + static_cast<char>('0' + yy / 10) +
         static_cast<char>('0' + yy % 10);
}

}  // namespace qv::imports
