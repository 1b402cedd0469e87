#include "core/text_value.h"

#include <gtest/gtest.h>

#include <utility>

namespace qv {
namespace {

TEST(TextValueTest, DecimalAfterLeadingBlanks) {
  const std::pair<std::string_view, int> cases[] = {{"12", 12}, {" 7", 7}, {"7 ", 0},  {"4x", 0},
                                                    {"", 0},    {"  ", 0}, {"-5", -5}, {"00", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(TextValue(text), value) << text;
}

}  // namespace
}  // namespace qv
