#pragma once
// What every screen draws with: the platform and the state of the text-screen kit.

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/report_buffer.h"

namespace qv {

// The menu or screen in front (currentScreen); the menus 1..6 of the menu table carry the
// numbers of their screens. The numbers are data of the program: the input fields and the exit
// panel read them, and the options screen sets the wheeling menu's number.
enum class ScreenId : uint8_t {
  MainMenu = 1,
  FileMenu = 2,
  FileFields = 3,  // the file screen's fields, and the menu of their labels
  AnalysisMenu = 4,
  WheelingMenu = 5,
  HelpTopics = 6,
  WheelParameters = 100,
};

struct Ui {
  explicit Ui(Platform& p) : platform(p) {}

  Platform& platform;
  TextScreen& screen() { return platform.screen(); }

  Palette palette;
  bool monochromeMode = false;
  std::array<uint8_t, 11> hitColours = kHitColours;
  Rect workWindow{1, 1, 80, 25};
  uint8_t keyCode = 0;  // the last key read by ReadKeyCode
  ScreenId currentScreen = ScreenId::MainMenu;
  uint8_t mainMenuSelection = 1;  // sets the pitch of every submenu's key tone

  std::array<ReportBuffer, kReportCount> reports{};
  ReportBuffer& report(ReportId id) { return reports[static_cast<size_t>(id)]; }

  // Colour helpers through the palette.
  void Fg(Colour c) { screen().TextColor(palette[c]); }
  void Bg(Colour c) { screen().TextBackground(palette[c]); }
  void SetWorkWindow(const Rect& r) {
    workWindow = r;
    screen().Window(r);
  }
};

}  // namespace qv
