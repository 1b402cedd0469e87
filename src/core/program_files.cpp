/*
 * Compares a name with the program's own file names, ignoring ASCII case.
 */
#include "core/program_files.h"

namespace qv {

bool IsProgramFileName(std::string_view name) {
  // Drops one dot only, and never from a name that is just ".".
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);  // "NAME." is the name
  auto same = [name](std::string_view own) {
    if (own.size() != name.size()) return false;
    for (size_t i = 0; i < own.size(); ++i) {
      const char c = name[i];
      // Only the name is lowered, so the constants must stay in lower case.
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != own[i]) return false;
    }
    return true;
  };
  if (same(kConfigFileName) || same(kPrinterFileName)) return true;
  for (std::string_view report : kReportFileNames)
    if (same(report)) return true;
  return false;
}

}  // namespace qv
