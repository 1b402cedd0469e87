// The console of Windows: it moves its cursor and has colours once it takes virtual-terminal
// sequences, which the session asks of it, and it takes UTF-8, which the session sets; TERM
// names no terminal there. NO_COLOR still asks for the monochrome display.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qv {

// Windows has no locales of that kind: the character set is the one a name such as
// "en_US.UTF-8" gives after its dot (as a POSIX shell brought along would set it), else ASCII.
std::string LocaleCharacterSet(const char* lcAll, const char* lcCtype, const char* lang) {
  return CharacterSetOfName(CharacterLocaleName(lcAll, lcCtype, lang));
}

TerminalSetup TerminalSetup::FromEnvironment() {
  TerminalSetup setup;
  setup.monochrome = MonochromeTerminal(nullptr, std::getenv("NO_COLOR"));
  setup.term = "";
  setup.cursorAddressing = true;
  setup.glyphs = TerminalGlyphs::For("UTF-8", LineDrawingStrings{});
  return setup;
}

}  // namespace qv
