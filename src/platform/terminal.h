#pragma once
// The platform on a real terminal: the text screen presented with ANSI/VT sequences, keys
// decoded from what the terminal sends, tones on the console speaker or the bell, the printer
// as the file "lpt1.prn", and the break, resize, suspend and termination signals.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/platform.h"
#include "platform/terminal_renderer.h"
#include "platform/terminal_session.h"

namespace qv {

// Thrown by the platform when SIGTERM, SIGHUP or another signal that ends a process by default
// asks the program to end, or when the terminal is gone; main catches it after everything
// between has been unwound. It is deliberately no std::exception, so that no handler of the
// program's own errors takes it.
struct TerminationRequest {
  int signal;  // the signal number; 0 when the terminal was lost
};

// The text mode this terminal stands for: monochrome when TERM names a terminal without
// colours or NO_COLOR is set to anything but an empty text (null: not set).
bool MonochromeTerminal(const char* term, const char* noColor);

// The character set of the locale the environment sets for characters: that of LC_ALL, else
// LC_CTYPE, else LANG (null or empty: not set), as nl_langinfo names it ("UTF-8",
// "ISO-8859-1"); a locale that is not installed by the name's ".charset" part; the C locale's
// (ASCII, "ANSI_X3.4-1968") when none is set or the name tells none.
std::string LocaleCharacterSet(const char* lcAll, const char* lcCtype, const char* lang);

// The locale name that decides the character set: LC_ALL, else LC_CTYPE, else LANG (null or
// empty: not set); null when none is set.
const char* CharacterLocaleName(const char* lcAll, const char* lcCtype, const char* lang);
// The character set a locale's name tells after its dot ("en_US.UTF-8": "UTF-8", up to an '@'),
// else the C locale's, ASCII ("ANSI_X3.4-1968").
std::string CharacterSetOfName(const char* name);

// Where the terminal platform finds its terminal, files and display mode.
struct TerminalSetup {
  int inputFd = 0;
  int outputFd = 1;
  bool holdStandardError = true;  // keep standard error back until the terminal is restored
  std::filesystem::path directory = ".";
  bool monochrome = false;
  std::string term;  // the terminal's type, as TERM names it
  // False for a terminal that cannot move its cursor, which the platform refuses to take.
  bool cursorAddressing = true;
  // How the screen's characters are sent: UTF-8 unless the locale's character set is another.
  TerminalGlyphs glyphs;

  // Standard input and output, the current directory, the display mode from TERM and NO_COLOR,
  // from TERM and its terminal description whether the cursor can be moved and its
  // line-drawing set, and from the locale how characters are sent.
  static TerminalSetup FromEnvironment();
};

class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none or it cannot move its
  // cursor, before anything is sent to it.
  explicit TerminalPlatform(const TerminalSetup& setup = TerminalSetup::FromEnvironment());
  ~TerminalPlatform() override;

  uint8_t ReadKey() override;
  bool KeyPressed() override;
  void Sound(uint16_t hz) override;
  void NoSound() override;
  void Delay(int ms) override;
  bool SoundsTones() const override;
  void Print(std::string_view text) override;
  bool MonochromeDisplay() const override { return monochrome_; }
  void Present() override;

  // Gives the terminal back. With keepLastFrame the normal screen is cleared and shows the last
  // frame, the cursor at the text cursor; otherwise the terminal is as it was before the start.
  // Idempotent; never throws.
  void Restore(bool keepLastFrame);

 private:
  using Clock = std::chrono::steady_clock;
  int64_t NowMs() const;

  void CheckSize();
  // Acts on the signals that arrived: may throw TerminationRequest.
  void ServiceSignals();
  // Reads what the terminal has sent, waiting at most timeoutMs (-1: until something comes).
  void ReadInput(int timeoutMs);
  // Lets the key decoder settle what waited for its timeout; while the terminal is too small
  // every key is discarded.
  void SettleKeys(int64_t nowMs);
  void SoundBreakBeeps();
  // Sends the screen's changes; with waitingForKey the cursor is shown at the text cursor.
  void Flush(bool waitingForKey);
  void FlushThrottled();
  void Send(std::string_view bytes);
  // Waits until the time given, reading input meanwhile.
  void WaitUntil(int64_t deadlineMs, bool serviceSignals);

  TerminalSession session_;
  KeyDecoder decoder_;
  TerminalPicture picture_;
  bool monochrome_;
  TerminalGlyphs glyphs_;
  bool restored_ = false;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  int columns_ = 0, rows_ = 0;
  int pendingBreaks_ = 0;
  bool cursorShown_ = false;
  uint64_t shownGeneration_ = 0;
  Clock::time_point origin_;
  int64_t lastFlushMs_ = 0;
  int64_t lastInputPollMs_ = -1;
  int64_t lastOverflowBellMs_ = -1;
  // The tone the program has started, when one is sounding.
  std::optional<uint16_t> tone_;
  bool belled_ = false;  // the bell has stood in for the sounding tone
};

}  // namespace qv
