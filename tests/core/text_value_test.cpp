#include "core/text_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace qv {
namespace {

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

}  // namespace
}  // namespace qv
