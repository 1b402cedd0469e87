// The terminal of a POSIX system: TERM and its terminal description say whether it can move
// its cursor, whether it has colours and how it draws lines; the locale says its character set.
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminal_type.h"

namespace qv {

std::string LocaleCharacterSet(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = CharacterLocaleName(lcAll, lcCtype, lang);
  if (!name) return CharacterSetOfName(name);
  // The locale asked about alone, so that the program's own locale stays "C".
  if (const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, locale_t{})) {
    std::string set = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return set;
  }
  return CharacterSetOfName(name);
}

TerminalSetup TerminalSetup::FromEnvironment() {
  TerminalSetup setup;
  const char* term = std::getenv("TERM");
  setup.monochrome = MonochromeTerminal(term, std::getenv("NO_COLOR"));
  setup.term = term ? term : "";
  const std::vector<std::filesystem::path> descriptions =
      TerminfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
  setup.cursorAddressing = TerminalCanAddressCursor(term, descriptions);
  const std::string characterSet =
      LocaleCharacterSet(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  setup.glyphs = TerminalGlyphs::For(characterSet, IsUtf8CharacterSet(characterSet)
                                                       ? LineDrawingStrings{}
                                                       : TerminalLineDrawing(term, descriptions));
  return setup;
}

}  // namespace qv
