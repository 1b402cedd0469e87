#include "core/text_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

namespace qv {
namespace {

// Blanks are skipped only in front; a blank or letter after the digits spoils the whole text, so
// "7 " gives 0 and not 7.
TEST(TextValueTest, DecimalAfterLeadingBlanks) {
  const std::pair<std::string_view, int> cases[] = {{"12", 12}, {" 7", 7}, {"7 ", 0},  {"4x", 0},
                                                    {"", 0},    {"  ", 0}, {"-5", -5}, {"00", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(TextValue(text), value) << text;
}

// The reader tells a text that is not a number from the number 0, as the results lines need.
TEST(TextValueTest, NumberFromTextTellsNoNumberFromZero) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {{"0", 0},
                                                                   {" 0", 0},
                                                                   {"+3", 3},
                                                                   {"-", std::nullopt},
                                                                   {" ", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {"3 ", std::nullopt},
                                                                   {"99999999", 1000000}};
  for (const auto& [text, value] : cases) EXPECT_EQ(NumberFromText(text), value) << text;
}

// The reports write figures with a fixed count of decimals; a figure that rounds to zero never
// shows as "-0.000", and no "nan" reaches a page.
TEST(TextValueTest, FixedKeepsItsDecimalsAndNoNegativeZero) {
  const std::pair<std::pair<double, int>, std::string_view> cases[] = {
      {{0.5, 3}, "0.500"},     {{12.34, 1}, "12.3"}, {{2.0, 0}, "2"},
      {{-0.0001, 3}, "0.000"}, {{-1.25, 1}, "-1.2"}, {{std::nan(""), 2}, "0.00"}};
  for (const auto& [in, text] : cases) EXPECT_EQ(Fixed(in.first, in.second), text) << in.first;
  EXPECT_EQ(Plural(1, "drawing", "drawings"), "1 drawing");
  EXPECT_EQ(Plural(0, "drawing", "drawings"), "0 drawings");
  EXPECT_EQ(std::string(1, Lower('Q')) + Lower('q') + Lower('\xc9') + Lower('1'),
            "qq\xc9"
            "1");
}

}  // namespace
}  // namespace qv
