#pragma once
// The files the program keeps for itself in the current directory: the configuration, the
// three reports and the printer. None of them can be a results file.

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

inline constexpr std::string_view kConfigFileName = "quorvant.cfg";

// The file the terminal platform prints to, in the program's directory.
inline constexpr std::string_view kPrinterFileName = "lpt1.prn";

enum class ReportId : uint8_t { Analysis, Prediction, Wheel };
inline constexpr int kReportCount = 3;

inline constexpr std::array<std::string_view, kReportCount> kReportFileNames = {"analysis.lot", "predict.lot",
                                                                                "wheel.lot"};

// The file a report is written to ("analysis.lot", "predict.lot", "wheel.lot").
constexpr std::string_view ReportFileName(ReportId report) {
  return kReportFileNames[static_cast<size_t>(report)];
}

// True when the name stands for one of the program's own files, in any case ("WHEEL.LOT"
// and "Wheel.lot." included).
bool IsProgramFileName(std::string_view name);

}  // namespace qv
