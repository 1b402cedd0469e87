/*
 * Edits a short text in place through one shared key loop, whose variants differ in start column,
 * blanked width and the source of the first key. The three public editors then shape the raw text
 * into their own result, looking at the key the loop left in ui.keyCode to tell Esc from Enter.
 */
#include "screen/input_fields.h"

#include <string>

#include "screen/keys.h"

namespace qv {

namespace {

enum class Variant { Text, Code, Value };

std::string RunField(Ui& ui, Variant variant, char low, char high, int maxLength) {
  TextScreen& s = ui.screen();
  ui.Bg(Colour::Blue);
  const int column = s.WhereX() + (variant == Variant::Text ? 1 : 0);
  const int row = s.WhereY();
  s.Write(' ');
  ui.Fg(Colour::LightGray);
  int width = 11;
  if (variant == Variant::Code) width = 3;
  if (variant == Variant::Value)
    width =
        static_cast<uint8_t>(ui.currentScreen) >= static_cast<uint8_t>(ScreenId::WheelParameters) ? 5 : 12;

  std::string text;
  bool first = true;
  for (;;) {
    s.GotoXY(column, row);
    // Blanking the whole width before rewriting the text wipes the character a Backspace has just
    // removed.
    s.Write(std::string(width, ' '));
    s.GotoXY(column, row);
    s.Write(text);
    // Code and Value fields are opened by a key the caller has already read, so a 7 that opens the
    // field also becomes its first character.
    const uint8_t code = (variant == Variant::Text || !first) ? ReadKeyCode(ui) : ui.keyCode;
    first = false;
    if (code == key::Backspace && !text.empty()) text.pop_back();
    // Enter has the code of a blank, 32, so when low..high covers it and there is room, the
    // closing Enter is first added as a blank; EditValue cuts the text there.
    if (code >= static_cast<uint8_t>(low) && code <= static_cast<uint8_t>(high) &&
        static_cast<int>(text.size()) < maxLength)
      text += static_cast<char>(code);
    if (code == key::Enter || code == key::Esc) break;
  }
  return text;
}

}  // namespace

std::string EditText(Ui& ui, char low, char high, int maxLength) {
  std::string text = RunField(ui, Variant::Text, low, high, maxLength);
  return ui.keyCode == key::Esc ? std::string() : text;
}

std::string EditCode(Ui& ui, char low, char high, int maxLength, CodeMode mode) {
  std::string text = RunField(ui, Variant::Code, low, high, maxLength);
  if (ui.keyCode == key::Esc) return mode == CodeMode::Raw ? text : std::string("000");
  if (mode == CodeMode::Method && text.size() < 2) return "000";
  return text;
}

std::string EditValue(Ui& ui, char low, char high, int maxLength) {
  std::string text = RunField(ui, Variant::Value, low, high, maxLength);
  if (ui.keyCode == key::Esc) return {};
  const size_t blank = text.find(' ');
  if (blank != std::string::npos) text.resize(blank);
  return text;
}

}  // namespace qv
