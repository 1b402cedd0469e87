#pragma once
// The "Enter Parameters" screen of the wheeling menu: the picks per ticket, the guarantee and
// the 18 number slots, edited in the box (25,7)-(70,20).

#include "program.h"

namespace qv {

// The fields of the screen, in the order Down walks them: Picks, Guarantee, slots 1..18.
inline constexpr int kNoWheelField = -2;
inline constexpr int kPicksField = -1;
inline constexpr int kGuaranteeField = 0;
// Slot i is field i (1..18).

inline constexpr Rect kWheelParameterWindow{25, 7, 70, 20};

// The screen loop; returns on Esc or Tab, or after F2 with a code that names no usable method.
void EditWheelParameters(Program& prog);
// The labels and values, the highlighted field's value on Red; parks the cursor on that value.
void DrawWheelParameters(Program& prog, int highlighted);
// The message line cleared, the box, prompt 31 and the fields with none highlighted.
void DrawWheelParameterFrame(Program& prog);

// The field after a cursor key on the screen (Down, Up, Home, End, Right, Left); any other key
// leaves the field as it is.
int NextWheelField(int field, uint8_t keyCode);

}  // namespace qv
