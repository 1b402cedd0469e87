#include "wheel/wheel_window.h"

#include "screen/echoed_report.h"
#include "screen/keys.h"
#include "screen/report_viewer.h"
#include "wheel/wheel_engine.h"

namespace qv {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kParameterErrorPause = 22;  // tenths of a second a refusal of the parameters stays

}  // namespace

int MoveWheelNumbersToFront(WheelParameters& w) {
  int count = 0;
  for (int slot = 1; slot <= kWheelSlots; ++slot) {
    const uint8_t number = w.wheelNumbers[static_cast<size_t>(slot)];
    if (number != 0) w.wheelNumbers[static_cast<size_t>(++count)] = number;
  }
  for (int slot = count + 1; slot <= kWheelSlots; ++slot) w.wheelNumbers[static_cast<size_t>(slot)] = 0;
  return count;
}

void RunWheel(Program& prog) {
  Ui& ui = prog.ui;
  WheelParameters& w = prog.wheel;
  const int count = MoveWheelNumbersToFront(w);
  const int picks = w.picksPerTicket;
  const int guarantee = w.guarantee;
  // Enough numbers for the picks first, then a guarantee no larger than the picks.
  if (count <= picks) {
    ShowMessage(ui, message::TooFewWheelNumbers, kParameterErrorPause);
    return;
  }
  if (picks < guarantee) {
    ShowMessage(ui, message::GuaranteeTooHigh, kParameterErrorPause);
    return;
  }
  // The engine builds tickets of 2..9 numbers with a guarantee of 1..9; picks or a guarantee
  // outside those that passed the checks above (the start values without a results file, or of
  // a ten-number lottery) are refused with the message of the same parameter.
  if (picks < 2 || picks > kWheelMaxPicks) {
    ShowMessage(ui, message::TooFewWheelNumbers, kParameterErrorPause);
    return;
  }
  if (guarantee < 1) {
    ShowMessage(ui, message::GuaranteeTooHigh, kParameterErrorPause);
    return;
  }

  prog.wheelState.wheelValid = true;
  ui.SetWorkWindow(kWheelWindow);
  ShowPrompt(ui, prompt::WheelingInProgress);
  ui.Bg(Colour::DarkGray);
  ui.Fg(Colour::White);
  TextScreen& s = ui.screen();
  s.ClrScr();

  const std::string heading = WheelHeading(count, picks, guarantee);
  NewFile report = prog.files().Create(ReportFileName(ReportId::Wheel));
  report.Write(heading + std::string(kCrLf) + std::string(kCrLf));
  s.WriteLn(heading);
  s.WriteLn();

  WheelInput input;
  input.numberCount = count;
  input.picks = picks;
  input.guarantee = guarantee;
  for (int j = 1; j <= count; ++j)
    input.numbers[static_cast<size_t>(j)] = w.wheelNumbers[static_cast<size_t>(j)];

  // The tickets scroll in the window below the heading, which stays on its row.
  s.Window(kWheelWindow.left, kWheelWindow.top + 1, kWheelWindow.right, kWheelWindow.bottom);
  s.ClrScr();
  EchoedReport sink(ui);
  // The waiting-key poll after every combination also lets the terminal show the tickets.
  Platform& platform = prog.platform();
  BuildWheel(input, sink, [&platform] { return platform.KeyPressed(); });
  report.Write(sink.text());
  report.Commit();
  ui.report(ReportId::Wheel).MarkForReload();

  prog.wheelState.wheelLineCount = 1 + CountReportLines(ui, ReportId::Wheel);
}

}  // namespace qv
