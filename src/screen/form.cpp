/*
 * Runs a form as a loop of prompt, drawing, key and action, keeping the current field itself and
 * leaving the rest to the form's callbacks.
 */
#include "screen/form.h"

#include "screen/keys.h"

namespace qv {

void RunForm(Ui& ui, const Form& form, int field) {
  for (;;) {
    // Worked out anew each turn, because the last action may have changed which fields can be
    // reached.
    const SelectionMoves moves = form.movesNow ? form.movesNow() : form.moves;
    if (field > moves.last) field = moves.last;
    ShowPrompt(ui, form.prompt(field));
    form.draw(field);
    uint8_t code = ReadKeyCode(ui);
    if (code == key::Tab) code = key::Esc;
    if (code == key::Esc) return;
    if (const auto next = MoveSelection(moves, field, code)) {
      field = *next;
    } else if (!form.act(field, code)) {
      return;
    }
  }
}

}  // namespace qv
