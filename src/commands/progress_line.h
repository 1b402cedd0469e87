#pragma once
// The one line a long command shows on standard error while it works, written over and over
// in place ('\r', never a line end) and cut to 79 columns, then blanked, so that what follows
// starts on a clear line. Shown only on a terminal, and not with --quiet.

#include <cstddef>
#include <ostream>
#include <string_view>

namespace qv {

class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  // The text in place of the one shown, the rest of that one blanked.
  void Show(std::string_view text);
  void Clear();

 private:
  std::ostream& err_;
  size_t shown_ = 0;
};

// Whether a command shows its progress: err is standard error, which is a terminal, and the
// command was not asked to be quiet.
bool ShowsProgress(const std::ostream& err, bool quiet);

}  // namespace qv
