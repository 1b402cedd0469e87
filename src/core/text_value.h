#pragma once
// The number a typed or stored text stands for, as the input fields and the configuration
// file read it, and a text right-aligned in a field, as the reports and lists write numbers.

#include <string>
#include <string_view>

namespace qv {

// The decimal value of a text after leading blanks; 0 when it is not a whole number.
int TextValue(std::string_view text);

// The text with blanks before it up to the width; a longer text as it is.
std::string RightAligned(std::string_view text, size_t width);

}  // namespace qv
