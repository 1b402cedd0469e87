/*
 * Sends report text to up to two places: ReportText gathers it in text_, and EchoedReport does the
 * same and also writes it to the screen. The ReportCopy of each call decides whether one of the
 * two is left out.
 */
#include "screen/report_sink.h"

namespace qv {

namespace {
constexpr std::string_view kCrLf = "\r\n";
constexpr int kMonochromeNumbersColour = 10;  // LightGreen
}  // namespace

void ReportText::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += text;
}

void ReportText::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) text_ += kCrLf;
}

void EchoedReport::Write(std::string_view text, ReportCopy copy) {
  ReportText::Write(text, copy);
  if (copy != ReportCopy::FileOnly) ui_.screen().Write(text);
}

void EchoedReport::EndLine(ReportCopy copy) {
  ReportText::EndLine(copy);
  if (copy != ReportCopy::FileOnly) ui_.screen().WriteLn();
}

void EchoedReport::SetInk(ReportInk ink, int hits) {
  switch (ink) {
    case ReportInk::Plain: ui_.Fg(Colour::White); break;
    case ReportInk::Hit:
      // hitColours has 11 entries, for 0 to 10 hits. Any other count takes entry 0, including a
      // negative one, which the cast turns into a huge number.
      ui_.screen().TextColor(ui_.hitColours[static_cast<size_t>(hits) < ui_.hitColours.size() ? hits : 0]);
      break;
    case ReportInk::Numbers:
      if (ui_.monochromeMode)
        ui_.screen().TextColor(kMonochromeNumbersColour);
      else
        ui_.Fg(Colour::Red);
      break;
  }
}

}  // namespace qv
