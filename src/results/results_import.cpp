#include "results/results_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "core/text_lines.h"
#include "results/drawing_store.h"
#include "results/results_format.h"

namespace qv {

namespace {

constexpr char kCtrlZ = 26;
constexpr char kBlanks = ' ';  // the separator of sources whose columns are separated by blanks
constexpr std::array<char, 4> kSeparators{'\t', ';', ',', kBlanks};
// Columns beyond this are not searched for dates or numbers.
constexpr size_t kSearchedColumns = 64;

bool IsBlankLine(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first kSearchedColumns fields of a line. With a separator character a field may be
// quoted ("a,b"); what follows the closing quote up to the separator is no part of it. With
// blanks, every run of blanks and tabs separates.
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t i = 0;
  if (separator == kBlanks) {
    while (i < line.size() && fields.size() < kSearchedColumns) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i == line.size()) break;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      fields.push_back(line.substr(start, i - start));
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
      while (i < line.size() && line[i] != separator) ++i;
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != separator) ++i;
      field = Trim(line.substr(start, i - start));
    }
    fields.push_back(field);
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

enum class DateForm { YearFirst, YearLast };

struct Date {
  int year = 0;  // in full
  int month = 0;
  int day = 0;
  int Key() const { return year * 10000 + month * 100 + day; }
};

// A date's three groups of digits and the one character that separates them.
struct DateParts {
  std::array<int, 3> value{};
  std::array<size_t, 3> length{};
  char separator = 0;
  DateForm form = DateForm::YearFirst;
};

// The first word of a date field: a time after the date is no part of it.
std::string_view DateWord(std::string_view field) {
  field = Trim(field);
  return field.substr(0, field.find(' '));
}

std::optional<DateParts> SplitDate(std::string_view word) {
  DateParts parts;
  size_t i = 0;
  for (int g = 0; g < 3; ++g) {
    const size_t start = i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
    const size_t length = i - start;
    if (length == 0 || length > 4) return std::nullopt;
    int v = 0;
    for (size_t j = start; j < i; ++j) v = v * 10 + (word[j] - '0');
    parts.value[static_cast<size_t>(g)] = v;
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

// A two-digit year is taken as 1950..2049, which only matters for putting drawings in order.
int FullYear(int year, size_t digits) {
  if (digits == 4) return year;
  return year < 50 ? 2000 + year : 1900 + year;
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
  if (p.form == DateForm::YearFirst) {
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
  const auto parts = SplitDate(DateWord(field));
  return parts && (DateIn(*parts, DateOrder::MonthDayYear) || DateIn(*parts, DateOrder::DayMonthYear));
}

// The form of a source's dates: how they are written and which order day and month take.
struct DateStyle {
  DateForm form = DateForm::YearFirst;
  char separator = '-';
  DateOrder order = DateOrder::MonthDayYear;

  std::optional<Date> Read(std::string_view field) const {
    const auto parts = SplitDate(DateWord(field));
    if (!parts || parts->form != form || parts->separator != separator) return std::nullopt;
    return DateIn(*parts, order);
  }
  std::string Name() const {
    const std::string s(1, separator);
    if (form == DateForm::YearFirst) return "year" + s + "month" + s + "day";
    return order == DateOrder::DayMonthYear ? "day" + s + "month" + s + "year"
                                            : "month" + s + "day" + s + "year";
  }
};

std::string WrittenDate(const Date& d) {
  const int yy = d.year % 100;
  return std::to_string(d.month) + '/' + std::to_string(d.day) + '/' + static_cast<char>('0' + yy / 10) +
         static_cast<char>('0' + yy % 10);
}

// ---- Numbers

// The numbers of a field: "7", "03 12 19 27 33 41", "3-12-19-27-33-41" or "3,12,19".
void AddTokens(std::string_view field, std::vector<std::string_view>& tokens) {
  size_t i = 0;
  while (i < field.size()) {
    while (i < field.size() && (field[i] == ' ' || field[i] == '-' || field[i] == ',' || field[i] == '\t'))
      ++i;
    if (i == field.size()) break;
    const size_t start = i;
    while (i < field.size() && field[i] != ' ' && field[i] != '-' && field[i] != ',' && field[i] != '\t') ++i;
    tokens.push_back(field.substr(start, i - start));
  }
}

// The value of a number token 0..99; nullopt for anything else.
std::optional<int> SmallNumber(std::string_view token) {
  if (!IsDigits(token)) return std::nullopt;
  while (token.size() > 1 && token.front() == '0') token.remove_prefix(1);
  if (token.size() > 2) return std::nullopt;
  int v = 0;
  for (char c : token) v = v * 10 + (c - '0');
  return v;
}

// A field that holds nothing but numbers 0..99.
bool NumbersField(std::string_view field) {
  std::vector<std::string_view> tokens;
  AddTokens(field, tokens);
  return !tokens.empty() && std::all_of(tokens.begin(), tokens.end(),
                                        [](std::string_view t) { return SmallNumber(t).has_value(); });
}

std::string SeparatorName(char separator) {
  switch (separator) {
    case '\t': return "tab";
    case ';': return "semicolon";
    case ',': return "comma";
    default: return "blank";
  }
}

std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown;
  for (char c : text.substr(0, kShown)) shown += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  return "'" + shown + (text.size() > kShown ? "...'" : "'");
}

std::string NumbersText(size_t count) {
  return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

std::string ColumnsText(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

// ---- The import

struct Row {
  int line = 0;
  Date date;
  std::vector<int> numbers;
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

// The import reads the source in passes, one for each thing it finds out, and keeps no more
// than the drawings it takes: a long source costs time, not memory.
class Importer {
 public:
  Importer(std::string_view source, const ImportOptions& options) : source_(source), options_(options) {}

  ImportResult Run() {
    if (PrepareText() && CountLines()) {
      ChooseSeparator();
      if (FindDateColumn() && ChooseDateStyle() && FindNumberColumns() && FindHeader() && CountNumbers() &&
          ReadRows())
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
      return Fail("holds no dates (such as 2026-12-19, 12/19/2026 or 19.12.2026)");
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
      const auto parts = SplitDate(DateWord(fields[dateColumn_]));
      if (!parts) return;
      const bool monthFirst = DateIn(*parts, DateOrder::MonthDayYear).has_value();
      const bool dayFirst = DateIn(*parts, DateOrder::DayMonthYear).has_value();
      if (!monthFirst && !dayFirst) return;
      FormEvidence& e = forms[{static_cast<int>(parts->form), parts->separator}];
      ++e.count;
      if (monthFirst && !dayFirst) ++e.monthFirstOnly;
      if (dayFirst && !monthFirst) ++e.dayFirstOnly;
      if (monthFirst && dayFirst && e.example.empty()) {
        e.example = DateWord(fields[dateColumn_]);
        e.exampleLine = number;
      }
    });
    const auto form = std::max_element(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
      return a.second.count < b.second.count;
    });
    style_.form = static_cast<DateForm>(form->first.first);
    style_.separator = form->first.second;
    if (style_.form == DateForm::YearFirst) return true;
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

  // The number columns: given, or the first run of columns after the date that hold nothing
  // but numbers 0..99 on at least half of the dated lines.
  bool FindNumberColumns() {
    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    if (options_.firstColumn > 0) {
      if (options_.firstColumn <= dateColumn && dateColumn <= options_.lastColumn)
        return Fail("has its dates in column " + std::to_string(dateColumn) + ", which --columns " +
                    std::to_string(options_.firstColumn) + "-" + std::to_string(options_.lastColumn) +
                    " names as a number column");
      firstColumn_ = static_cast<size_t>(options_.firstColumn - 1);
      lastColumn_ = static_cast<size_t>(options_.lastColumn - 1);
      return true;
    }
    size_t dated = 0;
    std::array<size_t, kSearchedColumns> numeric{};
    ForEachUsableLine([&](int, std::string_view line) {
      const auto& fields = Fields(line);
      if (dateColumn_ >= fields.size() || !style_.Read(fields[dateColumn_])) return;
      ++dated;
      for (size_t c = dateColumn_ + 1; c < fields.size(); ++c)
        if (NumbersField(fields[c])) ++numeric[c];
    });
    auto numbers = [&](size_t c) { return numeric[c] > 0 && numeric[c] * 2 >= dated; };
    // Columns such as the weekday or the time of the drawing may stand between the date and
    // the numbers.
    size_t first = dateColumn_ + 1;
    while (first < kSearchedColumns && !numbers(first)) ++first;
    if (first == kSearchedColumns)
      return Fail("has no numbers after its dates in column " + std::to_string(dateColumn) +
                  "; name the number columns with --columns A-B");
    size_t end = first;
    while (end < kSearchedColumns && numbers(end)) ++end;
    firstColumn_ = first;
    lastColumn_ = end - 1;
    return true;
  }

  // The first line is a header when it names its columns instead of holding a date.
  bool FindHeader() {
    bool first = true;
    ForEachUsableLine([&](int, std::string_view line) {
      if (!first) return;
      first = false;
      const auto& fields = Fields(line);
      const bool dated = dateColumn_ < fields.size() && style_.Read(fields[dateColumn_]);
      header_ = !dated && std::any_of(line.begin(), line.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
      });
    });
    if (header_ && usableLines_ == 1) return Fail("holds only a header row and no drawings");
    return true;
  }

  bool IsHeader(int number) const { return header_ && number == firstLine_; }

  // Why a line cannot be a drawing, or its drawing.
  std::optional<Row> ReadRow(int number, std::string_view line, std::string& reason) {
    const auto& fields = Fields(line);
    Row row;
    row.line = number;
    if (dateColumn_ >= fields.size() || DateWord(fields[dateColumn_]).empty()) {
      reason = "no date";
      return std::nullopt;
    }
    const auto date = style_.Read(fields[dateColumn_]);
    if (!date) {
      reason = "unreadable date " + Quoted(DateWord(fields[dateColumn_]));
      return std::nullopt;
    }
    row.date = *date;
    std::vector<std::string_view> tokens;
    for (size_t c = firstColumn_; c <= lastColumn_ && c < fields.size(); ++c) AddTokens(fields[c], tokens);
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
    for (std::string_view token : tokens) {
      const auto value = SmallNumber(token);
      if (!value) {
        reason = IsDigits(token) ? "number " + Quoted(token) + " outside 0..99"
                                 : Quoted(token) + " is not a number";
        return std::nullopt;
      }
      row.numbers.push_back(*value);
    }
    return row;
  }

  // The count of numbers a drawing has: the one asked for, or the most common one (the first
  // of the most common when several are as common).
  bool CountNumbers() {
    expected_ = static_cast<size_t>(options_.numbers);
    if (expected_ > 0) return true;
    std::map<size_t, size_t> counts;
    std::vector<size_t> order;
    std::string reason;
    ForEachUsableLine([&](int number, std::string_view line) {
      if (IsHeader(number)) return;
      if (const auto row = ReadRow(number, line, reason))
        if (counts[row->numbers.size()]++ == 0) order.push_back(row->numbers.size());
    });
    for (size_t count : order)
      if (expected_ == 0 || counts[count] > counts[expected_]) expected_ = count;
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
      for (++c; c < fields.size() && NumbersField(fields[c]); ++c) AddTokens(fields[c], tokens);
      if (!tokens.empty() && tokens.size() >= std::max<size_t>(expected_, 1)) return s;
    }
    return std::nullopt;
  }

  bool ReadRows() {
    std::optional<std::pair<int, char>> mixed;
    std::string reason;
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
    return true;
  }

  void Finish() {
    // Oldest first: a source that runs newest first is turned round, then drawings are put in
    // the order of their dates; drawings of one day keep the order the source gives them.
    const bool newestFirst = rows_.front().date.Key() > rows_.back().date.Key();
    if (newestFirst) std::reverse(rows_.begin(), rows_.end());
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.date.Key() < b.date.Key(); });

    // A digit game's 0 is written as 10 (the results file's 0 stands for no number drawn).
    bool allDigits = true, anyZero = false;
    for (const Row& row : rows_)
      for (int n : row.numbers) {
        allDigits = allDigits && n <= 9;
        anyZero = anyZero || n == 0;
      }
    result_.digitGame = allDigits && anyZero;
    result_.zeroAs = options_.zeroAs >= 0 ? options_.zeroAs : (result_.digitGame ? 10 : 0);

    if (rows_.size() > static_cast<size_t>(kMaxDrawings)) {
      result_.leftOut = static_cast<int>(rows_.size()) - kMaxDrawings;
      rows_.erase(rows_.begin(), rows_.begin() + result_.leftOut);
    }

    DrawingStore store;
    store.drawingCount = static_cast<int16_t>(rows_.size());
    store.picksPerDrawing = static_cast<uint8_t>(rows_.front().numbers.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
      store.dates[i + 1] = WrittenDate(rows_[i].date);
      for (size_t k = 0; k < rows_[i].numbers.size(); ++k) {
        int n = rows_[i].numbers[k];
        if (n == 0 && result_.zeroAs != 0) {
          n = result_.zeroAs;
          ++result_.zeroCount;
        }
        result_.largest = std::max(result_.largest, n);
        store.numbers[k + 1][i + 1] = static_cast<uint8_t>(n);
      }
    }
    result_.text = ResultsFileText(store);
    result_.drawingCount = store.drawingCount;
    result_.picks = store.picksPerDrawing;
    result_.firstDate = store.dates[1];
    result_.lastDate = store.dates[rows_.size()];

    const int dateColumn = static_cast<int>(dateColumn_) + 1;
    result_.description = SeparatorName(separator_) + " separated, " +
                          (header_ ? "a header row, " : "no header row, ") +
                          (newestFirst ? "newest first, " : "") + "dates as " + style_.Name() +
                          " in column " + std::to_string(dateColumn) + ", numbers from " +
                          ColumnsText(static_cast<int>(firstColumn_) + 1, static_cast<int>(lastColumn_) + 1);
    if (options_.numbers > 0) result_.description += " (the first " + std::to_string(options_.numbers) + ")";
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
  size_t firstColumn_ = 0, lastColumn_ = 0;
  bool header_ = false;
  size_t expected_ = 0;
  std::vector<Row> rows_;
  std::vector<ImportRefusal> listed_;
  int refusedCount_ = 0;
};

}  // namespace

ImportResult ImportDrawings(std::string_view source, const ImportOptions& options) {
  return Importer(source, options).Run();
}

std::string ImportSummary(const ImportResult& r, std::string_view fileName) {
  return "Wrote " + std::string(fileName) + ": " + std::to_string(r.drawingCount) +
         (r.drawingCount == 1 ? " drawing of " : " drawings of ") + std::to_string(r.picks) +
         (r.picks == 1 ? " number" : " numbers") + ", largest number " + std::to_string(r.largest) +
         ", from " + r.firstDate + " to " + r.lastDate + ".";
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
