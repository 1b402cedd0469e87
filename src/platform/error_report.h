#pragma once
// The one-line report with which the program stops after an I/O error or a failure it
// cannot go on from, written to standard error once the terminal has been given back.

#include <string>
#include <string_view>

#include "platform/io_error.h"

namespace qv {

// The name of a DOS error number ("disk write error"); empty for an unknown number.
std::string_view DosErrorName(int code);

// "Quorvantixel: I/O error 101 (disk write error) on wheel.lot"
std::string IoErrorReport(const IoError& error);
// "Quorvantixel: <what>"
std::string FailureReport(std::string_view what);

}  // namespace qv
