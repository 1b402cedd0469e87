#pragma once
// The Choose Methods screen: how many of the best-rated methods the prediction uses ("Best: ")
// and the ten methods the user names directly, each a code such as A12.

#include <array>
#include <cstdint>
#include <string_view>

#include "methods/prediction_list.h"
#include "program.h"
#include "screen/selection.h"

namespace qv {

inline constexpr Rect kChooseMethodsWindow{25, 7, 58, 20};

// Field 0 is "Best: ", fields 1..10 the method slots (1..5 in the left column, 6..10 in the
// right one). Right goes from "Best: " to slot 6 and from the left column to the slot beside it;
// Left goes from the right column back; the other moves stay.
inline constexpr int kBestMethodsField = 0;
inline constexpr std::array<int8_t, 11> kChosenMethodsRight = {6, 6, 7, 8, 9, 10, 6, 7, 8, 9, 10};
inline constexpr std::array<int8_t, 11> kChosenMethodsLeft = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
inline constexpr SelectionMoves kChooseMethodsMoves{kBestMethodsField, kChosenMethodSlots, false,
                                                    kChosenMethodsRight, kChosenMethodsLeft};

// The message line cleared, the box, prompt 21 and the fields with none highlighted.
void ShowChosenMethods(Program& prog);
// The fields with the given one (0..10) highlighted; the cursor then stands on its value.
void DrawChosenMethods(Program& prog, int current);
// The editing loop, until Esc or Tab.
void RunChooseMethods(Program& prog);

}  // namespace qv
