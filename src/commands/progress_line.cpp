/*
 * Redraws one status line in place by returning to the first column and padding over what the
 * previous text left behind.
 */
#include "commands/progress_line.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/process.h"

namespace qv {

namespace {

constexpr size_t kProgressWidth = 79;

}  // namespace

void ProgressLine::Show(std::string_view text) {
  std::string line(text.substr(0, kProgressWidth));
  const size_t length = line.size();
  // After 50 characters, a text of 42 is padded to 50, so no tail stays.
  line.resize(std::max(length, shown_), ' ');
  shown_ = length;
  err_ << '\r' << line << std::flush;
}

void ProgressLine::Clear() {
  if (shown_ == 0) return;
  err_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
  shown_ = 0;
}

bool ShowsProgress(const std::ostream& err, bool quiet) {
  return !quiet && &err == &std::cerr && StandardErrorIsTerminal();
}

}  // namespace qv
