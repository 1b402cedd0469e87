#include "core/report_sink.h"

namespace qv {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void ReportText::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += text;
}

void ReportText::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += kCrLf;
}

}  // namespace qv
