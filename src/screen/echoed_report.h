#pragma once
// A report written to its file's text and echoed in the screen's current window in the
// report's inks, for the runs that show their lines as they compute them.

#include <string_view>

#include "core/report_sink.h"
#include "screen/ui.h"

namespace qv {

// Sets the screen's text colour for what follows in a report's window.
void ApplyReportInk(Ui& ui, ReportInk ink, int hits = 0);

// The report file's text, and its echo in the screen's current window in the report's inks.
class EchoedReport : public ReportText {
 public:
  explicit EchoedReport(Ui& ui) : ui_(ui) {}
  void Write(std::string_view text, ReportCopy copy = ReportCopy::Both) override;
  void EndLine(ReportCopy copy = ReportCopy::Both) override;
  // Line by line, each echoed.
  void Lines(std::string_view lines) override { LineByLine(lines); }
  void SetInk(ReportInk ink, int hits = 0) override;

 private:
  Ui& ui_;
};

}  // namespace qv
