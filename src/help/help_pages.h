#pragma once
// The introduction and instruction pages: the topic menu on the left and, beside it, the page of
// the highlighted topic.

#include "program.h"
#include "screen/ui.h"

namespace qv {

inline constexpr int kHelpTopics = 8;  // topic 8 is Exit
inline constexpr Rect kHelpPageWindow{18, 5, 79, 22};

// The help loop of main-menu item 4; returns when the user leaves.
void RunHelpPages(Program& prog);
// The help's menu screen: the work area in White on Blue with its boxed title, no frame.
void ShowHelpScreen(Ui& ui);
// The page of a topic 1..7 in the page window, which stays the work window.
void ShowHelpPage(Ui& ui, int topic);

}  // namespace qv
