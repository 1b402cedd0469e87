#include "core/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace qv {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  // TakeLine moves pos past the line end, so a text that ends with one gives no extra empty line.
  for (size_t pos = 0; pos < text.size();) lines.emplace_back(TakeLine(text, pos));
  return lines;
}

TEST(TextLinesTest, LinesEndAtCrLfOrCrLf) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},     {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"\r\n\r\n", {"", ""}},     {"", {}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(text), lines) << testing::PrintToString(text);
}

TEST(TextLinesTest, LinesWiderThanTheWidthAreWrappedAtBlanks) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"aaa bbb ccc", "aaa bbb ccc\n"},                 // fits: as it is
      {"aaa bbb ccc ddd", "aaa bbb ccc\nddd\n"},        // broken at the last blank that fits
      {"  aa bb cc dd ee", "  aa bb cc dd\n  ee\n"},    // continuation indented as the line
      {"x\n\n  y\n", "x\n\n  y\n"},                     // short and empty lines kept
      {"abcdefghijklmnop q", "abcdefghijklmnop\nq\n"},  // a longer word stands alone
      {"aaa bbb ccc dd\naaa bbb ccc ddd", "aaa bbb ccc dd\naaa bbb ccc\nddd\n"},
  };
  for (const auto& [text, wrapped] : cases) {
    const std::string out = WrappedLines(text, 14);
    EXPECT_EQ(out, wrapped) << testing::PrintToString(text);
    for (const std::string& line : Lines(out)) {
      if (line.find(' ') != std::string::npos) {
        EXPECT_LE(line.size(), 14u) << line;
      }
    }
  }
}

}  // namespace
}  // namespace qv
