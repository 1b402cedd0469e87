/*
 * Lets the user edit the best-method count and the method slots, which live in prog.options and
 * are redrawn from there. RunChooseMethods opens the window, then hands RunForm callbacks that
 * choose the prompt, draw the fields and take a typed key. An edit is stored first, then the
 * window is redrawn and the prediction marked out of date.
 */
#include "analysis/choose_methods_screen.h"

#include <string>

#include "core/text_value.h"
#include "methods/catalogue.h"
#include "screen/form.h"
#include "screen/input_fields.h"
#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

constexpr int kNoField = -1;
constexpr int kBestDigits = 2;
constexpr int kCodeLength = 3;

// Slots fill two columns of five, on every second row from 4 to 12. Field 7 gives (7 - 1) % 5 + 1
// = 2, so row 6, columns 19 to 27.
FieldPlace PlaceOf(int field) {
  if (field == kBestMethodsField) return {3, 2, 9};
  const int column = field <= 5 ? 3 : 19;
  const int row = 2 * ((field - 1) % 5 + 1) + 2;
  return {column, row, column + 8};
}

std::string SlotText(const MethodNumber& m) {
  // A slot never filled holds letter 0, shown as a blank cell.
  std::string text = std::to_string(m.depth);
  text.insert(text.begin(), m.family == 0 ? ' ' : m.family);
  return text;
}

}  // namespace

void DrawChosenMethods(Program& prog, int current) {
  Ui& ui = prog.ui;
  const AnalysisOptions& o = prog.options;
  DrawLabelledField(ui, PlaceOf(kBestMethodsField), "Best: ", std::to_string(o.bestMethodCount),
                    current == kBestMethodsField);
  for (int slot = 1; slot <= kChosenMethodSlots; ++slot)
    DrawLabelledField(ui, PlaceOf(slot), "Method: ", SlotText(o.chosenMethods[slot]), current == slot);
  // kNoField has no cell: PlaceOf(-1) would work out row 0.
  if (current != kNoField) ParkCursorOn(ui, PlaceOf(current));
}

void ShowChosenMethods(Program& prog) {
  OpenFormWindow(prog.ui, kChooseMethodsWindow, prompt::ChooseMethods);
  DrawChosenMethods(prog, kNoField);
}

void RunChooseMethods(Program& prog) {
  ShowChosenMethods(prog);
  Form form;
  form.moves = kChooseMethodsMoves;
  form.prompt = [](int field) {
    return field == kBestMethodsField ? prompt::EnterBestMethodCount : prompt::EnterMethod;
  };
  form.draw = [&prog](int field) { DrawChosenMethods(prog, field); };
  form.act = [&prog](int& field, uint8_t code) {
    if (code < '0' || code > 'Z') return true;
    // The key is the field's first keystroke.
    Ui& ui = prog.ui;
    AnalysisOptions& o = prog.options;
    if (field == kBestMethodsField) {
      // Esc gives "000": no best methods.
      o.bestMethodCount =
          static_cast<uint8_t>(TextValue(EditCode(ui, '0', '9', kBestDigits, CodeMode::Number)));
    } else {
      // The field number is also the slot's index, so element 0 is not used here.
      o.chosenMethods[field] = ChosenMethodFromCode(EditCode(ui, '0', 'Z', kCodeLength, CodeMode::Method));
    }
    ShowChosenMethods(prog);
    // Runs after every edit, even one that leaves the value as it was.
    prog.MarkPredictionOutOfDate();
    return true;
  };
  RunForm(prog.ui, form, kBestMethodsField);
}

}  // namespace qv
