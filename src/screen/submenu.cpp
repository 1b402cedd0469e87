/*
 * Runs a submenu as a loop: draw the items and the panel of the selected one, wait for a key,
 * redraw the screen, then move, act or leave. The selection is the caller's and keeps its value on
 * leaving.
 */
#include "screen/submenu.h"

#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

void ShowExitPanel(Ui& ui) {
  const bool low = ui.currentScreen == ScreenId::AnalysisMenu || ui.currentScreen == ScreenId::HelpTopics;
  // The Exit items of these two menus stand lower than that of the other submenus, so the panel
  // moves down three rows.
  ui.workWindow = low ? Rect{28, 19, 59, 21} : Rect{28, 16, 59, 18};
  ShowPrompt(ui, prompt::ReturnToMainMenu);
  ui.Bg(Colour::Blue);
  ui.Fg(Colour::White);
  ui.screen().ClrScr();
  DrawBoxedTitle(ui, 8, 2, "MAIN MENU");
}

void RunSubmenu(Ui& ui, const Submenu& menu, uint8_t& selection) {
  menu.drawScreen();
  bool leave = false;
  while (!leave) {
    ShowKeyHints(ui, menu.keyHintLine);
    // Set again on each pass because an action may have put another screen in front, and
    // ShowExitPanel places its panel by it.
    ui.currentScreen = menu.menu;
    DrawMenu(ui, menu.menu, selection, menu.itemBackground, menu.itemForeground, menu.highlightBackground,
             menu.highlightForeground);
    if (selection == menu.items) {
      if (menu.beforeExitPanel) menu.beforeExitPanel();
      ShowExitPanel(ui);
    } else if (menu.preview) {
      menu.preview(selection);
    }
    uint8_t code = ReadKeyCode(ui);
    Tone(ui.platform, static_cast<uint16_t>(300 + 10 * ui.mainMenuSelection), 5);
    // Redrawn before the key is handled, so the old panel is gone when the next one is drawn.
    menu.drawScreen();
    if (code == key::Tab) code = key::Enter;
    // A digit just moves the selection; Enter is still needed to act.
    if (const auto next = MoveSelection(SubmenuMoves(menu.items), selection, code)) {
      selection = static_cast<uint8_t>(*next);
    } else if (code == key::Esc) {
      leave = true;
    } else if (code == key::Enter) {
      if (selection == menu.items) {
        leave = true;
      } else if (menu.action) {
        menu.action(selection);
        menu.drawScreen();
      }
    }
  }
}

}  // namespace qv
