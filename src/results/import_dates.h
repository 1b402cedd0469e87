#pragma once
// The dates of a published draw history: the forms operators write them in (2026-12-19,
// 12/19/2026, 19.12.2026, 07-Dec-2026, Wed, Dec 23 2026, 20261219), the order of day and month,
// and the date as a results file writes it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/import_cells.h"
#include "results/results_import.h"

namespace qv::imports {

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

// The date of digits alone at the front of a field: a time after it is no part of it.
std::string_view NumericDateWord(std::string_view field);

// The parts of a date in any of the forms; nullopt for a field that is no date.
std::optional<DateParts> ParseDate(std::string_view field);

// A date with the month's name that the separator cut in pieces (December 23, 2026 in a comma
// separated line, Wed Dec 23 2026 in a blank separated one) is put back together.
void JoinSplitDates(std::vector<std::string_view>& fields);

// The most cells a date the separator cut is in: Wed, Dec 23 2026.
inline constexpr size_t kMostDatePieces = 4;

// The first kSearchedColumns fields of a line: its cells, with a date the separator cut put
// back together. With needed, at least the first needed fields are right; those after them
// may be missing (a line costs less to read when only its first columns are looked at).
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields,
                 size_t needed = kSearchedColumns);

// The date the parts stand for in the given order (the order only matters for a date that
// ends with its year).
std::optional<Date> DateIn(const DateParts& p, DateOrder order);

// Whether the field is a date in either order of day and month.
bool ReadableDate(std::string_view field);

// The form of a source's dates: how they are written and which order day and month take.
struct DateStyle {
  DateForm form = DateForm::YearFirst;
  char separator = '-';
  DateOrder order = DateOrder::MonthDayYear;

  std::optional<Date> Read(std::string_view field) const;
  std::string Name() const;  // "dates as day.month.year"
};

// month/day/two-digit year, as a results file holds it.
std::string WrittenDate(const Date& d);

}  // namespace qv::imports
