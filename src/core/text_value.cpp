/*
 * Converts between numbers and text and makes outside text printable. NumberFromText does the
 * strict reading and TextValue turns its refusal into 0, so a caller that must tell a bad text
 * from a real 0 needs the former. HasControlCharacters tests with EscapedText, so a change to what
 * is written out there also changes which names it reports.
 */
#include "core/text_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qv {

std::optional<int> NumberFromText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Capping at each digit keeps value from overflowing however long the text is, while the loop
    // goes on to refuse a later character that is no digit.
    if (value > 1000000) value = 1000000;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string Plural(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  // The largest double has 309 digits before the point; with a sign, the point and 6 decimals that
  // makes 317 characters, so 512 are enough.
  char digits[512];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                       std::clamp(decimals, 0, 6));
  if (ec != std::errc()) return "0";
  std::string text(digits, end);
  // Fixed(-0.001, 2) arrives here as "-0.00"; with only zeros after the sign, the sign goes.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

int TextValue(std::string_view text) {
  return NumberFromText(text).value_or(0);
}

std::string RightAligned(std::string_view text, size_t width) {
  std::string aligned(text.size() < width ? width - text.size() : 0, ' ');
  aligned += text;
  return aligned;
}

std::string EscapedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  auto hex = [&](unsigned char u) {
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 15];
  };
  size_t i = 0;
  while (i < text.size()) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u == '\t' || u == '\n' || u == '\r') {
      out += u == '\t' ? "\\t" : u == '\n' ? "\\n" : "\\r";
      ++i;
      continue;
    }
    if (u < 0x20 || u == 0x7f) {
      hex(u);
      ++i;
      continue;
    }
    if (u < 0x80) {
      out += text[i++];
      continue;
    }
    // A UTF-8 character: its lead byte says how many continuation bytes follow; overlong
    // forms, surrogates and values beyond U+10FFFF are no characters.
    const size_t length = u >= 0xc2 && u <= 0xdf   ? 2
                          : u >= 0xe0 && u <= 0xef ? 3
                          : u >= 0xf0 && u <= 0xf4 ? 4
                                                   : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (whole) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((u == 0xe0 && second < 0xa0) || (u == 0xed && second >= 0xa0) || (u == 0xf0 && second < 0x90) ||
          (u == 0xf4 && second >= 0x90))
        whole = false;
      // U+0080..U+009F are the C1 control characters.
      if (u == 0xc2 && second < 0xa0) whole = false;
    }
    // Only the first byte is written out and the scan resumes at the next one, so a plain letter
    // after a broken lead byte survives: the bytes C3 41 become \xc3A.
    if (!whole) {
      hex(u);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string PercentText(int tenths) {
  const std::string digits = std::to_string(tenths);
  std::string text = digits.substr(0, digits.size() - 1);
  text += '.';
  text += digits.back();
  return text;
}

bool HasControlCharacters(std::string_view text) {
  // Each escape is longer than the byte it replaces, so the texts are equal only when nothing was
  // written out.
  return EscapedText(text) != text;
}

}  // namespace qv
