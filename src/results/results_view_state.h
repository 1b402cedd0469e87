#pragma once
#include <cstdint>

namespace qv {

// State of the file menu, the file screen and the results display.
struct ResultsViewState {
  int32_t firstShownDrawing = 1;
  bool previewMode = false;
};

}  // namespace qv
