#pragma once
// The wheeling menu: "Enter Parameters", "Wheel" and "Exit", with the wheel window that shows
// and pages the wheel report.

#include "program.h"

namespace qv {

// The menu loop; returns to the main menu.
void RunWheelingMenu(Program& prog);

// Draws the wheel window (22,6)-(75,22): the page of the report from firstShownWheelLine when
// the wheel is current, otherwise a short explanation.
void ShowWheelWindow(Program& prog);
// Pages the wheel report until Esc or Tab; Ctrl+P prints it.
void PageWheel(Program& prog);
void PrintWheelReport(Program& prog);

}  // namespace qv
