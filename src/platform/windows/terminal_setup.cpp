// The console of Windows: it moves its cursor and has colours once it takes virtual-terminal
// sequences, which the session asks of it; TERM names no terminal there. NO_COLOR still asks
// for the monochrome display.
#include <cstdlib>

#include "platform/terminal.h"

namespace qv {

TerminalSetup TerminalSetup::FromEnvironment() {
  TerminalSetup setup;
  setup.monochrome = MonochromeTerminal(nullptr, std::getenv("NO_COLOR"));
  setup.term = "";
  setup.cursorAddressing = true;
  return setup;
}

}  // namespace qv
