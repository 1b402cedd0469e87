/*
 * Shows six analysis settings in a form window and edits them directly in prog.options, so a
 * change counts at once and there is no copy to confirm or discard. RunOptions gives RunForm a
 * prompt, a draw and an act callback; act hands a key to ActOnField, which changes one setting
 * through the field editors and the range rules. Every setting but the sound marks the analysis
 * out of date, even when the value ends up as it was.
 */
#include "analysis/options_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text_value.h"
#include "methods/catalogue.h"
#include "screen/form.h"
#include "screen/input_fields.h"
#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

constexpr int kShowNumbersField = 1;
constexpr int kSoundField = 2;
constexpr int kAmountField = 3;
constexpr int kMinimumHitsField = 4;
constexpr int kPredictForField = 5;
constexpr int kStartingMethodField = 6;

// The highest key code that RunOptions passes on to a field; a lower-case letter arriving as such
// lies above it and changes nothing.
constexpr uint8_t kLastFieldKey = 'Z';

struct OptionField {
  std::string_view label;
  FieldPlace place;
  int prompt;
};

// Indexed by field number, so entry 0 is an empty filler and the order must follow the field
// constants above. The third number of a place leaves one blank after the label: "Sound:" gives 2
// + 6 + 1 = 9. A longer label needs a larger one.
constexpr std::array<OptionField, kOptionFields + 1> kFields = {{
    {},
    {"Display numbers when Analysing:", {2, 1, 34}, prompt::AskShowNumbers},
    {"Sound:", {2, 3, 9}, prompt::AskSoundOnHit},
    {"Amount of numbers:", {2, 5, 21}, prompt::EnterAmountOfNumbers},
    {"Minimum hits:", {2, 7, 16}, prompt::EnterMinimumHits},
    {"Predict for:", {2, 9, 15}, prompt::EnterPredictTarget},
    {"Starting Method:", {2, 11, 19}, prompt::EnterStartingMethod},
}};

// "No " is padded to the width of "Yes", so that writing it over "Yes" leaves no letter behind.
std::string_view YesNo(bool flag) {
  return flag ? "Yes" : "No ";
}

std::string ValueText(const Program& prog, int field) {
  const AnalysisOptions& o = prog.options;
  switch (field) {
    case kShowNumbersField: return std::string(YesNo(o.showNumbersWhileAnalysing));
    case kSoundField: return std::string(YesNo(o.soundOnHit));
    case kAmountField: return std::to_string(o.amountOfNumbers);
    case kMinimumHitsField: return std::to_string(o.minimumHits);
    case kPredictForField:
      // A target one past the last drawing is the coming one: with 500 drawings stored, 501 reads
      // "Next Drawing" and 500 shows the date of the last.
      if (o.predictTarget == prog.store.drawingCount + 1) return "Next Drawing";
      // The clamp keeps the index within 0..kDrawingSlots whatever the target holds.
      return prog.store.dates[static_cast<size_t>(std::clamp<int>(o.predictTarget, 0, kDrawingSlots))];
    default: return std::string(1, o.startingMethod);
  }
}

// "N" sets No, "Y" sets Yes, Enter toggles; other keys change nothing.
void SetFlag(bool& flag, uint8_t code) {
  if (code == 'N') flag = false;
  if (code == 'Y') flag = true;
  if (code == key::Enter) flag = !flag;
}

// The current field acts on a key 32..90; for the typed fields the key is the first keystroke.
void ActOnField(Program& prog, int field, uint8_t code) {
  Ui& ui = prog.ui;
  AnalysisOptions& o = prog.options;
  const DrawingStore& s = prog.store;
  switch (field) {
    case kShowNumbersField:
      SetFlag(o.showNumbersWhileAnalysing, code);
      prog.MarkAnalysisOutOfDate();
      break;
    case kSoundField: SetFlag(o.soundOnHit, code); break;  // the analysis stays as it is
    case kAmountField: {
      // The entry is brought into a range that depends on the game, its picks per drawing and its
      // largest number, before it is narrowed to a byte.
      const int typed = TextValue(EditCode(ui, '0', '9', 2, CodeMode::Raw));
      o.amountOfNumbers =
          static_cast<uint8_t>(AmountOfNumbersInRange(typed, s.picksPerDrawing, s.largestNumber));
      ShowOptionsWindow(prog);
      prog.MarkAnalysisOutOfDate();
      break;
    }
    case kMinimumHitsField: {
      const int typed = TextValue(EditCode(ui, '1', '9', 1, CodeMode::Number));
      o.minimumHits = static_cast<uint8_t>(MinimumHitsInRange(typed, o.minimumHits, s.picksPerDrawing));
      ShowOptionsWindow(prog);
      prog.MarkAnalysisOutOfDate();
      break;
    }
    case kPredictForField: {
      // The target is typed as text, up to 'Z', and PredictTargetFromText turns it into a drawing
      // number with the store and the present target at hand.
      const std::string text = EditValue(ui, ' ', 'Z', kPredictForLength);
      o.predictTarget = static_cast<int16_t>(PredictTargetFromText(text, s, o.predictTarget));
      prog.MarkAnalysisOutOfDate();
      break;
    }
    case kStartingMethodField: {
      // An empty entry, and Esc ("000"), start with family A.
      const std::string text = EditCode(ui, kFirstFamily, kLastFamily, 1, CodeMode::Number);
      // The length tells the cases apart: an empty entry has 0 characters and "000" has 3, so only
      // a single letter is taken as the family.
      o.startingMethod = text.size() == 1 ? text[0] : kFirstFamily;
      ShowOptionsWindow(prog);
      prog.MarkAnalysisOutOfDate();
      break;
    }
    default: break;
  }
}

}  // namespace

void DrawOptionsPanel(Program& prog, int current) {
  Ui& ui = prog.ui;
  for (int field = 1; field <= kOptionFields; ++field) {
    const OptionField& f = kFields[static_cast<size_t>(field)];
    DrawLabelledField(ui, f.place, f.label, ValueText(prog, field), field == current);
  }
  // With current 0 the cursor is left alone, as the filler entry has no place on the screen.
  if (current >= 1) ParkCursorOn(ui, kFields[static_cast<size_t>(current)].place);
}

void ShowOptionsWindow(Program& prog) {
  Ui& ui = prog.ui;
  // The options screen carries the wheeling menu's screen number.
  ui.currentScreen = ScreenId::WheelingMenu;
  OpenFormWindow(ui, kOptionsWindow, prompt::ChangeOptions);
  DrawOptionsPanel(prog, 0);
}

void RunOptions(Program& prog) {
  ShowOptionsWindow(prog);
  Form form;
  form.moves = kOptionMoves;
  form.prompt = [](int field) { return kFields[static_cast<size_t>(field)].prompt; };
  form.draw = [&prog](int field) { DrawOptionsPanel(prog, field); };
  form.act = [&prog](int& field, uint8_t code) {
    // The lower bound lets Enter through, which SetFlag needs to toggle a Yes/No field.
    if (code >= key::Enter && code <= kLastFieldKey) ActOnField(prog, field, code);
    return true;
  };
  RunForm(prog.ui, form, 1);
}

}  // namespace qv
