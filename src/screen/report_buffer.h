#pragma once
#include <array>
#include <cstdint>

#include "core/program_files.h"

namespace qv {

// A window of a report file: up to 9 999 characters from line firstLine on, each line end
// kept as one CR; position 10 000 always stays 0. The line numbers count as far as the line
// counts of the reports go (a report of every hit can run to hundreds of thousands of lines);
// nothing loaded is a first line above every line, so that any page asks for a load.
struct ReportBuffer {
  static constexpr int32_t kNothingLoaded = INT32_MAX;
  std::array<char, 10001> text{};  // positions 1..10 000; [0] unused
  int32_t firstLine = kNothingLoaded;
  int32_t nextLine = kNothingLoaded;
  bool reachedEnd = false;  // the loaded text runs to the end of the file
  void MarkForReload() { firstLine = kNothingLoaded; }
};

}  // namespace qv
