/*
 * Draws the labelled fields of a form and opens the window they stand in. OpenFormWindow has to
 * come first, since field positions count from the current window.
 */
#include "screen/selection.h"

#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

void DrawFieldValue(Ui& ui, int column, int row, std::string_view value, bool current) {
  ui.Bg(current ? Colour::Red : Colour::Blue);
  ui.Fg(Colour::LightGray);
  WriteAt(ui, column, row, value);
  ui.Bg(Colour::Blue);
}

void DrawLabelledField(Ui& ui, const FieldPlace& place, std::string_view label, std::string_view value,
                       bool current) {
  ui.Bg(Colour::Blue);
  ui.Fg(Colour::White);
  WriteAt(ui, place.labelColumn, place.row, label);
  DrawFieldValue(ui, place.valueColumn, place.row, value, current);
}

void OpenFormWindow(Ui& ui, const Rect& window, int prompt) {
  ShowMessage(ui, message::Clear, 0);
  // Just records the rectangle; DrawBox below makes it the current window of the screen.
  ui.workWindow = window;
  DrawBox(ui, window.left, window.top, window.right, window.bottom);
  ShowPrompt(ui, prompt);
  ui.Bg(Colour::Blue);
  ui.screen().ClrScr();
}

void ParkCursorOn(Ui& ui, const FieldPlace& place) {
  ui.screen().GotoXY(place.valueColumn, place.row);
}

}  // namespace qv
