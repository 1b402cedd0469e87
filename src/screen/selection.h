#pragma once
// How the cursor keys walk a screen's items or fields, and how a labelled field is drawn. Every
// menu and form of the program moves and draws its selection through these.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "screen/keys.h"
#include "screen/ui.h"

namespace qv {

// The items or fields first..last of one screen and the moves between them: Down and Up by one
// (no wrap), Home to first, End to last; on menus the digits 1..9 select their item; Right and
// Left follow the screen's own tables (where each field goes, listed from field `first` on).
struct SelectionMoves {
  int first = 1;
  int last = 1;
  bool digitsSelect = false;
  std::span<const int8_t> right{};  // empty: Right is no move on this screen
  std::span<const int8_t> left{};
};

// The item or field a key moves to from `current`; nullopt when the key is no move on this
// screen (the screen may then act on it). A move that is blocked gives `current`.
constexpr std::optional<int> MoveSelection(const SelectionMoves& moves, int current, uint8_t keyCode) {
  const auto along = [&](std::span<const int8_t> table) -> std::optional<int> {
    if (table.empty()) return std::nullopt;
    const int index = current - moves.first;
    if (index < 0 || index >= static_cast<int>(table.size())) return current;
    return table[static_cast<size_t>(index)];
  };
  switch (keyCode) {
    case key::Down: return current < moves.last ? current + 1 : current;
    case key::Up: return current > moves.first ? current - 1 : current;
    case key::Home: return moves.first;
    case key::End: return moves.last;
    case key::Right: return along(moves.right);
    case key::Left: return along(moves.left);
    default: break;
  }
  if (moves.digitsSelect && keyCode >= '1' && keyCode <= '9') {
    const int item = keyCode - '0';
    if (item >= moves.first && item <= moves.last) return item;
  }
  return std::nullopt;
}

// A field's value at (column, row) of the current window: LightGray, on Red when it is the
// current field, else on Blue. The background is Blue again afterwards.
void DrawFieldValue(Ui& ui, int column, int row, std::string_view value, bool current);

// Where a labelled field stands in its window.
struct FieldPlace {
  int labelColumn = 1;
  int row = 1;
  int valueColumn = 1;
};

// A field's label White on Blue, then its value as DrawFieldValue draws it.
void DrawLabelledField(Ui& ui, const FieldPlace& place, std::string_view label, std::string_view value,
                       bool current);

// Opens a form: the message line cleared, the window made the work window inside a box, the
// form's prompt shown, and the window cleared in Blue.
void OpenFormWindow(Ui& ui, const Rect& window, int prompt);

// Leaves the cursor on a field's value, where the field opens when a key is typed.
void ParkCursorOn(Ui& ui, const FieldPlace& place);

}  // namespace qv
