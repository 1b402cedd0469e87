#pragma once
// The files the program keeps for itself in the current directory: the configuration, the
// three reports and the printer. None of them can be a results file.

#include <array>
#include <string_view>

#include "platform/platform.h"
#include "screen/report_buffer.h"

namespace qv {

inline constexpr std::string_view kConfigFileName = "quorvant.cfg";

// True when the name stands for one of the program's own files, in any case ("WHEEL.LOT"
// and "Wheel.lot." included).
bool IsProgramFileName(std::string_view name);

}  // namespace qv
