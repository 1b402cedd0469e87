#pragma once
// The number a typed or stored text stands for, as the input fields and the configuration
// file read it.

#include <string_view>

namespace qv {

// The decimal value of a text after leading blanks; 0 when it is not a whole number.
int TextValue(std::string_view text);

}  // namespace qv
