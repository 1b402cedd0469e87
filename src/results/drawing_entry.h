#pragma once
// One add, edit or delete of a drawing in the file screen's date field; every change is
// written to the results file at once and the store is read back from it.

#include "program.h"

namespace qv {

enum class DateEntry {
  OpeningKey,  // the key typed on the file screen (ui.keyCode) is the date's first character
  FreshKey,    // the first drawing of a new file: the date field waits for its first key
};

void EnterDrawing(Program& prog, DateEntry entry);

}  // namespace qv
