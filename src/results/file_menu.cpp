/*
 * Presents the file menu by filling a Submenu with colours and callbacks and handing it to
 * RunSubmenu. Items 1 and 2 each have a preview and an action; the third has neither here. The
 * callbacks hold references to prog and its ui, so both must outlive the run.
 */
#include "results/file_menu.h"

#include "results/file_screen.h"
#include "results/results_display.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/submenu.h"

namespace qv {

namespace {

constexpr int kFileMenuItems = 3;
constexpr int kItemConfigure = 1;
constexpr int kItemDisplay = 2;

}  // namespace

void RunFileMenu(Program& prog) {
  Ui& ui = prog.ui;
  prog.results.previewMode = true;
  // A local variable, so the highlight starts on Configure at each call.
  uint8_t selection = kItemConfigure;
  Submenu menu;
  menu.menu = ScreenId::FileMenu;
  menu.items = kFileMenuItems;
  menu.itemBackground = Colour::Blue;
  menu.itemForeground = Colour::LightCyan;
  menu.highlightBackground = Colour::Red;
  menu.highlightForeground = Colour::LightCyan;
  menu.keyHintLine = keyhints::Menu;
  menu.drawScreen = [&ui] { DrawMenuScreen(ui, "FILE MENU", 31, 3); };
  menu.preview = [&prog](int item) {
    if (item == kItemConfigure) DrawFileScreen(prog);
    if (item == kItemDisplay) DrawResultsList(prog);
  };
  menu.beforeExitPanel = [&ui] {
    EraseBox(ui, kFileScreenWindow.left, kFileScreenWindow.top, kFileScreenWindow.right,
             kFileScreenWindow.bottom);
  };
  menu.action = [&prog](int item) {
    if (item == kItemConfigure) RunFileScreen(prog);
    // More drawings than the preview shows make the Display item worth opening.
    if (item == kItemDisplay && prog.store.drawingCount > kPreviewedDrawings) RunResultsDisplay(prog);
  };
  RunSubmenu(ui, menu, selection);
}

}  // namespace qv
