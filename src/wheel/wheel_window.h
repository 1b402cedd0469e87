#pragma once
// The wheel run behind the wheeling menu's "Wheel" item: checks the parameters, writes the
// heading of the wheel report, builds the wheel with its echo in the wheel window, and counts
// the report's lines for paging.

#include <string>

#include "program.h"

namespace qv {

inline constexpr Rect kWheelWindow{22, 6, 75, 22};

// Moves the non-empty number slots to the front in their order and empties the slots after
// them; returns the count of numbers.
int MoveWheelNumbersToFront(WheelParameters& w);

void RunWheel(Program& prog);

}  // namespace qv
