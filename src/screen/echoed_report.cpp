/*
 * Sends each piece of a report to the base class's text first and then, unless the copy is
 * FileOnly, to the screen's current window; ink changes touch the screen alone.
 */
#include "screen/echoed_report.h"

namespace qv {

namespace {
constexpr int kMonochromeNumbersColour = 10;  // LightGreen
}  // namespace

void EchoedReport::Write(std::string_view text, ReportCopy copy) {
  ReportText::Write(text, copy);
  if (copy != ReportCopy::FileOnly) ui_.screen().Write(text);
}

void EchoedReport::EndLine(ReportCopy copy) {
  ReportText::EndLine(copy);
  if (copy != ReportCopy::FileOnly) ui_.screen().WriteLn();
}

void ApplyReportInk(Ui& ui, ReportInk ink, int hits) {
  switch (ink) {
    case ReportInk::Plain: ui.Fg(Colour::White); break;
    case ReportInk::Hit:
      // The cast turns a negative count into a huge one, so a single comparison sends every count
      // outside the table to entry 0.
      ui.screen().TextColor(ui.hitColours[static_cast<size_t>(hits) < ui.hitColours.size() ? hits : 0]);
      break;
    case ReportInk::Numbers:
      if (ui.monochromeMode)
        ui.screen().TextColor(kMonochromeNumbersColour);
      else
        ui.Fg(Colour::Red);
      break;
  }
}

void EchoedReport::SetInk(ReportInk ink, int hits) {
  ApplyReportInk(ui_, ink, hits);
}

}  // namespace qv
