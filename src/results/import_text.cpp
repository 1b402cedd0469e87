#include "results/import_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "results/import_cells.h"

namespace qv::imports {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Message = "is UTF-16 text; save it as plain text or UTF-8 and import that";

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its byte-order mark as UTF-8; a half of a surrogate pair alone becomes U+FFFD.
// False for an odd count of bytes: the text was cut in a character.
bool DecodeUtf16(std::string_view bytes, bool littleEndian, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<uint32_t>(littleEndian ? a | (b << 8) : (a << 8) | b);
  };
  constexpr uint32_t kReplacement = 0xFFFD;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 2 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
  }
  return true;
}

// UTF-16 without a byte-order mark: on nearly every pair of bytes of its beginning one byte is
// 0 (the same one of the two) and the other is not.
bool LooksLikeUtf16(std::string_view text) {
  constexpr size_t kLooked = 4096;
  const size_t pairs = std::min(text.size(), kLooked) / 2;
  if (pairs < 2) return false;
  std::array<size_t, 2> zeroAt{};
  for (size_t p = 0; p < pairs; ++p) {
    const char a = text[2 * p], b = text[2 * p + 1];
    if (a == 0 && b != 0) ++zeroAt[0];
    if (b == 0 && a != 0) ++zeroAt[1];
  }
  return std::max(zeroAt[0], zeroAt[1]) * 10 >= pairs * 9;
}

// A page saved from a web site: its first tag is an HTML one, or it names itself so.
bool IsWebPage(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string_view::npos || text[start] != '<') return false;
  constexpr size_t kLooked = 2048;
  std::string head;
  for (char c : text.substr(start, kLooked)) head += Lower(c);
  for (std::string_view tag : {"<!doctype html", "<html", "<head", "<body", "<table", "<meta", "<title"})
    if (head.find(tag) != std::string::npos) return true;
  return false;
}

}  // namespace

void ReadSourceText(std::string_view source, SourceText& out) {
  std::string_view text = source;
  const bool little = text.starts_with("\xFF\xFE"), big = text.starts_with("\xFE\xFF");
  if (little || big) {
    if (!DecodeUtf16(text.substr(2), little, out.decoded)) {
      out.error = "is UTF-16 text that ends in the middle of a character; save it again and import that";
      return;
    }
    out.encoding = little ? "UTF-16 little-endian" : "UTF-16 big-endian";
    text = out.decoded;
  } else if (LooksLikeUtf16(text)) {
    out.error = kUtf16Message;
    return;
  }
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  // A Ctrl-Z may end a text file; anything but Ctrl-Z after it makes it no text.
  const size_t eof = text.find(kCtrlZ);
  if (eof != std::string_view::npos) {
    if (text.find_first_not_of(kCtrlZ, eof) != std::string_view::npos) {
      out.error = "is not a text file (it holds control characters)";
      return;
    }
    text = text.substr(0, eof);
  }
  // Every byte is looked at, in one pass without a branch for each (a long source is read so).
  constexpr uint32_t kTextControls = (1U << '\t') | (1U << '\n') | (1U << '\v') | (1U << '\f') | (1U << '\r');
  uint32_t control = 0;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    control |= static_cast<uint32_t>(u < 32U) & ~(kTextControls >> (u & 31U)) & 1U;
  }
  if (control != 0) {
    out.error = "is not a text file (it holds control characters)";
    return;
  }
  if (IsWebPage(text)) {
    out.error =
        "is a web page (HTML), not a draw history; on the operator's site look for a link that "
        "downloads the history as CSV or as text (\"download\", \"export\", \"CSV\"), or copy the table "
        "of drawings into a spreadsheet, save it as CSV and import that";
    return;
  }
  out.text = text;
}

}  // namespace qv::imports
