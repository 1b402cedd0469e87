/*
 * Drives a three-item submenu with scripted keys and records which items it previews and which it
 * acts on. The last item is the exit: it gets the panel instead of a preview, and Enter on it ends
 * the run.
 */
#include "screen/submenu.h"

#include "screen/kit.h"
#include "support/session.h"

namespace qv {
namespace {

class SubmenuTest : public test::Session {
 protected:
  std::vector<int> actions;
  std::vector<int> previews;
  uint8_t selection = 1;

  // The callbacks capture this, so the returned menu must not outlive the fixture.
  Submenu FileLike() {
    Submenu m;
    m.menu = ScreenId::FileMenu;
    m.items = 3;
    m.itemForeground = Colour::LightCyan;
    m.highlightForeground = Colour::LightCyan;
    m.drawScreen = [this] { DrawMenuScreen(prog.ui, "FILE MENU", 31, 3); };
    m.preview = [this](int item) { previews.push_back(item); };
    m.action = [this](int item) { actions.push_back(item); };
    return m;
  }
};

TEST_F(SubmenuTest, DigitsAndArrowsMoveEnterActsExitLeaves) {
  prog.ui.mainMenuSelection = 1;
  Keys("2 4 0 Enter Down Down Up Tab Home End Enter");
  RunSubmenu(prog.ui, FileLike(), selection);
  EXPECT_EQ(actions, (std::vector<int>{2, 2}));
  EXPECT_EQ(selection, 3);
  // One entry for each stop on item 1 or 2, even when the key moved nothing: 4 and 0 both preview
  // 2 again. Tab acts like Enter, which gives the second action.
  EXPECT_EQ(previews, (std::vector<int>{1, 2, 2, 2, 2, 2, 2, 1}));
}

TEST_F(SubmenuTest, ToneFollowsMainMenuItemAndEscLeaves) {
  prog.ui.mainMenuSelection = 3;
  Keys("Down Esc");
  RunSubmenu(prog.ui, FileLike(), selection);
  EXPECT_EQ(platform.tones(), (std::vector<ToneRecord>{{1000, 1}, {330, 5}, {1000, 1}, {330, 5}}));
  EXPECT_TRUE(actions.empty());
}

TEST_F(SubmenuTest, ExitItemShowsPanelWithPromptTwelve) {
  Keys("3");
  // The menu waits for a key after the 3, and the exhausted script throws, leaving the screen as
  // drawn for the checks.
  EXPECT_THROW(RunSubmenu(prog.ui, FileLike(), selection), ScriptExhausted);
  EXPECT_EQ(Row(25), std::string(20, ' ') + "Press ENTER to return to the MAIN MENU");
  EXPECT_EQ(Text(16, 33, 45), "┌───────────┐");
  EXPECT_EQ(Text(17, 33, 45), "│ MAIN MENU │");
  EXPECT_EQ(Text(18, 33, 45), "└───────────┘");
  EXPECT_EQ(Text(9, 4, 20), "Configure/Update ");
  EXPECT_EQ(Fg(4, 9), Colour::LightCyan);
  EXPECT_EQ(BgAt(4, 9), Colour::Blue);
  EXPECT_EQ(BgAt(4, 17), Colour::Red);  // Exit highlighted on Red
}

TEST_F(SubmenuTest, ExitPanelSitsLowerOnAnalysisAndHelpScreens) {
  prog.ui.currentScreen = ScreenId::HelpTopics;
  ShowExitPanel(prog.ui);
  EXPECT_EQ(Text(20, 35, 43), "MAIN MENU");
  // Three rows lower than the panel at rows 16 to 18 above.
  EXPECT_EQ(prog.ui.workWindow, (Rect{28, 19, 59, 21}));
}

}  // namespace
}  // namespace qv
