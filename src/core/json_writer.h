#pragma once
// A JSON text written as it goes: objects and arrays opened and closed in order, keys and
// values put in, the commas between them added by the writer. Texts are the files' bytes: any
// byte that is not plain printable ASCII is written as the character of that number (\u00HH).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Json {
 public:
  explicit Json(std::string& out) : out_(out) {}
  void Open(char bracket = '{') {
    Comma();
    out_ += bracket;
    first_ = true;
  }
  void Close(char bracket = '}') {
    out_ += bracket;
    first_ = false;
  }
  Json& Key(std::string_view key) {
    Comma();
    String(key);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
  }
  void Value(int v) {
    Comma();
    out_ += std::to_string(v);
  }
  void Value(int64_t v) {
    Comma();
    out_ += std::to_string(v);
  }
  void Value(uint64_t v) {
    Comma();
    out_ += std::to_string(v);
  }
  void Value(bool v) {
    Comma();
    out_ += v ? "true" : "false";
  }
  void Value(double v) {
    Comma();
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    // Ten digits hold every figure computed here; beyond them lies only the rounding of the
    // sums (42.050000000000004 for 42.05).
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    out_ += text;
  }
  void Value(std::string_view v) {
    Comma();
    String(v);
  }
  void Null() {
    Comma();
    out_ += "null";
  }
  // A text, or null when it is empty.
  void TextOrNull(std::string_view v) {
    if (v.empty())
      Null();
    else
      Value(v);
  }
  void Numbers(const std::vector<int>& values) {
    Open('[');
    for (int v : values) Value(v);
    Close(']');
  }

 private:
  void Comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void String(std::string_view s) {
    out_ += '"';
    for (const char c : s) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (u < 0x20 || u >= 0x7f) {
        // Dates and names are the file's bytes; anything but plain ASCII is escaped as it is
        // (a byte of a code page becomes the character of that number).
        constexpr std::string_view kHex = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[u >> 4];
        out_ += kHex[u & 15];
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string& out_;
  bool first_ = true;
};

}  // namespace qv
