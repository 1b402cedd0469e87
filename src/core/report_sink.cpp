/*
 * Splits blocks of lines for sinks that take single lines, and gathers the file's text in one
 * string.
 */
#include "core/report_sink.h"

namespace qv {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void ReportSink::LineByLine(std::string_view lines) {
  ForEachLine(lines, [this](std::string_view line) { Line(line); });
}

// Appended unsplit, since the block already carries its CR LF ends.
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
