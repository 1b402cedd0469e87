/*
 * Gathers report text in a buffer and writes it to a new file whenever more text meets a full
 * buffer. Text meant for the window only is left out. Commit must come last, as it writes the
 * remainder before committing the file.
 */
#include "platform/report_file.h"

#include <algorithm>
#include <cstring>

namespace qv {

ReportFile::ReportFile(const Files& files, std::string_view name) : file_(files.Create(name)) {}

void ReportFile::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put(text);
}

void ReportFile::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put("\r\n");
}

void ReportFile::Line(std::string_view text, ReportCopy copy) {
  if (copy == ReportCopy::WindowOnly) return;
  // The 2 is for CR and LF; a line that does not fit whole is split across buffers by Put.
  if (text.size() + 2 <= buffer_.size() - used_) {
    // The usual line, well inside the buffer.
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    return;
  }
  Put(text);
  Put("\r\n");
}

void ReportFile::Put(std::string_view text) {
  while (!text.empty()) {
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void ReportFile::Flush() {
  file_.Write(std::string_view(buffer_.data(), used_));
  written_ += used_;
  used_ = 0;
}

void ReportFile::Commit() {
  Flush();
  file_.Commit();
}

}  // namespace qv
