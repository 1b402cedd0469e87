#pragma once
// The text of a published draw history as the import reads it: UTF-8 (with or without its
// byte-order mark) or a one-byte code page as it is, UTF-16 with a byte-order mark (Excel's
// "Unicode Text") turned into UTF-8, a Ctrl-Z at the end passed over; and the files that are
// no such text (control characters, UTF-16 without a byte-order mark, a saved web page)
// refused with what to do instead.

#include <string>
#include <string_view>

namespace qv::imports {

struct SourceText {
  std::string error;          // why the source cannot be read as a draw history's text
  std::string_view text;      // the text to read: into the source, or into decoded
  std::string decoded;        // a UTF-16 source's text as UTF-8
  std::string_view encoding;  // "UTF-16 little-endian" or "UTF-16 big-endian" when decoded
};

// Fills text (and decoded) from the source, or sets error. The text points into the source
// or into text.decoded, which is why the result is filled in place.
void ReadSourceText(std::string_view source, SourceText& text);

}  // namespace qv::imports
