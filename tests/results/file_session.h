#pragma once
// Sessions of the file menu on the headless platform: key scripts, the file panel read back
// by its own positions, and small results files.

#include <string>
#include <string_view>

#include "results/file_menu.h"
#include "screen/keys.h"
#include "support/session.h"

namespace qv::test {

class FileSession : public Session {
 protected:
  // Runs the file menu through a script that leaves it again.
  void Run(std::string_view keys) {
    RunThrough(keys, [this] { RunFileMenu(prog); });
  }
  // Runs the file menu until the script runs out, so the screen can be read at that point.
  void RunUntilOut(std::string_view keys) {
    Session::RunUntilOut(keys, [this] { RunFileMenu(prog); });
  }
  // A row of the file panel (window columns 24..55 from row 7), trailing blanks removed.
  std::string Panel(int row) const {
    std::string text = Text(6 + row, 24, 55);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  Colour PanelFg(int column, int row) const { return Fg(23 + column, 6 + row); }
  Colour PanelBg(int column, int row) const { return BgAt(23 + column, 6 + row); }
};

// n lines "m/d/93 a b c" with growing dates and numbers that differ line by line.
inline std::string NumberedDrawings(int n, int picks = 3) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text.append(std::to_string(1 + (i - 1) / 28))
        .append("/")
        .append(std::to_string(1 + (i - 1) % 28))
        .append("/93");
    for (int k = 1; k <= picks; ++k) text.append(" ").append(std::to_string(1 + (i + k) % 40));
    text += "\r\n";
  }
  return text;
}

}  // namespace qv::test
