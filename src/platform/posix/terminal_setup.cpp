// The terminal of a POSIX system: TERM and its terminal description say whether it can move
// its cursor and whether it has colours.
#include <cstdlib>

#include "platform/terminal.h"
#include "platform/terminal_type.h"

namespace qv {

TerminalSetup TerminalSetup::FromEnvironment() {
  TerminalSetup setup;
  const char* term = std::getenv("TERM");
  setup.monochrome = MonochromeTerminal(term, std::getenv("NO_COLOR"));
  setup.term = term ? term : "";
  setup.cursorAddressing = TerminalCanAddressCursor(
      term, TerminfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
  return setup;
}

}  // namespace qv
