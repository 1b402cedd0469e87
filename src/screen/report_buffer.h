#pragma once
#include <array>
#include <cstdint>

#include "core/program_files.h"

namespace qv {

// A window of a report file: up to 9 999 characters from line firstLine on, each line end
// kept as one CR; position 10 000 always stays 0.
struct ReportBuffer {
  static constexpr uint16_t kNothingLoaded = 65535;
  std::array<char, 10001> text{};  // positions 1..10 000; [0] unused
  uint16_t firstLine = kNothingLoaded;
  uint16_t nextLine = kNothingLoaded;
  bool reachedEnd = false;  // the loaded text runs to the end of the file
  void MarkForReload() { firstLine = kNothingLoaded; }
};

}  // namespace qv
