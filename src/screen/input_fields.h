#pragma once
// One-line input fields edited in place at the cursor. Each accepts only keys whose code lies
// in low..high and only up to a maximum length; the last key stays in ui.keyCode, so the
// caller can tell Enter (32) from Esc (27).

#include <string>

#include "screen/ui.h"

namespace qv {

enum class CodeMode { Method, Number, Raw };

// Starts one column right of the cursor, blanks 11 columns, reads its first key on entry;
// Esc gives an empty text.
std::string EditText(Ui& ui, char low, char high, int maxLength);
// Starts at the cursor, blanks 3 columns, takes ui.keyCode as its first key; Esc gives "000"
// (raw mode: the text typed so far); method mode gives "000" for fewer than 2 characters.
std::string EditCode(Ui& ui, char low, char high, int maxLength, CodeMode mode);
// Starts at the cursor, blanks 12 columns (5 on the wheel-parameter screen), takes ui.keyCode
// as its first key; Esc gives an empty text; the text is cut before its first blank.
std::string EditValue(Ui& ui, char low, char high, int maxLength);

}  // namespace qv
