#pragma once
// The "Enter Parameters" screen of the wheeling menu: the picks per ticket, the guarantee and
// the 18 number slots, edited in the box (25,7)-(70,20).

#include <array>

#include "program.h"
#include "screen/selection.h"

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

// Where Right and Left go from each field, Picks first: Right walks Picks, Guarantee, slot 1
// and then along the rows of the three columns of slots (down the last column); Left walks back
// a column, and from the first column back through the fields.
inline constexpr std::array<int8_t, 20> kWheelFieldsRight = {
    kGuaranteeField, 1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 14, 15, 16, 17, 18, 18};
inline constexpr std::array<int8_t, 20> kWheelFieldsLeft = {
    kPicksField, kPicksField, kGuaranteeField, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline constexpr SelectionMoves kWheelFieldMoves{kPicksField, kWheelSlots, false, kWheelFieldsRight,
                                                 kWheelFieldsLeft};

}  // namespace qv
