#pragma once
// What every screen draws with: the platform and the state of the text-screen kit.

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/report_buffer.h"

namespace qv {

// currentScreen values: the menu or screen in front.
inline constexpr uint8_t kScreenMainMenu = 1;
inline constexpr uint8_t kScreenFileMenu = 2;
inline constexpr uint8_t kScreenFileFields = 3;
inline constexpr uint8_t kScreenAnalysisMenu = 4;
inline constexpr uint8_t kScreenWheelingMenu = 5;
inline constexpr uint8_t kScreenHelpTopics = 6;
inline constexpr uint8_t kScreenWheelParameters = 100;

struct Ui {
  explicit Ui(Platform& p) : platform(p) {}

  Platform& platform;
  TextScreen& screen() { return platform.screen(); }

  Palette palette;
  bool monochromeMode = false;
  std::array<uint8_t, 11> hitColours = kHitColours;
  Rect workWindow{1, 1, 80, 25};
  uint8_t keyCode = 0;  // the last key read by ReadKeyCode
  uint8_t currentScreen = kScreenMainMenu;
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
