/*
 * Draws two text banners directly on the screen. The opening one places its rows by coordinates,
 * plays a short tone after nearly every row through a helper that remembers the pitch, and then
 * waits for a key. The closing one positions only its first line, lets line ends carry the rest
 * down, and returns without waiting.
 */
#include "help/banners.h"

#include <array>
#include <string_view>

#include "screen/kit.h"

namespace qv {

namespace {

struct StartScreen {
  Ui& ui;
  // Lowered by 30 after each tone, so the first calls play 350, 320 and 290.
  int startTone = 350;

  void StartTone() {
    ui.platform.Sound(static_cast<uint16_t>(startTone));
    // The tone lasts for this delay; the one after NoSound is the silence that separates it from
    // the next.
    ui.platform.Delay(7);
    ui.platform.NoSound();
    ui.platform.Delay(10);
    startTone -= 30;
  }
  // Writes a row's text at its column, then a line end.
  void Row(int row, int column, std::string_view text) {
    TextScreen& s = ui.screen();
    s.GotoXY(column, row);
    s.Write(text);
    s.Write("\r\n");
  }
};

constexpr std::array<std::string_view, 7> kFarewellBanner = {
    "$$$$   $   $   $$    $   $    $$$",  "$   $  $   $  $  $   $  $    $   $",
    "$ $$   $   $  $      $ $      $$",   "$$     $   $  $      $$         $",
    "$ $$   $   $  $      $ $         $", "$   $  $   $  $  $   $  $    $   $",
    "$$$$    $$$    $$    $   $    $$$",
};

}  // namespace

void ShowStartScreen(Ui& ui) {
  // One object serves the whole screen, since it carries the pitch from row to row; a new call
  // starts at 350 again.
  StartScreen st{ui};
  TextScreen& s = ui.screen();
  // The window and the colours are set before ClrScr so that they are in force when it clears.
  s.Window(1, 1, 80, 25);
  ui.Bg(Colour::Black);
  ui.Fg(Colour::LightBlue);
  s.ClrScr();
  for (int row = 1; row <= 3; ++row) {
    st.Row(row, 1, "");
    st.StartTone();
  }
  st.Row(4, 27, "Q U O R V A N T I X E L");
  st.StartTone();
  st.Row(5, 1, "");
  st.StartTone();
  st.Row(6, 17, "Welcome to Quorvantixel, the lottery analyst, version " + std::string(kVersion));
  st.StartTone();
  st.Row(7, 3, "I believe that this version will increase your chances of winning");
  st.StartTone();
  st.Row(8, 3, "lottery even more than any previous releases or any other program.");
  st.StartTone();
  for (int row = 9; row <= 11; ++row) {
    st.Row(row, 1, "");
    st.StartTone();
  }
  // Rows 12 and 13 share one tone. Row 13 is left empty here and gets its heading below, after the
  // change of colour.
  st.Row(12, 1, "");
  st.Row(13, 1, "");
  st.StartTone();
  ui.Fg(Colour::Cyan);
  st.Row(13, 29, "D I S C L A I M E R");
  st.StartTone();
  st.Row(14, 1, "");
  st.StartTone();
  // At 79 characters this row nearly fills the 80 columns, so a longer wording needs another row.
  st.Row(15, 1, "Neither the maker of Quorvantixel nor its author will be liable for any damages");
  st.StartTone();
  st.Row(16, 2, "arising from the use of this program, including lost money and damaged");
  st.StartTone();
  st.Row(17, 24, "hardware, software or health.");
  st.StartTone();
  ui.Fg(Colour::LightRed);
  st.Row(19, 29, "I M P O R T A N T");
  st.StartTone();
  st.Row(20, 1, "");
  st.Row(21, 3, "Lotteries are games of chance: no method can promise the jackpot, and past");
  st.StartTone();
  st.Row(22, 3, "drawings only hint at the next. Never play more than you can afford to lose.");
  st.StartTone();
  ui.platform.Delay(100);
  ui.Fg(Colour::Yellow);
  Tone(ui.platform, 500, 10);
  st.Row(24, 27, "Press any key to start");
  ui.platform.ReadKey();
}

void ShowFarewell(Ui& ui) {
  TextScreen& s = ui.screen();
  // Ending the window at row 24 keeps row 25 out of ClrScr's reach.
  s.Window(1, 1, 80, 24);
  ui.Bg(Colour::Black);
  ui.Fg(Colour::White);
  s.ClrScr();
  s.GotoXY(10, 5);
  // The two line ends lead from row 5 to row 7, so the seven banner rows fill rows 7 to 13, each
  // starting at column 22 after its 21 blanks.
  s.Write("HAVE A NICE\r\n\r\n");
  for (std::string_view line : kFarewellBanner) {
    s.Write(std::string(21, ' '));
    s.Write(line);
    s.Write("\r\n");
  }
}

}  // namespace qv
