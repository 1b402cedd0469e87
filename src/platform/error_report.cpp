/*
 * Builds the texts of the reports as strings and prints nothing itself; both kinds begin with the
 * program's name and end without a newline.
 */
#include "platform/error_report.h"

#include <array>
#include <utility>

namespace qv {

namespace {

constexpr std::string_view kProgramName = "Quorvantixel";

constexpr std::array<std::pair<int, std::string_view>, 12> kDosErrorNames = {{
    {2, "file not found"},
    {3, "path not found"},
    {4, "too many open files"},
    {5, "file access denied"},
    {100, "disk read error"},
    {101, "disk write error"},
    {102, "file not assigned"},
    {103, "file not open"},
    {150, "disk is write-protected"},
    {152, "drive not ready"},
    {159, "printer out of paper"},
    {160, "printer not ready"},
}};

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view DosErrorName(int code) {
  for (const auto& [number, name] : kDosErrorNames)
    if (number == code) return name;
  return {};
}

std::string IoErrorReport(const IoError& error) {
  std::string out(kProgramName);
  out += ": I/O error ";
  out += std::to_string(error.code());
  // A number missing from the table is reported bare: code 7 without a file gives "Quorvantixel:
  // I/O error 7".
  if (const std::string_view name = DosErrorName(error.code()); !name.empty()) {
    out += " (";
    out += name;
    out += ')';
  }
  if (!error.file().empty()) {
    out += " on ";
    out += error.file();
  }
  return out;
}

// An empty text leaves just the name, colon and space.
std::string FailureReport(std::string_view what) {
  std::string out(kProgramName);
  out += ": ";
  out += what;
  return out;
}

}  // namespace qv
