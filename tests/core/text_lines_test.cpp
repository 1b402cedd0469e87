/*
 * Tests how TakeLine splits text at the three kinds of line end, also when they are mixed.
 */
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

}  // namespace
}  // namespace qv
