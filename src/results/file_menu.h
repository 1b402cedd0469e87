#pragma once
// The file menu: main-menu item 1. Configure/Update opens the file screen, Display the paged
// results list; the preview of the highlighted item stands on the right.

#include "program.h"

namespace qv {

void RunFileMenu(Program& prog);

}  // namespace qv
