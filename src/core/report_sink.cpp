#include "core/report_sink.h"

namespace qv {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void ReportSink::LineByLine(std::string_view lines) {
  while (!lines.empty()) {
    const size_t end = lines.find(kCrLf);
    Line(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + kCrLf.size());
  }
}

void ReportText::Lines(std::string_view lines) {
  text_ += lines;
}

void ReportText::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += text;
}

void ReportText::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += kCrLf;
}

}  // namespace qv
