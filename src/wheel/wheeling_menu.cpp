/*
 * Runs the wheeling menu and shows the wheel report in its window, as a preview or page by page.
 * The menu callbacks, the window drawing and the pager share prog.wheelState: wheelValid chooses
 * between report and explanation and between paging and building. A wheel is built before it is
 * paged, since the run sets the line count the pager takes.
 */
#include "wheel/wheeling_menu.h"

#include <algorithm>

#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"
#include "screen/submenu.h"
#include "wheel/wheel_engine.h"
#include "wheel/wheel_parameter_screen.h"
#include "wheel/wheel_window.h"

namespace qv {

namespace {

// Matches the rows of kWheelWindow, 22 - 6 + 1 = 17, so one step moves a full window.
constexpr int kWheelPageStep = 17;

void DrawWheelingMenuScreen(Program& prog) {
  DrawMenuScreen(prog.ui, "WHEELING MENU", 31, 3);
}

}  // namespace

void ShowWheelWindow(Program& prog) {
  Ui& ui = prog.ui;
  const WheelState& state = prog.wheelState;
  ui.SetWorkWindow(kWheelWindow);
  ShowPrompt(ui, !state.wheelValid ? prompt::WheelNumbers
                                   : (state.wheelPaging ? prompt::EscToWheelingMenu : prompt::ReviewWheel));
  ui.Bg(Colour::DarkGray);
  TextScreen& s = ui.screen();
  s.GotoXY(1, 1);
  if (state.wheelValid) {
    ui.Fg(Colour::LightGray);
    ShowReportPage(ui, ReportId::Wheel, state.firstShownWheelLine);
    return;
  }
  s.ClrScr();
  WriteExplanation(ui, 4,
                   {" When active, this window will display different",
                    " tickets created from numbers in Enter Parameters", " window."},
                   10, "Press ENTER to wheel numbers");
}

void PrintWheelReport(Program& prog) {
  PrintReportFile(prog.ui, ReportId::Wheel, kWheelPrintTitle);
}

void PageWheel(Program& prog) {
  WheelState& state = prog.wheelState;
  // Set before the pager runs because ShowWheelWindow picks its prompt by it; cleared afterwards
  // so previews show the review prompt again.
  state.wheelPaging = true;
  PagedView view;
  view.drawPage = [&prog] { ShowWheelWindow(prog); };
  view.top = &state.firstShownWheelLine;
  view.total = state.wheelLineCount;
  view.step = kWheelPageStep;
  view.print = [&prog] { PrintWheelReport(prog); };
  RunPagedView(prog.ui, view);
  state.wheelPaging = false;
}

void RunWheelingMenu(Program& prog) {
  WheelState& state = prog.wheelState;
  state.wheelingMenuSelection = 1;
  state.firstShownWheelLine = 1;
  state.wheelPaging = false;
  Submenu menu;
  menu.menu = ScreenId::WheelingMenu;
  menu.items = 3;
  menu.keyHintLine = keyhints::Menu;
  menu.drawScreen = [&prog] { DrawWheelingMenuScreen(prog); };
  menu.preview = [&prog](int item) {
    if (item == 1)
      DrawWheelParameterFrame(prog);
    else
      ShowWheelWindow(prog);
  };
  // Enter on the wheel item builds first; the run sets wheelValid, so the next Enter pages.
  // Refused parameters leave it false, and Enter tries again.
  menu.action = [&prog](int item) {
    if (item == 1)
      EditWheelParameters(prog);
    else if (prog.wheelState.wheelValid)
      PageWheel(prog);
    else
      RunWheel(prog);
  };
  RunSubmenu(prog.ui, menu, state.wheelingMenuSelection);
}

}  // namespace qv
