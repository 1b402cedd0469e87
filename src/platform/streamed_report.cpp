#include "platform/streamed_report.h"

#include <algorithm>
#include <cstring>

namespace qv {

StreamedReport::StreamedReport(const Files& files, std::string_view name)
    : file_(files.Create(name, Settling::Report)) {}

void StreamedReport::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put(text);
}

void StreamedReport::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put("\r\n");
}

void StreamedReport::Line(std::string_view text, ReportCopy copy) {
  if (copy == ReportCopy::WindowOnly) return;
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

void StreamedReport::Put(std::string_view text) {
  while (!text.empty()) {
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void StreamedReport::Flush() {
  file_.Write(std::string_view(buffer_.data(), used_));
  written_ += used_;
  used_ = 0;
}

void StreamedReport::Commit() {
  Flush();
  file_.Commit();
}

}  // namespace qv
