#include "wheel/wheel_parameter_screen.h"

#include <algorithm>
#include <string>

#include "core/text_value.h"
#include "methods/methods.h"
#include "screen/form.h"
#include "screen/input_fields.h"
#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

FieldPlace PlaceOf(int field) {
  if (field == kPicksField) return {3, 2, 10};
  if (field == kGuaranteeField) return {15, 2, 26};
  const int column = field <= 6 ? 3 : (field <= 12 ? 18 : 33);
  const int row = 2 * ((field - 1) % 6 + 1) + 2;
  return {column, row, column + 8};
}

std::string ValueText(const Program& prog, int field) {
  if (field == kPicksField) return std::to_string(prog.wheel.picksPerTicket);
  if (field == kGuaranteeField) return std::to_string(prog.wheel.guarantee);
  const uint8_t number = prog.wheel.wheelNumbers[static_cast<size_t>(field)];
  return number == 0 ? std::string(" ") : std::to_string(number);
}

void DrawField(Program& prog, int field, std::string_view label, bool highlighted) {
  DrawLabelledField(prog.ui, PlaceOf(field), label, ValueText(prog, field), highlighted);
}

// Picks or Guarantee typed: a one-digit field; an empty text keeps the old value. The frame is
// drawn with the new value, so no digit of a longer old value stays beside it.
void EditSmallValue(Program& prog, char low, uint8_t& value) {
  const std::string text = EditValue(prog.ui, low, '9', 1);
  if (!text.empty()) value = static_cast<uint8_t>(TextValue(text));
  DrawWheelParameterFrame(prog);
  prog.MarkWheelOutOfDate();
}

void FillOrClear(Program& prog) {
  auto& slots = prog.wheel.wheelNumbers;
  const bool fill = slots[kWheelSlots] == 0;
  for (int i = 1; i <= kWheelSlots; ++i) slots[static_cast<size_t>(i)] = fill ? static_cast<uint8_t>(i) : 0;
  prog.MarkWheelOutOfDate();
  prog.ui.Bg(Colour::Blue);
  prog.ui.screen().ClrScr();
}

// F2: fills the slots with the numbers one method predicts for the target drawing. Returns
// false when the typed code names no method that can run; the screen is then left.
bool FillWithMethod(Program& prog) {
  Ui& ui = prog.ui;
  TextScreen& s = ui.screen();
  s.Window(27, 22, 60, 22);
  ui.Fg(Colour::White);
  s.Write("Enter Method: ");
  ui.keyCode = 'A';  // the field opens with the letter A typed
  const std::string code = EditCode(ui, '0', 'Z', 3, CodeMode::Method);
  const bool invalid = code.empty() || code[0] < 'A' || (code.size() > 1 && code[1] > '9') ||
                       (code.size() > 2 && code[2] > '9');
  const int depth = code.size() > 1 ? TextValue(std::string_view(code).substr(1)) : 0;
  const int target = prog.options.predictTarget;
  if (invalid || target - depth < 1) return false;

  const int amount = prog.options.amountOfNumbers;
  RunMethodAsBet(prog.store, amount, prog.prediction, prog.quickPick, code[0], depth,
                 target);  // K..Z: nothing
  auto& slots = prog.wheel.wheelNumbers;
  const int m = std::min(amount, kWheelSlots);
  // A slot holds 0..255; a number the method puts beyond that keeps only what the slot holds.
  for (int i = 1; i <= m; ++i)
    if (prog.prediction[i] > 0) slots[static_cast<size_t>(i)] = static_cast<uint8_t>(prog.prediction[i]);
  for (int i = m + 1; i <= kWheelSlots; ++i) slots[static_cast<size_t>(i)] = 0;
  prog.MarkWheelOutOfDate();
  s.Window(kWheelParameterWindow);
  ui.Bg(Colour::Blue);
  s.ClrScr();
  return true;
}

}  // namespace

void DrawWheelParameters(Program& prog, int highlighted) {
  DrawField(prog, kPicksField, "Picks: ", highlighted == kPicksField);
  DrawField(prog, kGuaranteeField, "Guarantee: ", highlighted == kGuaranteeField);
  for (int slot = 1; slot <= kWheelSlots; ++slot) DrawField(prog, slot, "Number: ", highlighted == slot);
  TextScreen& s = prog.ui.screen();
  if (highlighted == kNoWheelField)
    s.GotoXY(46, 16);  // below the box's last row: the cursor stays where the drawing left it
  else
    ParkCursorOn(prog.ui, PlaceOf(highlighted));
}

void DrawWheelParameterFrame(Program& prog) {
  OpenFormWindow(prog.ui, kWheelParameterWindow, prompt::ChooseWheelParameters);
  DrawWheelParameters(prog, kNoWheelField);
}

void EditWheelParameters(Program& prog) {
  ShowKeyHints(prog.ui, keyhints::WheelParameters);
  DrawWheelParameterFrame(prog);
  Form form;
  form.moves = kWheelFieldMoves;
  form.prompt = [](int field) {
    return field == kPicksField
               ? prompt::EnterPicksPerTicket
               : (field == kGuaranteeField ? prompt::EnterGuarantee : prompt::EnterWheelNumber);
  };
  form.draw = [&prog](int field) {
    prog.ui.currentScreen = ScreenId::WheelParameters;
    DrawWheelParameters(prog, field);
  };
  form.act = [&prog](int& field, uint8_t code) {
    WheelParameters& w = prog.wheel;
    const bool digit = code >= '0' && code <= '9';
    if (code == key::F1) {
      FillOrClear(prog);
    } else if (code == key::F2) {
      if (!FillWithMethod(prog)) return false;
    } else if (digit && field == kPicksField) {
      EditSmallValue(prog, '2', w.picksPerTicket);
    } else if (digit && field == kGuaranteeField) {
      EditSmallValue(prog, '1', w.guarantee);
    } else if (digit) {
      const std::string text = EditValue(prog.ui, '0', '9', 2);
      w.wheelNumbers[static_cast<size_t>(field)] = static_cast<uint8_t>(TextValue(text));
      prog.MarkWheelOutOfDate();
      if (field < kWheelSlots) ++field;
    }
    return true;
  };
  RunForm(prog.ui, form, kPicksField);
}

}  // namespace qv
