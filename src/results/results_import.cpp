#include "results/results_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "core/text_lines.h"
#include "core/text_value.h"
#include "results/drawing_store.h"
#include "results/results_format.h"

namespace qv {

namespace {

constexpr char kCtrlZ = 26;
constexpr char kBlanks = ' ';  // the separator of sources whose columns are separated by blanks
constexpr std::array<char, 4> kSeparators{'\t', ';', ',', kBlanks};
// Columns beyond this are not searched for dates or numbers.
constexpr size_t kSearchedColumns = 64;
// The longest number --split-digits reads as digits.
constexpr size_t kMaxDigits = 10;

bool IsBlankLine(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t i = 0;
  if (separator == kBlanks) {
    while (i < line.size() && fields.size() < kSearchedColumns) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i == line.size()) break;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      fields.push_back(CellText(line.substr(start, i - start)));
    }
    return;
  }
  while (fields.size() < kSearchedColumns) {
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
    if (i >= line.size()) break;
    ++i;  // the separator
  }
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

// ---- Dates

// 2026-12-19; 12/19/2026 or 19.12.2026; 07-Dec-2026 or Wed, Dec 23 2026; 20261219.
enum class DateForm { YearFirst, YearLast, MonthName, Compact };

struct Date {
  int year = 0;  // in full
  int month = 0;
  int day = 0;
  int Key() const { return year * 10000 + month * 100 + day; }
};

// A date's three values and, for the forms of digits alone, the one character that separates
// them. For a date that ends with its year, the values are as written (the order of day and
// month decided later); for the other forms they are year, month and day.
struct DateParts {
  std::array<int, 3> value{};
  std::array<size_t, 3> length{};
  char separator = 0;
  DateForm form = DateForm::YearFirst;
};

// A two-digit year is taken as 1950..2049, which only matters for putting drawings in order.
int FullYear(int year, size_t digits) {
  if (digits == 4) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

// The date of digits alone at the front of a field: a time after it is no part of it.
std::string_view NumericDateWord(std::string_view field) {
  field = field.substr(0, field.find(' '));
  // 2026-12-19T00:00:00
  const size_t t = field.find('T');
  if (t != std::string_view::npos && t > 0 && IsDigit(field[t - 1])) field = field.substr(0, t);
  return field;
}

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

// 1..12 for an English month name, whole or in three letters, in any case; 0 for another word.
int MonthOfName(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths{"january",   "february", "march",    "april",
                                                            "may",       "june",     "july",     "august",
                                                            "september", "october",  "november", "december"};
  std::string lower;
  for (char c : word) lower += Lower(c);
  if (lower == "sept") return 9;
  for (size_t m = 0; m < kMonths.size(); ++m)
    if (lower == kMonths[m] || (lower.size() == 3 && kMonths[m].starts_with(lower)))
      return static_cast<int>(m) + 1;
  return 0;
}

bool IsWeekdayName(std::string_view word) {
  static constexpr std::array<std::string_view, 7> kDays{"monday", "tuesday",  "wednesday", "thursday",
                                                         "friday", "saturday", "sunday"};
  std::string lower;
  for (char c : word) lower += Lower(c);
  if (lower == "tues" || lower == "weds" || lower == "thur" || lower == "thurs") return true;
  return std::any_of(kDays.begin(), kDays.end(), [&](std::string_view day) {
    return lower == day || (lower.size() == 3 && day.starts_with(lower));
  });
}

// A date with the month's name: 07-Dec-2026, 2-Dec-26, Wed, Dec 23 2026, December 23, 2026,
// 23 December 2026, 2026-Dec-07; a weekday before it and a time after it are passed over.
std::optional<DateParts> MonthNameDate(std::string_view field) {
  int month = 0;
  bool weekday = false;
  std::array<std::string_view, 2> numbers{};
  size_t count = 0;
  size_t i = 0;
  auto isBreak = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '-' || c == '/' || c == '.'; };
  while (i < field.size()) {
    while (i < field.size() && isBreak(field[i])) ++i;
    if (i == field.size()) break;
    const size_t start = i;
    while (i < field.size() && !isBreak(field[i])) ++i;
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

std::optional<DateParts> ParseDate(std::string_view field) {
  field = Trim(field);
  if (field.empty()) return std::nullopt;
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
  constexpr size_t kMostPieces = 4;  // Wed, Dec 23 2026
  auto firstWord = [](std::string_view cell) { return cell.substr(0, cell.find_first_of(" \t,.-/")); };
  auto startsName = [&](std::string_view cell) {
    const std::string_view word = firstWord(cell);
    return !word.empty() && IsLetter(word.front()) && (MonthOfName(word) != 0 || IsWeekdayName(word));
  };
  // Most lines have no cell that begins with a letter: nothing to join.
  if (std::none_of(fields.begin(), fields.end(),
                   [](std::string_view cell) { return !cell.empty() && IsLetter(cell.front()); }))
    return;
  for (size_t i = 0; i + 1 < fields.size(); ++i) {
    const bool dayFirst = fields[i].size() <= 2 && IsDigits(fields[i]) && startsName(fields[i + 1]);
    if ((!startsName(fields[i]) && !dayFirst) || ParseDate(fields[i])) continue;
    for (size_t j = i + 1; j < fields.size() && j < i + kMostPieces; ++j) {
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
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
  SplitCells(line, separator, fields);
  JoinSplitDates(fields);
}

bool ValidDate(const Date& d) {
  static constexpr std::array<int, 13> kDays{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[static_cast<size_t>(d.month)]) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.month != 2 || d.day <= 28 || leap;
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

// The form of a source's dates: how they are written and which order day and month take.
struct DateStyle {
  DateForm form = DateForm::YearFirst;
  char separator = '-';
  DateOrder order = DateOrder::MonthDayYear;

  std::optional<Date> Read(std::string_view field) const {
    const auto parts = ParseDate(field);
    if (!parts || parts->form != form || parts->separator != separator) return std::nullopt;
    return DateIn(*parts, order);
  }
  std::string Name() const {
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
};

std::string WrittenDate(const Date& d) {
  const int yy = d.year % 100;
  return std::to_string(d.month) + '/' + std::to_string(d.day) + '/' + static_cast<char>('0' + yy / 10) +
         static_cast<char>('0' + yy % 10);
}

// ---- Numbers

// What joins the numbers of a drawing in one field: "03 12 19", "3-12-19", "18|30|40",
// "3/12/19", and inside quotes "3,12,19" or "3;12;19".
bool IsJoiner(char c) {
  return c == ' ' || c == '\t' || c == '-' || c == ',' || c == '|' || c == '/' || c == ';';
}

// The numbers of a field. A '-' that does not stand between two numbers is a minus sign and
// stays with its number, so that a negative number is seen. With splitDigits, each digit of a
// number is a number of its own.
void AddTokens(std::string_view field, std::vector<std::string_view>& tokens, bool splitDigits = false) {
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
  return "'" + EscapedText(text.substr(0, kShown)) + (text.size() > kShown ? "...'" : "'");
}

std::string NumbersText(size_t count) {
  return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

std::string ColumnsText(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

// ---- What a header names

// What a column holds by its header's name, when that is no number of the drawing.
enum class HeaderKind { Number, Bonus, SecondPool, Multiplier, BallSet, Money, DrawNumber, ExtraGame };

struct HeaderWord {
  std::string_view word;
  bool whole;  // the whole word, or any part of the header's letters
  HeaderKind kind;
};

// Looked for in order: "Power Play" is a multiplier before it is a power ball.
constexpr HeaderWord kHeaderWords[] = {
    {"multiplier", false, HeaderKind::Multiplier},
    {"megaplier", false, HeaderKind::Multiplier},
    {"powerplay", false, HeaderKind::Multiplier},
    {"ballset", false, HeaderKind::BallSet},
    {"machine", false, HeaderKind::BallSet},
    {"set", true, HeaderKind::BallSet},
    {"drawnumber", false, HeaderKind::DrawNumber},
    {"drawno", false, HeaderKind::DrawNumber},
    {"drawnr", false, HeaderKind::DrawNumber},
    {"drawnum", false, HeaderKind::DrawNumber},
    {"drawid", false, HeaderKind::DrawNumber},
    {"id", true, HeaderKind::DrawNumber},
    {"cashball", false, HeaderKind::SecondPool},
    {"jackpot", false, HeaderKind::Money},
    {"prize", false, HeaderKind::Money},
    {"winner", false, HeaderKind::Money},
    {"sales", false, HeaderKind::Money},
    {"rollover", false, HeaderKind::Money},
    {"payout", false, HeaderKind::Money},
    {"amount", false, HeaderKind::Money},
    {"cash", false, HeaderKind::Money},
    {"estimated", false, HeaderKind::Money},
    {"bonus", false, HeaderKind::Bonus},
    {"supp", false, HeaderKind::Bonus},
    {"additional", false, HeaderKind::Bonus},
    {"power", false, HeaderKind::SecondPool},
    {"mega", false, HeaderKind::SecondPool},
    {"star", false, HeaderKind::SecondPool},
    {"lucky", false, HeaderKind::SecondPool},
    {"euronumber", false, HeaderKind::SecondPool},
    {"thunder", false, HeaderKind::SecondPool},
    {"fire", false, HeaderKind::SecondPool},
    {"wild", false, HeaderKind::SecondPool},
    {"red", true, HeaderKind::SecondPool},
    {"yellow", true, HeaderKind::SecondPool},
    {"pb", true, HeaderKind::SecondPool},
    {"mb", true, HeaderKind::SecondPool},
    {"extra", false, HeaderKind::ExtraGame},
    {"joker", false, HeaderKind::ExtraGame},
    {"kicker", false, HeaderKind::ExtraGame},
    {"raffle", false, HeaderKind::ExtraGame},
    {"plus", true, HeaderKind::ExtraGame},
    {"spiel", false, HeaderKind::ExtraGame},
    {"super", true, HeaderKind::SecondPool},
    {"zusatz", false, HeaderKind::Bonus},
    {"superzahl", false, HeaderKind::SecondPool},
};

HeaderKind KindOfHeader(std::string_view name) {
  std::string letters;
  std::vector<std::string> words(1);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!IsLetter(c)) {
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    // DrawNumber, megaBall: a capital after a small letter starts a word.
    if (std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
        std::islower(static_cast<unsigned char>(name[i - 1])))
      words.emplace_back();
    letters += Lower(c);
    words.back() += Lower(c);
  }
  for (const HeaderWord& w : kHeaderWords) {
    const bool found = w.whole ? std::find(words.begin(), words.end(), w.word) != words.end()
                               : letters.find(w.word) != std::string::npos;
    if (found) return w.kind;
  }
  return HeaderKind::Number;
}

std::string_view KindName(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::Bonus: return "a bonus number";
    case HeaderKind::SecondPool: return "a second pool";
    case HeaderKind::Multiplier: return "a multiplier";
    case HeaderKind::BallSet: return "the ball set or the machine";
    case HeaderKind::Money: return "money or winners";
    case HeaderKind::DrawNumber: return "the draw number";
    case HeaderKind::ExtraGame: return "an extra game";
    case HeaderKind::Number: break;
  }
  return "a number";
}

bool IsPoolKind(HeaderKind kind) {
  return kind == HeaderKind::Bonus || kind == HeaderKind::SecondPool;
}

// ---- The import

struct Row {
  int line = 0;
  Date date;
  std::vector<int> numbers;
  std::vector<int> bonus;  // the second pool's numbers, when asked for and readable
};

// How the dates of one form read: only month first, only day first, and the first that reads
// both ways.
struct FormEvidence {
  size_t count = 0;
  size_t monthFirstOnly = 0;
  size_t dayFirstOnly = 0;
  std::string example;
  int exampleLine = 0;
};

// The drawings of rows (numbers or bonus numbers chosen by pick) as one results file. A digit
// game's 0 is written as 10 (the results file's 0 stands for no number drawn), or as zeroAs.
template <class Pick>
ImportedFile FileOf(const std::vector<const Row*>& rows, int zeroAs, Pick pick) {
  ImportedFile file;
  bool allDigits = true, anyZero = false;
  for (const Row* row : rows)
    for (int n : pick(*row)) {
      allDigits = allDigits && n <= 9;
      anyZero = anyZero || n == 0;
    }
  file.digitGame = allDigits && anyZero;
  file.zeroAs = zeroAs >= 0 ? zeroAs : (file.digitGame ? 10 : 0);

  DrawingStore store;
  store.drawingCount = static_cast<int16_t>(rows.size());
  store.picksPerDrawing = static_cast<uint8_t>(pick(*rows.front()).size());
  for (size_t i = 0; i < rows.size(); ++i) {
    store.dates[i + 1] = WrittenDate(rows[i]->date);
    const std::vector<int>& numbers = pick(*rows[i]);
    for (size_t k = 0; k < numbers.size(); ++k) {
      int n = numbers[k];
      if (n == 0 && file.zeroAs != 0) {
        n = file.zeroAs;
        ++file.zeroCount;
      }
      file.largest = std::max(file.largest, n);
      store.numbers[k + 1][i + 1] = static_cast<uint8_t>(n);
    }
  }
  file.text = ResultsFileText(store);
  file.drawingCount = store.drawingCount;
  file.picks = store.picksPerDrawing;
  file.firstDate = store.dates[1];
  file.lastDate = store.dates[rows.size()];
  return file;
}

// The import reads the source in passes, one for each thing it finds out, and keeps no more
// than the drawings it reads: a long source costs time, and memory for its drawings only.
class Importer {
 public:
  Importer(std::string_view source, const ImportOptions& options) : source_(source), options_(options) {}

  ImportResult Run() {
    if (PrepareText() && CountLines()) {
      ChooseSeparator();
      if (FindDateColumn() && ChooseDateStyle() && FindHeader() && FindNumberColumns() &&
          FindBonusColumns() && CountNumbers() && ReadRows())
        Finish();
    }
    result_.refusedCount = refusedCount_;
    result_.refusals = std::move(listed_);
    return std::move(result_);
  }

 private:
  bool Fail(std::string message) {
    result_.error = std::move(message);
    return false;
  }

  // The refusals come in the order of the source's lines; the first are listed.
  void Refuse(int line, std::string reason) {
    ++refusedCount_;
    if (listed_.size() < kImportListedRefusals) listed_.push_back({line, std::move(reason)});
  }

  // Calls visit(line number, text, too long) for every line that is not blank, in order.
  template <class Visit>
  void ForEachLine(Visit visit) const {
    size_t pos = 0;
    int number = 0;
    while (pos < text_.size()) {
      const std::string_view line = TakeLine(text_, pos);
      ++number;
      if (!IsBlankLine(line)) visit(number, line, line.size() > kImportMaxLineLength);
    }
  }
  // The same for the lines that can be drawings (not longer than the limit).
  template <class Visit>
  void ForEachUsableLine(Visit visit) const {
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (!tooLong) visit(number, line);
    });
  }

  bool PrepareText() {
    std::string_view text = source_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
      return Fail("is UTF-16 text; save it as plain text or UTF-8 and import that");
    // A Ctrl-Z may end a text file; anything but Ctrl-Z after it makes it no text.
    const size_t eof = text.find(kCtrlZ);
    if (eof != std::string_view::npos) {
      if (text.find_first_not_of(kCtrlZ, eof) != std::string_view::npos)
        return Fail("is not a text file (it holds control characters)");
      text = text.substr(0, eof);
    }
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
        return Fail("is not a text file (it holds control characters)");
    }
    text_ = text;
    return true;
  }

  bool CountLines() {
    size_t lines = 0;
    ForEachLine([&](int number, std::string_view, bool tooLong) {
      ++lines;
      if (tooLong) return;
      ++usableLines_;
      if (firstLine_ == 0) firstLine_ = number;
    });
    if (lines == 0) return Fail("is empty");
    if (usableLines_ == 0) return Fail("holds no line that can be a drawing");
    return true;
  }

  // The separator found on the most lines (tab before semicolon before comma when as many);
  // blanks when none of them is on at least half of the lines.
  void ChooseSeparator() {
    std::array<size_t, kSeparators.size()> found{};
    ForEachUsableLine([&](int, std::string_view line) {
      for (size_t s = 0; s < kSeparators.size(); ++s)
        if (kSeparators[s] != kBlanks && HasSeparator(line, kSeparators[s])) ++found[s];
    });
    const size_t best = static_cast<size_t>(std::max_element(found.begin(), found.end()) - found.begin());
    separator_ = found[best] * 2 >= usableLines_ && found[best] > 0 ? kSeparators[best] : kBlanks;
  }

  // The fields of a line split by the source's separator, in the reused buffer.
  const std::vector<std::string_view>& Fields(std::string_view line) {
    SplitFields(line, separator_, fields_);
    return fields_;
  }

  // The column that holds a date on the most lines.
  bool FindDateColumn() {
    std::array<size_t, kSearchedColumns> dated{};
    ForEachUsableLine([&](int, std::string_view line) {
      const auto& fields = Fields(line);
      for (size_t c = 0; c < fields.size(); ++c)
        if (ReadableDate(fields[c])) ++dated[c];
    });
    const auto best = std::max_element(dated.begin(), dated.end());
    if (*best == 0) {
      if (usableLines_ == 1) return Fail("holds only a header row and no drawings");
      return Fail("holds no dates (such as 2026-12-19, 12/19/2026, 19.12.2026 or 19-Dec-2026)");
    }
    dateColumn_ = static_cast<size_t>(best - dated.begin());
    return true;
  }

  // The most common form of the dates in the date column, and the order of day and month in
  // it: given, or the one that more of its dates read in alone.
  bool ChooseDateStyle() {
    std::map<std::pair<int, char>, FormEvidence> forms;
    ForEachUsableLine([&](int number, std::string_view line) {
      const auto& fields = Fields(line);
      if (dateColumn_ >= fields.size()) return;
      const auto parts = ParseDate(fields[dateColumn_]);
      if (!parts) return;
      const bool monthFirst = DateIn(*parts, DateOrder::MonthDayYear).has_value();
      const bool dayFirst = DateIn(*parts, DateOrder::DayMonthYear).has_value();
      if (!monthFirst && !dayFirst) return;
      FormEvidence& e = forms[{static_cast<int>(parts->form), parts->separator}];
      ++e.count;
      if (monthFirst && !dayFirst) ++e.monthFirstOnly;
      if (dayFirst && !monthFirst) ++e.dayFirstOnly;
      if (monthFirst && dayFirst && e.example.empty()) {
        e.example = NumericDateWord(Trim(fields[dateColumn_]));
        e.exampleLine = number;
      }
    });
    const auto form = std::max_element(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
      return a.second.count < b.second.count;
    });
    style_.form = static_cast<DateForm>(form->first.first);
    style_.separator = form->first.second;
    if (style_.form != DateForm::YearLast) return true;
    if (options_.dateOrder != DateOrder::Guess) {
      style_.order = options_.dateOrder;
      return true;
    }
    const FormEvidence& e = form->second;
    const std::string sep(1, style_.separator);
    if (e.monthFirstOnly == e.dayFirstOnly && e.example.empty())
      return Fail("has as many dates that read only as month" + sep + "day as dates that read only as day" +
                  sep + "month; say which with --date-format MDY or --date-format DMY");
    if (e.monthFirstOnly == e.dayFirstOnly)
      return Fail("has dates that read both as month" + sep + "day and as day" + sep + "month (such as " +
                  e.example + " on line " + std::to_string(e.exampleLine) +
                  "); say which with --date-format MDY or --date-format DMY");
    style_.order = e.monthFirstOnly > e.dayFirstOnly ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
    return true;
  }

  // The first line is a header when it names its columns instead of holding a date; what it
  // names each column is kept.
  bool FindHeader() {
    bool first = true;
    ForEachUsableLine([&](int, std::string_view line) {
      if (!first) return;
      first = false;
      const auto& fields = Fields(line);
      const bool dated = dateColumn_ < fields.size() && style_.Read(fields[dateColumn_]);
      header_ = !dated && std::any_of(line.begin(), line.end(), IsLetter);
      if (header_) headerNames_.assign(fields.begin(), fields.end());
    });
    if (header_ && usableLines_ == 1) return Fail("holds only a header row and no drawings");
    return true;
  }

  bool IsHeader(int number) const { return header_ && number == firstLine_; }

  std::string ColumnName(size_t c) const {
    std::string name = "column " + std::to_string(c + 1);
    if (c < headerNames_.size() && !headerNames_[c].empty()) {
      std::string shown = Quoted(headerNames_[c]);
      name += " (" + shown.substr(1, shown.size() - 2) + ")";
    }
    return name;
  }

  HeaderKind KindOf(size_t c) const {
    return c < headerNames_.size() ? KindOfHeader(headerNames_[c]) : HeaderKind::Number;
  }

  // How the columns after the date read on the dated lines.
  void CountColumns() {
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      const auto& fields = Fields(line);
      if (dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
      ++dated_;
      for (size_t c = dateColumn_ + 1; c < fields.size(); ++c) {
        const size_t n = NumbersIn(fields[c], options_.splitDigits);
        if (n > 0) ++numeric_[c];
        if (n > 1) ++joined_[c];
        if (DigitsNumber(fields[c])) ++digits_[c];
      }
    });
  }
  bool Mostly(const std::array<size_t, kSearchedColumns>& counts, size_t c) const {
    return c < kSearchedColumns && counts[c] > 0 && counts[c] * 2 >= dated_;
  }

  // The number columns: given; with a count of numbers given, the first run of columns after
  // the date that hold nothing but numbers 0..99 on at least half of the dated lines; else the
  // same leaving out the columns whose header names no number of the drawing, and when one
  // column holds several numbers on those lines, that column alone.
  bool FindNumberColumns() {
    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    CountColumns();
    if (options_.firstColumn > 0) {
      if (options_.firstColumn <= dateColumn && dateColumn <= options_.lastColumn)
        return Fail("has its dates in column " + std::to_string(dateColumn) + ", which --columns " +
                    std::to_string(options_.firstColumn) + "-" + std::to_string(options_.lastColumn) +
                    " names as a number column");
      firstColumn_ = static_cast<size_t>(options_.firstColumn - 1);
      lastColumn_ = static_cast<size_t>(options_.lastColumn - 1);
      return true;
    }
    const bool byHeader = options_.numbers == 0;
    auto numbers = [&](size_t c) {
      return Mostly(numeric_, c) && (!byHeader || KindOf(c) == HeaderKind::Number);
    };
    size_t first = dateColumn_ + 1;
    if (byHeader) {
      size_t joined = first;
      while (joined < kSearchedColumns && !(numbers(joined) && Mostly(joined_, joined))) ++joined;
      if (joined < kSearchedColumns) first = joined;
    }
    // Columns such as the weekday or the time of the drawing may stand between the date and
    // the numbers.
    while (first < kSearchedColumns && !numbers(first)) ++first;
    size_t end = first;
    if (first < kSearchedColumns) {
      ++end;
      if (!(byHeader && Mostly(joined_, first)))
        while (end < kSearchedColumns && numbers(end)) ++end;
    }
    // Left with one number a drawing, or none, while a column the header names otherwise holds
    // several numbers on every line ("Powerball Winning Numbers"): that column is the drawing.
    if (byHeader && (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
      for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
        if (Mostly(numeric_, c) && Mostly(joined_, c)) {
          first = c;
          end = c + 1;
          headerOverruled_ = true;
          break;
        }
    }
    // A digit game published as one number a drawing (471) reads as digits only when asked.
    if (!options_.splitDigits &&
        (first == kSearchedColumns || (end == first + 1 && !Mostly(joined_, first)))) {
      for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c)
        if (Mostly(digits_, c) && KindOf(c) == HeaderKind::Number)
          return Fail("has its numbers as one number of several digits in " + ColumnName(c) +
                      "; for a digit game, read each digit as a number with --split-digits");
    }
    if (first == kSearchedColumns)
      return Fail("has no numbers after its dates in column " + std::to_string(dateColumn) +
                  "; name the number columns with --columns A-B");
    firstColumn_ = first;
    lastColumn_ = end - 1;
    if (byHeader) ListLeftOutColumns();
    return true;
  }

  // The columns after the date that hold numbers or that the header names as no number of
  // the drawing, and are not taken, each with why.
  void ListLeftOutColumns() {
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if (c >= firstColumn_ && c <= lastColumn_) continue;
      const HeaderKind kind = KindOf(c);
      std::string why;
      if (kind != HeaderKind::Number) {
        why = "its header names " + std::string(KindName(kind));
        if (IsPoolKind(kind) && !options_.bonus)
          why += " (--bonus NAME2 writes it as a results file of its own)";
      } else if (Mostly(numeric_, c)) {
        why = firstColumn_ == lastColumn_ && Mostly(joined_, firstColumn_)
                  ? "the numbers of the drawing are together in column " + std::to_string(firstColumn_ + 1)
                  : "it is not next to the number " +
                        ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
      } else {
        continue;
      }
      result_.leftOutColumns.push_back(ColumnName(c) + ": " + why);
    }
  }

  // The second pool: the columns whose header names a bonus or a second pool, else the number
  // columns after a column of joined numbers.
  bool FindBonusColumns() {
    if (!options_.bonus) return true;
    // Columns named so that hold no number on any line are taken only when there is no other,
    // so that the message names them.
    std::vector<size_t> named;
    for (size_t c = dateColumn_ + 1; c < kSearchedColumns; ++c) {
      if ((c >= firstColumn_ && c <= lastColumn_) || !IsPoolKind(KindOf(c))) continue;
      named.push_back(c);
      if (numeric_[c] > 0) bonusColumns_.push_back(c);
    }
    if (bonusColumns_.empty()) bonusColumns_ = named;
    if (bonusColumns_.empty() && firstColumn_ == lastColumn_ && Mostly(joined_, firstColumn_))
      for (size_t c = firstColumn_ + 1;
           c < kSearchedColumns && Mostly(numeric_, c) && KindOf(c) == HeaderKind::Number; ++c)
        bonusColumns_.push_back(c);
    if (bonusColumns_.empty())
      return Fail("has no second pool (no column of a bonus ball, a red ball or lucky stars) for --bonus");
    for (size_t c : bonusColumns_) {
      if (!result_.bonusDescription.empty()) result_.bonusDescription += ", ";
      result_.bonusDescription += ColumnName(c);
    }
    return true;
  }

  // Why a line cannot be a drawing, or its drawing.
  std::optional<Row> ReadRow(int number, std::string_view line, std::string& reason) {
    const auto& fields = Fields(line);
    Row row;
    row.line = number;
    if (dateColumn_ >= fields.size() || Trim(fields[dateColumn_]).empty()) {
      reason = "no date";
      return std::nullopt;
    }
    const auto date = style_.Read(fields[dateColumn_]);
    if (!date) {
      reason = "unreadable date " + Quoted(Trim(fields[dateColumn_]));
      return std::nullopt;
    }
    row.date = *date;
    std::vector<std::string_view> tokens;
    for (size_t c = firstColumn_; c <= lastColumn_ && c < fields.size(); ++c)
      AddTokens(fields[c], tokens, options_.splitDigits);
    const size_t wanted = static_cast<size_t>(options_.numbers);
    if (wanted > 0) {
      if (tokens.size() < wanted) {
        reason = NumbersText(tokens.size()) + ", " + std::to_string(wanted) + " wanted";
        return std::nullopt;
      }
      tokens.resize(wanted);
    }
    if (tokens.empty()) {
      reason = "no numbers";
      return std::nullopt;
    }
    if (!ReadNumbers(tokens, row.numbers, reason)) return std::nullopt;
    if (!bonusColumns_.empty()) {
      std::vector<std::string_view> bonus;
      for (size_t c : bonusColumns_)
        if (c < fields.size()) AddTokens(fields[c], bonus);
      std::string ignored;
      if (!ReadNumbers(bonus, row.bonus, ignored)) row.bonus.clear();
    }
    return row;
  }

  static bool ReadNumbers(const std::vector<std::string_view>& tokens, std::vector<int>& numbers,
                          std::string& reason) {
    for (std::string_view token : tokens) {
      const auto value = SmallNumber(token);
      if (!value) {
        reason = NegativeNumber(token) ? "negative number " + Quoted(token)
                 : IsDigits(token)     ? "number " + Quoted(token) + " outside 0..99"
                                       : Quoted(token) + " is not a number";
        return false;
      }
      numbers.push_back(*value);
    }
    return true;
  }

  // The count of numbers a drawing has: the one asked for, or the most common one (the first
  // of the most common when several are as common); the same for the second pool.
  bool CountNumbers() {
    expected_ = static_cast<size_t>(options_.numbers);
    std::map<size_t, size_t> counts, bonusCounts;
    std::vector<size_t> order, bonusOrder;
    std::string reason;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      if (const auto row = ReadRow(number, line, reason)) {
        if (counts[row->numbers.size()]++ == 0) order.push_back(row->numbers.size());
        if (!row->bonus.empty() && bonusCounts[row->bonus.size()]++ == 0)
          bonusOrder.push_back(row->bonus.size());
      }
    });
    auto mostCommon = [](std::map<size_t, size_t>& counts, const std::vector<size_t>& order,
                         size_t& expected) {
      for (size_t count : order)
        if (expected == 0 || counts[count] > counts[expected]) expected = count;
    };
    if (expected_ == 0) mostCommon(counts, order, expected_);
    mostCommon(bonusCounts, bonusOrder, bonusExpected_);
    return true;
  }

  // Whether a refused line reads as a drawing of the expected count with another separator.
  std::optional<char> OtherSeparator(std::string_view line) const {
    std::vector<std::string_view> fields;
    for (char s : kSeparators) {
      if (s == separator_) continue;
      SplitFields(line, s, fields);
      if (fields.size() < 2) continue;
      size_t c = 0;
      while (c < fields.size() && !ReadableDate(fields[c])) ++c;
      std::vector<std::string_view> tokens;
      for (++c; c < fields.size() && NumbersIn(fields[c], options_.splitDigits) > 0; ++c)
        AddTokens(fields[c], tokens, options_.splitDigits);
      if (!tokens.empty() && tokens.size() >= std::max<size_t>(expected_, 1)) return s;
    }
    return std::nullopt;
  }

  bool ReadRows() {
    std::optional<std::pair<int, char>> mixed;
    std::string reason;
    // The drawings read so far, each with the line it was first read on.
    std::map<std::pair<int, std::vector<int>>, int> seen;
    ForEachLine([&](int number, std::string_view line, bool tooLong) {
      if (mixed || IsHeader(number)) return;
      if (tooLong) {
        Refuse(number, "longer than " + std::to_string(kImportMaxLineLength) + " characters");
        return;
      }
      auto row = ReadRow(number, line, reason);
      if (!row) {
        if (const auto other = OtherSeparator(line)) {
          mixed = {number, *other};
          return;
        }
        Refuse(number, reason);
      } else if (row->numbers.size() != expected_) {
        Refuse(number,
               NumbersText(row->numbers.size()) + ", the other drawings have " + std::to_string(expected_));
      } else {
        const auto [at, fresh] = seen.try_emplace({row->date.Key(), row->numbers}, number);
        if (!fresh) {
          ++result_.repeatedCount;
          if (result_.repeats.size() < kImportListedRefusals)
            result_.repeats.push_back({number, "repeats line " + std::to_string(at->second)});
          return;
        }
        if (row->bonus.size() != bonusExpected_) row->bonus.clear();
        rows_.push_back(std::move(*row));
      }
    });
    // A source refused as a whole has no refused lines to list, unless none was left.
    if (mixed || expected_ > kMaxPositions) {
      listed_.clear();
      refusedCount_ = 0;
    }
    if (mixed)
      return Fail("mixes separators: line " + std::to_string(mixed->first) + " is " +
                  SeparatorName(mixed->second) + " separated, the other lines " + SeparatorName(separator_) +
                  " separated");
    if (expected_ > kMaxPositions)
      return Fail("has drawings of " + std::to_string(expected_) + " numbers, more than the " +
                  std::to_string(kMaxPositions) +
                  " a results file holds; choose them with --numbers N or --columns A-B");
    if (rows_.empty()) return Fail("holds no usable drawing");
    if (options_.strict && refusedCount_ > 0)
      return Fail("has " + std::to_string(refusedCount_) +
                  (refusedCount_ == 1 ? " refused line" : " refused lines") +
                  ", and --strict takes a source only whole");
    if (bonusColumns_.size() > 0 && (bonusExpected_ == 0 || bonusExpected_ > kMaxPositions))
      return Fail("has no readable second pool in " + result_.bonusDescription + " for --bonus");
    return true;
  }

  void Finish() {
    // Oldest first: a source that runs newest first is turned round, then drawings are put in
    // the order of their dates; drawings of one day keep the order the source gives them.
    const bool newestFirst = rows_.front().date.Key() > rows_.back().date.Key();
    if (newestFirst) std::reverse(rows_.begin(), rows_.end());
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.date.Key() < b.date.Key(); });

    result_.keep = std::clamp(options_.keep, 1, kMaxDrawings);
    if (rows_.size() > static_cast<size_t>(result_.keep)) {
      result_.leftOut = static_cast<int>(rows_.size()) - result_.keep;
      rows_.erase(rows_.begin(), rows_.begin() + result_.leftOut);
    }

    std::vector<const Row*> kept, withBonus;
    for (const Row& row : rows_) {
      kept.push_back(&row);
      if (!row.bonus.empty()) withBonus.push_back(&row);
    }
    result_.file =
        FileOf(kept, options_.zeroAs, [](const Row& r) -> const std::vector<int>& { return r.numbers; });
    if (!bonusColumns_.empty()) {
      result_.bonusMissing = static_cast<int>(kept.size() - withBonus.size());
      if (!withBonus.empty())
        result_.bonus = FileOf(withBonus, options_.zeroAs,
                               [](const Row& r) -> const std::vector<int>& { return r.bonus; });
    }

    for (size_t i = 0; i < rows_.size(); ++i) {
      if (i > 0 && rows_[i].date.Key() == rows_[i - 1].date.Key() &&
          (i == 1 || rows_[i - 2].date.Key() != rows_[i].date.Key()))
        ++result_.sharedDates;
      if (options_.today > 0 && rows_[i].date.Key() > options_.today) {
        ++result_.futureCount;
        result_.futureLast = WrittenDate(rows_[i].date);
      }
    }

    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    result_.description = SeparatorName(separator_) + " separated, " +
                          (header_ ? "a header row, " : "no header row, ") +
                          (newestFirst ? "newest first, " : "") + style_.Name() + " in column " +
                          std::to_string(dateColumn) + ", numbers from " +
                          ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
    if (options_.numbers > 0) result_.description += " (the first " + std::to_string(options_.numbers) + ")";
    if (options_.splitDigits) result_.description += ", each digit a number";
    if (headerOverruled_)
      result_.description += " (whatever its header names: it alone holds several numbers a line)";
  }

  std::string_view source_;
  const ImportOptions& options_;
  ImportResult result_;
  std::string_view text_;
  size_t usableLines_ = 0;
  int firstLine_ = 0;
  std::vector<std::string_view> fields_;
  char separator_ = kBlanks;
  size_t dateColumn_ = 0;
  DateStyle style_;
  bool header_ = false;
  std::vector<std::string> headerNames_;
  size_t dated_ = 0;
  std::array<size_t, kSearchedColumns> numeric_{}, joined_{}, digits_{};
  size_t firstColumn_ = 0, lastColumn_ = 0;
  bool headerOverruled_ = false;  // the numbers are in a column whose header names something else
  std::vector<size_t> bonusColumns_;
  size_t expected_ = 0, bonusExpected_ = 0;
  std::vector<Row> rows_;
  std::vector<ImportRefusal> listed_;
  int refusedCount_ = 0;
};

}  // namespace

ImportResult ImportDrawings(std::string_view source, const ImportOptions& options) {
  return Importer(source, options).Run();
}

std::string ImportSummary(const ImportedFile& f, std::string_view fileName) {
  return "Wrote " + std::string(fileName) + ": " + std::to_string(f.drawingCount) +
         (f.drawingCount == 1 ? " drawing of " : " drawings of ") + std::to_string(f.picks) +
         (f.picks == 1 ? " number" : " numbers") + ", largest number " + std::to_string(f.largest) +
         ", from " + f.firstDate + " to " + f.lastDate + ".";
}

DateOrder ParseDateOrder(std::string_view text) {
  std::string letters;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u != 'M' && u != 'D' && u != 'Y') {
      if (std::isalpha(static_cast<unsigned char>(c))) return DateOrder::Guess;
      continue;
    }
    if (letters.empty() || letters.back() != u) letters += u;
  }
  if (letters == "MDY") return DateOrder::MonthDayYear;
  if (letters == "DMY") return DateOrder::DayMonthYear;
  return DateOrder::Guess;
}

}  // namespace qv
