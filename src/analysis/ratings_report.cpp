/*
 * Builds the text of the method ratings as plain strings and draws nothing, so that screen and
 * printout share the same rows.
 */
#include "analysis/ratings_report.h"

#include "core/program_name.h"
#include "core/text_value.h"
#include "methods/catalogue.h"

namespace qv {

namespace {

constexpr size_t kPercentWidth = 4;

}  // namespace

std::string RatingRow(const MethodRating& rating) {
  std::string row = " Method #";
  row += MethodText({rating.family, rating.depth});
  // A one-digit depth gets its blank after it, so "A5  rated" lines up with "A12 rated".
  if (rating.depth < 10) row += ' ';
  row += " rated " + RightAligned(PercentText(rating.score), kPercentWidth) + "%   ";
  return row;
}

// The text up to the percent sign takes 27 columns, the full length of a rating row, so a rating
// row written over it while paging covers it.
std::string AverageRow(int tenths) {
  return "Average random (J) is " + RightAligned(PercentText(tenths), kPercentWidth) + "%   ";
}

std::string RatingsPrintout(const AnalysisTables& t, std::string_view resultsFileName) {
  std::string text = PrintoutHeading("METHODS RATINGS for file " + std::string(resultsFileName));
  for (int e = 1; e <= t.ratingCount && RatingTable::Holds(e); ++e)
    text += RatingRow(t.ratingTable[e]) + "\r\n";
  text += "\r\n\r\n";
  return text;
}

}  // namespace qv
