#pragma once
// The loop every form shares (the file screen, Choose Methods, Options and the wheel
// parameters), as the submenus share RunSubmenu.

#include <cstdint>
#include <functional>

#include "screen/selection.h"
#include "screen/ui.h"

namespace qv {

struct Form {
  SelectionMoves moves;  // the walk between the fields
  // Optional: the walk of this turn, for a form whose reachable fields change; it replaces
  // `moves`, and a field beyond its last becomes its last.
  std::function<SelectionMoves()> movesNow;
  std::function<int(int field)> prompt;  // the prompt shown while the field is current
  std::function<void(int field)> draw;   // the form with the field current
  // A key that is no move, on the current field (which it may change); false leaves the form.
  std::function<bool(int& field, uint8_t code)> act;
};

// Each turn shows the current field's prompt, draws the form and reads a key: Tab and Esc
// leave, a move goes to its field, any other key goes to the form's `act`.
void RunForm(Ui& ui, const Form& form, int field);

}  // namespace qv
