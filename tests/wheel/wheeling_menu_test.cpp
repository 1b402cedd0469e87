#include "wheel/wheeling_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/recorded_report.h"
#include "support/session.h"
#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"
#include "wheel/wheel_window.h"

namespace qv {
namespace {

class WheelingMenu : public test::Session {
 protected:
  WheelingMenu() { prog.ui.mainMenuSelection = 3; }

  void SetParameters(std::vector<int> numbers, int picks, int guarantee) {
    prog.wheel.wheelNumbers.fill(0);
    for (size_t i = 0; i < numbers.size(); ++i)
      prog.wheel.wheelNumbers[i + 1] = static_cast<uint8_t>(numbers[i]);
    prog.wheel.picksPerTicket = static_cast<uint8_t>(picks);
    prog.wheel.guarantee = static_cast<uint8_t>(guarantee);
  }
  void SetNumbers1To(int v, int picks, int guarantee) {
    std::vector<int> numbers;
    for (int i = 1; i <= v; ++i) numbers.push_back(i);
    SetParameters(numbers, picks, guarantee);
  }
  // Runs the menu loop on a key script that leaves it.
  void Menu(const std::string& script) {
    Keys(script);
    RunWheelingMenu(prog);
    EXPECT_EQ(platform.PendingKeyBytes(), 0u);
  }
  std::string Report() const { return dir.ReadFile("wheel.lot"); }
  std::vector<int> Slots() const {
    return std::vector<int>(prog.wheel.wheelNumbers.begin() + 1, prog.wheel.wheelNumbers.end());
  }
  bool Beeped() const { return Heard({800, 250}); }
};

// The ticket lines of a whole wheel, as the engine writes them.
std::vector<std::string> TicketLines(int v, int p, int g) {
  test::RecordedReport sink;
  WheelInput in;
  in.numberCount = v;
  in.picks = p;
  in.guarantee = g;
  for (int j = 1; j <= v; ++j) in.numbers[static_cast<size_t>(j)] = static_cast<uint8_t>(j);
  BuildWheel(in, sink, [] { return false; });
  return sink.window;
}

// Keys queued in a script are waiting at once and would interrupt a run; a key after this
// arrives only once the run is over.
constexpr std::string_view kAfterTheRun = " wait:100000 ";

TEST_F(WheelingMenu, MenuScreenAndItsPreviews) {
  // The script runs out at the next key: the screen is the one that waits for it.
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_SCREEN(2, {
                       "╔══════════════════════════════════════════════════════════════════════════════╗",
                       "║                           ┌───────────────┐                                  ║",
                       "║                           │ WHEELING MENU │                                  ║",
                       "║                           └───────────────┘                                  ║",
                   });
  EXPECT_EQ(Text(9, 4, 19), "Enter Parameters");
  EXPECT_EQ(Fg(4, 9), Colour::White);  // highlighted: White on Red
  EXPECT_EQ(BgAt(4, 9), Colour::Red);
  EXPECT_EQ(Text(13, 4, 19), "Wheel           ");
  EXPECT_EQ(Fg(4, 13), Colour::LightCyan);  // LightCyan on Blue
  EXPECT_EQ(BgAt(4, 13), Colour::Blue);
  EXPECT_EQ(Row(24), "                                                         Keys: ↑↓ ENTER TAB ESC");
  EXPECT_EQ(prog.ui.currentScreen, ScreenId::WheelingMenu);
  // Item 1 previews the parameter box with no field highlighted.
  EXPECT_EQ(Text(8, 27, 34), "Picks: 0");
  EXPECT_EQ(BgAt(34, 8), Colour::Blue);
  EXPECT_NE(Row(25).find("Press ENTER to Choose Parameters for wheeling"), std::string::npos);

  // Item 2 previews the wheel window with its explanation while no wheel is current.
  Keys("2");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_EQ(platform.tones().back(), (ToneRecord{330, 5}));
  EXPECT_SCREEN(9, {
                       "║  Enter Parameters   When active, this window will display different          ║",
                       "║                     tickets created from numbers in Enter Parameters         ║",
                       "║                     window.                                                  ║",
                   });
  EXPECT_EQ(Text(21, 31, 58), "Press ENTER to wheel numbers");
  EXPECT_EQ(Fg(31, 21), Colour::Green);
  EXPECT_EQ(BgAt(31, 21), Colour::Black);  // DarkGray as a background shows as black
  EXPECT_EQ(Fg(23, 9), Colour::Cyan);
  EXPECT_NE(Row(25).find("Press ENTER to wheel numbers"), std::string::npos);

  // Item 3 previews the exit panel.
  Keys("End");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_EQ(Text(17, 35, 43), "MAIN MENU");
}

TEST_F(WheelingMenu, CompleteRunOfFourNumbers) {
  SetNumbers1To(4, 2, 1);
  Keys("Down Enter");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);  // back in the menu, waiting for a key
  EXPECT_EQ(Report(),
            "   Wheel 4 numbers to pick 2, guarantee 1\r\n"
            "\r\n"
            "1:   3  4\r\n"
            "2:   1  2\r\n"
            "\r\n"
            "Total 6 combinations checked\r\n");
  EXPECT_EQ(prog.wheelState.wheelLineCount, 7);
  EXPECT_TRUE(prog.wheelState.wheelValid);
  // The menu's preview shows the page of the report.
  EXPECT_SCREEN(6, {
                       "║                       Wheel 4 numbers to pick 2, guarantee 1                 ║",
                       "║                                                                              ║",
                       "║                    1:   3  4                                                 ║",
                       "║  Enter Parameters  2:   1  2                                                 ║",
                       "║                                                                              ║",
                       "║                    Total 6 combinations checked                              ║",
                   });
  EXPECT_EQ(Fg(23, 8), Colour::LightGray);
}

TEST_F(WheelingMenu, TheRunEchoesTicketsBelowItsHeading) {
  SetNumbers1To(18, 6, 5);
  RunWheel(prog);
  const std::vector<std::string> tickets = TicketLines(18, 6, 5);
  ASSERT_EQ(tickets.size(), 756u);
  // The heading stays on row 6; the last 15 tickets scrolled into rows 7..21, the bottom row
  // left for the next line.
  EXPECT_EQ(Text(6, 22, 63), "   Wheel 18 numbers to pick 6, guarantee 5");
  for (int row = 7; row <= 21; ++row) {
    const std::string& line = tickets[tickets.size() - 15 + static_cast<size_t>(row - 7)];
    EXPECT_EQ(Text(row, 22, 21 + static_cast<int>(line.size())), line) << Dump();
  }
  EXPECT_EQ(Text(22, 22, 75), std::string(54, ' '));
  EXPECT_EQ(Fg(22, 7), Colour::White);  // White on DarkGray
  EXPECT_EQ(BgAt(22, 7), Colour::Black);
  EXPECT_NE(Row(25).find("Wheeling in progress. Press any key to Interrupt"), std::string::npos);
  EXPECT_EQ(prog.wheelState.wheelLineCount, 761);
}

// A full wheel of 18 numbers has more report lines than a 16-bit top line would reach: End
// still shows the last page.
TEST_F(WheelingMenu, PagingTheLargestFullWheel) {
  SetNumbers1To(18, 9, 9);
  RunWheel(prog);
  EXPECT_EQ(prog.wheelState.wheelLineCount, 1 + 2 + 48620 + 1);
  Keys("End");
  EXPECT_THROW(PageWheel(prog), ScriptExhausted);
  EXPECT_EQ(prog.wheelState.firstShownWheelLine, 48624 - 17);
  EXPECT_EQ(Text(6, 22, 28), "48605: ");  // line 48607: ticket 48605
  EXPECT_EQ(Text(21, 22, 28), "48620: ");
  Keys("PgDn Down");
  EXPECT_THROW(PageWheel(prog), ScriptExhausted);
  EXPECT_EQ(prog.wheelState.firstShownWheelLine, 48624 - 17);
}

TEST_F(WheelingMenu, AKeyInterruptsTheRunAndReachesTheMenu) {
  SetNumbers1To(18, 6, 5);
  // Enter starts the run; Esc arrives after 2000 polls, during the search.
  Menu("Down Enter wait:2000 Esc");
  const std::string report = Report();
  const std::vector<std::string> tickets = TicketLines(18, 6, 5);
  std::string expected = "   Wheel 18 numbers to pick 6, guarantee 5\r\n\r\n";
  size_t written = 0;
  while (expected.size() < report.size() && written < tickets.size()) expected += tickets[written++] + "\r\n";
  EXPECT_EQ(report, expected);
  EXPECT_GT(written, 39u);
  EXPECT_LT(written, tickets.size());
  EXPECT_EQ(prog.wheelState.wheelLineCount, static_cast<int>(written) + 3);
  EXPECT_TRUE(prog.wheelState.wheelValid);  // an interrupted wheel is current until a change

  // A 1 interrupts instead: it highlights "Enter Parameters", and Enter opens that screen.
  prog.MarkWheelOutOfDate();
  Keys("Down Enter wait:50 1 Enter");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_EQ(Row(24), "F1= FILL/CLEAR   F2= FILL W/METHOD                        ARROWS DIGITS TAB ESC");
  const std::string shorter = Report();
  EXPECT_EQ(shorter.substr(shorter.size() - 2), "\r\n");
  EXPECT_EQ(shorter.find("Total"), std::string::npos);
  EXPECT_EQ(prog.wheelState.wheelLineCount,
            1 + static_cast<int>(std::count(shorter.begin(), shorter.end(), '\n')));
}

TEST_F(WheelingMenu, WheelTwiceBuildsThenPages) {
  SetNumbers1To(16, 8, 5);  // 30 tickets and the total: 34 lines
  Menu("Down Enter" + std::string(kAfterTheRun) + "Esc");
  EXPECT_EQ(prog.wheelState.wheelLineCount, 35);
  const std::string built = Report();

  // The second Enter pages: End shows from line 18 (35 - 17).
  Menu("Down Enter End Esc Esc");  // nothing is built, so no key waits
  EXPECT_EQ(Report(), built);
  EXPECT_EQ(prog.wheelState.firstShownWheelLine, 18);
  Keys("Down Enter End");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_EQ(prog.wheelState.firstShownWheelLine, 18);  // from 1 again on entering the menu
  const std::vector<std::string> tickets = TicketLines(16, 8, 5);
  ASSERT_EQ(tickets.size(), 30u);
  EXPECT_EQ(Text(6, 22, 21 + static_cast<int>(tickets[15].size())), tickets[15]);  // line 18
  EXPECT_EQ(Text(7, 22, 21 + static_cast<int>(tickets[16].size())), tickets[16]);
  EXPECT_EQ(Text(21, 22, 30), "         ");
  EXPECT_EQ(Text(22, 22, 53), "Total 12870 combinations checked");
  EXPECT_EQ(Text(25, 1, 80).find("Press ESC to return to the WHEELING MENU") != std::string::npos, true);
  EXPECT_EQ(Row(24).substr(0, 15), "CTRL+P to Print");
}

TEST_F(WheelingMenu, CtrlPPrintsTheReport) {
  SetNumbers1To(4, 2, 1);
  Menu("Down Enter" + std::string(kAfterTheRun) + "Enter Ctrl+P Esc Esc");
  EXPECT_EQ(platform.printed(),
            "Quorvantixel version 2.5s\r\n\r\n"
            "WHEELING of numbers: \r\n\r\n" +
                Report() + "\r\n\r\n");
}

// What Ctrl+P leaves in the printer file is a copy check-wheel reads: each printed wheel, by
// its place among the printouts.
TEST_F(WheelingMenu, ThePrintedWheelsAreReadBackByTheCheck) {
  SetNumbers1To(7, 3, 2);
  Menu("Down Enter" + std::string(kAfterTheRun) + "Enter Ctrl+P Esc Esc");
  const std::string first = Report();
  prog.MarkWheelOutOfDate();
  SetNumbers1To(9, 4, 3);
  Menu("Down Enter" + std::string(kAfterTheRun) + "Enter Ctrl+P Esc Esc");
  const std::string second = Report();
  ASSERT_NE(first, second);
  const std::string printed = platform.printed();
  for (const auto& [index, report] :
       std::vector<std::pair<int, std::string>>{{1, first}, {2, second}, {0, second}}) {
    SCOPED_TRACE(index);
    const WheelReportReading copy = ReadWheelReport(printed, index);
    ASSERT_TRUE(copy.ok()) << copy.error << " at line " << copy.errorLine;
    const WheelReportReading original = ReadWheelReport(report);
    EXPECT_TRUE(copy.printed);
    EXPECT_TRUE(copy.complete);
    EXPECT_EQ(copy.tickets, original.tickets);
    EXPECT_EQ(copy.numbers, original.numbers);
  }
}

TEST_F(WheelingMenu, UnusableParametersAreRefused) {
  struct Case {
    std::vector<int> numbers;
    int picks, guarantee;
    int message;
    std::vector<int> movedSlots;
  };
  const std::vector<int> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<Case> cases = {
      // Numbers in slots 2, 5 and 9 with three picks: too few numbers; the slots stay moved.
      {{0, 11, 0, 0, 22, 0, 0, 0, 33}, 3, 1, 5, {11, 22, 33}},
      {{1, 2, 3, 4, 5, 6, 7}, 5, 6, 6, {1, 2, 3, 4, 5, 6, 7}},
      // The start values without a results file and those of a ten-number lottery.
      {twelve, 0, 0, 5, twelve},
      {twelve, 10, 10, 5, twelve},
      {twelve, 6, 0, 6, twelve},
      {twelve, 1, 1, 5, twelve},
      // A guarantee above the picks is refused for it even when the picks are too few to wheel.
      {twelve, 0, 3, 6, twelve},
      {twelve, 1, 2, 6, twelve},
      // Too few numbers comes first, whatever the guarantee.
      {{1}, 1, 2, 5, {1}},
  };
  for (const auto& c : cases) {
    SetParameters(c.numbers, c.picks, c.guarantee);
    platform.ClearTones();
    const long long before = platform.clockMs();
    RunWheel(prog);
    const std::string text = c.message == 5 ? "Error in Parameters! Please add more Numbers or decrease Picks"
                                            : "Error in Parameters! Please decrease Gurantee";
    EXPECT_NE(Row(25).find(text), std::string::npos) << c.picks << "/" << c.guarantee << "\n" << Dump();
    EXPECT_TRUE(Beeped());
    EXPECT_EQ(platform.clockMs() - before, 250 + 2200);
    EXPECT_FALSE(prog.wheelState.wheelValid);
    EXPECT_FALSE(dir.Exists("wheel.lot"));
    std::vector<int> slots = c.movedSlots;
    slots.resize(18, 0);
    EXPECT_EQ(Slots(), slots);
  }
  // Through the menu: after the message the menu still offers to wheel.
  Keys("Down Enter");
  EXPECT_THROW(RunWheelingMenu(prog), ScriptExhausted);
  EXPECT_NE(Row(25).find("Press ENTER to wheel numbers"), std::string::npos);
  EXPECT_FALSE(dir.Exists("wheel.lot"));
}

TEST_F(WheelingMenu, NumbersMoveToTheFrontBeforeTheRun) {
  SetParameters({0, 11, 0, 0, 22, 0, 0, 0, 33}, 2, 1);
  Menu("Down Enter" + std::string(kAfterTheRun) + "Esc");
  EXPECT_EQ(Slots(), (std::vector<int>{11, 22, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Report(),
            "   Wheel 3 numbers to pick 2, guarantee 1\r\n\r\n"
            "1:  22 33\r\n"  // its mirror 11 22 shares 22 with it
            "\r\n"
            "Total 3 combinations checked\r\n");
}

TEST_F(WheelingMenu, NumbersAboveNinetyNineAreWheeledAsTheyAre) {
  SetParameters({150, 7, 0, 255}, 2, 2);
  RunWheel(prog);
  EXPECT_EQ(Report(),
            "   Wheel 3 numbers to pick 2, guarantee 2\r\n\r\n"
            "1:   7255\r\n"
            "2: 150255\r\n"
            "3:   7150\r\n"
            "\r\n");
}

TEST_F(WheelingMenu, AChangedParameterWheelsAgain) {
  SetNumbers1To(4, 2, 1);
  Menu("Down Enter" + std::string(kAfterTheRun) + "Esc");
  // Picks 3 typed on the parameter screen discards the wheel; "Wheel" builds the new one.
  Menu("Enter 3 Enter Esc Down Enter" + std::string(kAfterTheRun) + "Esc");
  EXPECT_EQ(Report().substr(0, 41), "   Wheel 4 numbers to pick 3, guarantee 1");
  EXPECT_EQ(prog.wheelState.wheelLineCount, 6);
}

}  // namespace
}  // namespace qv
