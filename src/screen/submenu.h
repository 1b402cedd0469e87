#pragma once
// The loop every submenu shares (file, analysis, wheeling menus and the help topics), and the
// exit panel shown while a submenu's Exit item is highlighted.

#include <cstdint>
#include <functional>

#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/selection.h"
#include "screen/ui.h"

namespace qv {

struct Submenu {
  ScreenId menu = ScreenId::MainMenu;  // in the menu table; also the currentScreen while in front
  int items = 0;                       // N; item N is the Exit item
  Colour itemBackground = Colour::Blue, itemForeground = Colour::LightCyan;
  Colour highlightBackground = Colour::Red, highlightForeground = Colour::White;
  int keyHintLine = keyhints::Menu;
  std::function<void()> drawScreen;       // the menu screen
  std::function<void(int item)> preview;  // the panel of a highlighted item 1..N-1
  std::function<void()> beforeExitPanel;  // optional: drawn just before the exit panel
  std::function<void(int item)> action;   // Enter on an item 1..N-1
};

// A submenu's items 1..N: the digits, Home, End, Down and Up.
constexpr SelectionMoves SubmenuMoves(int items) {
  return {1, items, true};
}

// Runs the loop until Esc or Enter on the Exit item. The selection is the owner's variable.
void RunSubmenu(Ui& ui, const Submenu& menu, uint8_t& selection);

// The small "MAIN MENU" panel with prompt 12.
void ShowExitPanel(Ui& ui);

}  // namespace qv
