// The parts of the terminal platform that need no terminal: the display mode and the locale's
// character set read from the environment, and the error report.
#include <gtest/gtest.h>

#include "platform/error_report.h"
#include "platform/terminal.h"

namespace qv {
namespace {

// Each case pairs a TERM value with a NO_COLOR value, and a null pointer stands for an unset
// variable, which is distinct from an empty one.
TEST(MonochromeTerminal, FromTermAndNoColor) {
  struct Case {
    const char* term;
    const char* noColor;
    bool monochrome;
  };
  // The near misses pin down the matching: "linux-m" and "xterm-mono" are monochrome but
  // "xterm-mouse" is not, so a plain search for "-m" would fail here.
  const Case cases[] = {
      {"xterm-256color", nullptr, false},
      {"screen", nullptr, false},
      {"tmux-256color", nullptr, false},
      {"linux", nullptr, false},
      {"vt100-am", nullptr, true},
      {"dumb", nullptr, true},
      {"vt100", nullptr, true},
      {"vt220", nullptr, true},
      {"vt52", nullptr, true},
      {"linux-m", nullptr, true},
      {"xterm-mono", nullptr, true},
      {"ansi-m", nullptr, true},
      {"vt102", nullptr, true},
      {"xterm-256color", "1", true},
      {"xterm-256color", "", false},  // an empty NO_COLOR does not count
      {nullptr, nullptr, false},
      {"xterm-mouse", nullptr, false},
  };
  // The message replaces null pointers by words, because streaming a null char pointer is
  // undefined.
  for (const auto& c : cases)
    EXPECT_EQ(MonochromeTerminal(c.term, c.noColor), c.monochrome)
        << (c.term ? c.term : "(no TERM)") << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)");
}

TEST(LocaleCharacterSet, FromLcAllLcCtypeOrLang) {
  struct Case {
    const char *lcAll, *lcCtype, *lang;
    const char* set;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ANSI_X3.4-1968"},  // nothing set: the C locale
      {"C", nullptr, "C.UTF-8", "ANSI_X3.4-1968"},    // LC_ALL first
      {"", nullptr, "C.UTF-8", "UTF-8"},              // an empty one does not count
      {nullptr, "C.UTF-8", "C", "UTF-8"},             // then LC_CTYPE
      {nullptr, nullptr, "POSIX", "ANSI_X3.4-1968"},
      // Locales this machine may not have: the set their name tells.
      {nullptr, nullptr, "qq_QQ.ISO-8859-1", "ISO-8859-1"},
      {"qq_QQ.utf8@euro", nullptr, nullptr, "utf8"},
      {nullptr, nullptr, "qq_QQ", "ANSI_X3.4-1968"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocaleCharacterSet(c.lcAll, c.lcCtype, c.lang), c.set)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
}

TEST(ErrorReport, NamesTheNumberTheMeaningAndTheFile) {
  EXPECT_EQ(IoErrorReport(IoError(kErrDiskWrite, "wheel.lot")),
            "Quorvantixel: I/O error 101 (disk write error) on wheel.lot");
  EXPECT_EQ(IoErrorReport(IoError(kErrFileNotFound, "quorvant.cfg")),
            "Quorvantixel: I/O error 2 (file not found) on quorvant.cfg");
  EXPECT_EQ(IoErrorReport(IoError(kErrPrinterNotReady, "lpt1.prn")),
            "Quorvantixel: I/O error 160 (printer not ready) on lpt1.prn");
  // A number without a known meaning drops the parenthesised part altogether instead of printing
  // it empty; the number and the file name stay.
  EXPECT_EQ(IoErrorReport(IoError(999, "x")), "Quorvantixel: I/O error 999 on x");
  EXPECT_EQ(FailureReport("out of memory"), "Quorvantixel: out of memory");
}

}  // namespace
}  // namespace qv
