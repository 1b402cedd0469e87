#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/program_name.h"
#include "platform/io_error.h"

namespace qv {

namespace {

constexpr int64_t kFrameIntervalMs = 16;  // about 60 frames a second during long runs
constexpr int64_t kInputPollIntervalMs = 1;
// 18 Hz is silent and 19 Hz is the lowest tone passed on.
constexpr uint16_t kSilentBelowHz = 19;
constexpr uint16_t kMessageBeepHz = 800;
constexpr uint16_t kBreakBeepHz = 3000;
constexpr int kBreakBeepMs = 100;
constexpr int kMostBreakBeepsAtOnce = 5;
// Without a speaker the bell stands in for the message beep and the break beep, which are
// long; the short clicks and tones at other pitches stay silent.
constexpr int kBellMinimumMs = 50;
// A key dropped at a full keyboard buffer rings the bell, as the original machine beeped; a
// flood rings it at most this often.
constexpr int64_t kOverflowBellIntervalMs = 100;
constexpr std::string_view kTooSmallNotice = "Please enlarge the terminal to 80 x 25 characters.";

constexpr std::array<std::string_view, 7> kColourlessTerminals = {"dumb",  "vt52",  "vt100", "vt102",
                                                                  "vt220", "vt320", "vt420"};

// A terminal that would print the program's cursor movements instead of obeying them is not
// taken at all.
const TerminalSetup& Usable(const TerminalSetup& setup) {
  if (!setup.cursorAddressing)
    throw std::runtime_error("this terminal cannot move its cursor (TERM=" + setup.term +
                             "); the program needs a full-screen terminal");
  return setup;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// A non-empty noColor decides first, even without a terminal name. Otherwise the ending or the
// part before the first hyphen decides: xterm-mono matches by its ending, vt100-am by its base
// vt100.
bool MonochromeTerminal(const char* term, const char* noColor) {
  if (noColor && *noColor) return true;
  if (!term) return false;
  const std::string_view name(term);
  if (EndsWith(name, "-m") || EndsWith(name, "-mono")) return true;
  const std::string_view base = name.substr(0, name.find('-'));  // vt100-am, vt220-8bit, ...
  return std::find(kColourlessTerminals.begin(), kColourlessTerminals.end(), base) !=
         kColourlessTerminals.end();
}

const char* CharacterLocaleName(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* given : {lcAll, lcCtype, lang})
    if (given && *given) return given;
  return nullptr;
}

std::string CharacterSetOfName(const char* name) {
  constexpr std::string_view kAscii = "ANSI_X3.4-1968";
  if (!name) return std::string(kAscii);
  const std::string_view text(name);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::string(kAscii);
  const std::string_view set = text.substr(dot + 1, text.find('@', dot) - dot - 1);
  return set.empty() ? std::string(kAscii) : std::string(set);
}

TerminalPlatform::TerminalPlatform(const TerminalSetup& setup)
    : Platform(Files(Usable(setup).directory)),
      session_(setup.inputFd, setup.outputFd, setup.holdStandardError),
      monochrome_(setup.monochrome),
      glyphs_(setup.glyphs),
      origin_(Clock::now()) {
  CheckSize();
}

TerminalPlatform::~TerminalPlatform() {
  Restore(false);
}

int64_t TerminalPlatform::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_).count();
}

void TerminalPlatform::CheckSize() {
  session_.Size(columns_, rows_);
  // A terminal that cannot tell its size is taken to be large enough.
  tooSmall_ = columns_ > 0 && rows_ > 0 && (columns_ < TextScreen::kColumns || rows_ < TextScreen::kRows);
  // Forgetting the picture makes the next Flush draw again, and clearing noticeShown_ lets the
  // notice be fitted to the new width.
  picture_.known = false;
  noticeShown_ = false;
}

// Termination goes first and skips the rest. An interrupt is only counted here; SoundBreakBeeps
// answers it later.
void TerminalPlatform::ServiceSignals() {
  if (!TerminalSession::SignalsPending()) return;
  PendingSignals s = TerminalSession::TakeSignals();
  if (s.terminate) throw TerminationRequest{s.terminate};
  if (s.suspend) {
    session_.LeaveScreen();
    cursorShown_ = false;
    TerminalSession::StopProcess();
    // Signals may have come in while the process was stopped. A resize among them needs no
    // copying, because resuming checks the size anyway.
    const PendingSignals meanwhile = TerminalSession::TakeSignals();
    if (meanwhile.terminate) throw TerminationRequest{meanwhile.terminate};
    s.interrupt = s.interrupt || meanwhile.interrupt;
    s.resumed = true;
  }
  if (s.resumed) {
    // Whoever stopped the process may have changed the terminal's modes meanwhile.
    session_.LeaveScreen();
    session_.EnterScreen();
    cursorShown_ = false;
    // A tone that was on before the stop is started again.
    if (tone_ && session_.HasConsoleSpeaker()) session_.ConsoleTone(*tone_);
  }
  if (s.resize || s.resumed) CheckSize();
  if (s.interrupt) ++pendingBreaks_;
}

void TerminalPlatform::ReadInput(int timeoutMs) {
  lastInputPollMs_ = NowMs();
  if (!session_.WaitForInput(timeoutMs)) return;
  const int64_t now = NowMs();
  if (!session_.ReadInput(decoder_, now)) throw TerminationRequest{0};  // the terminal has gone
  if (decoder_.TakeDropped() > 0 &&
      (lastOverflowBellMs_ < 0 || now - lastOverflowBellMs_ >= kOverflowBellIntervalMs)) {
    lastOverflowBellMs_ = now;
    Send("\a");
  }
}

void TerminalPlatform::SettleKeys(int64_t nowMs) {
  decoder_.Settle(nowMs);
  // Keys pressed while the notice hides the screen would act on what the user cannot see.
  if (tooSmall_)
    while (decoder_.HasKey()) decoder_.NextKey();
}

// Gives one beep per break, whether it came as a byte or as a signal, but at most five in a call.
// With seven waiting, the count left after the five beeps is 2, and those are discarded, so a held
// key cannot block the program for long.
void TerminalPlatform::SoundBreakBeeps() {
  for (int beeps = 0; beeps < kMostBreakBeepsAtOnce; ++beeps) {
    const int breaks = decoder_.TakeBreaks() + pendingBreaks_;
    pendingBreaks_ = 0;
    if (breaks == 0) return;
    pendingBreaks_ = breaks - 1;
    if (session_.HasConsoleSpeaker()) {
      session_.ConsoleTone(kBreakBeepHz);
    } else {
      Send("\a");
    }
    // Passing false keeps WaitUntil from calling back into this method. Input is still read, so
    // breaks pressed during the beep are counted.
    WaitUntil(NowMs() + kBreakBeepMs, false);
    // The beep replaced the program's own tone, which is put back here, or silence if there was
    // none.
    if (session_.HasConsoleSpeaker()) session_.ConsoleTone(tone_ ? *tone_ : 0);
  }
  pendingBreaks_ = 0;
}

void TerminalPlatform::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!session_.Write(bytes)) throw TerminationRequest{0};
}

void TerminalPlatform::Flush(bool waitingForKey) {
  lastFlushMs_ = NowMs();
  std::string out;
  if (tooSmall_) {
    if (!noticeShown_) {
      out = "\x1b[0m\x1b[H\x1b[2J";
      out += kTooSmallNotice.substr(0, static_cast<size_t>(std::max(columns_ - 1, 0)));
      noticeShown_ = true;
      cursorShown_ = false;
      picture_.known = false;
    }
    Send(out);
    return;
  }
  if (!picture_.known || screen().Generation() != shownGeneration_) {
    if (cursorShown_) out += "\x1b[?25l";
    cursorShown_ = false;
    out += RenderFrame(picture_, CellsOf(screen()), monochrome_, glyphs_);
    shownGeneration_ = screen().Generation();
  }
  if (waitingForKey) {
    out += PlaceCursor(picture_, screen().CursorRow(), screen().CursorColumn());
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
  } else if (cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  Send(out);
}

void TerminalPlatform::FlushThrottled() {
  if (NowMs() - lastFlushMs_ >= kFrameIntervalMs) Flush(false);
}

// ReadInput may return early on a key or a signal, so the loop works out the remaining time anew
// on each pass. Keys that arrive stay in the decoder for a later ReadKey.
void TerminalPlatform::WaitUntil(int64_t deadlineMs, bool serviceSignals) {
  for (;;) {
    if (serviceSignals) {
      ServiceSignals();
      SoundBreakBeeps();
      // A resize or a resume leaves the picture unknown, and the screen is redrawn at once instead
      // of after the delay.
      if (!picture_.known) Flush(false);
    }
    const int64_t now = NowMs();
    SettleKeys(now);
    if (now >= deadlineMs) return;
    ReadInput(static_cast<int>(deadlineMs - now));
  }
}

uint8_t TerminalPlatform::ReadKey() {
  for (;;) {
    ServiceSignals();
    SoundBreakBeeps();
    SettleKeys(NowMs());
    if (decoder_.HasKey()) {
      FlushThrottled();  // keys typed ahead still let the screen follow
      return decoder_.NextKey();
    }
    Flush(true);
    int timeout = -1;
    // A pending Esc limits the wait: if it came 10 ms ago, 30 of its 40 ms remain, after which
    // SettleKeys makes it a key. Without this limit a lone Esc would not be reported until another
    // key was pressed.
    if (const auto deadline = decoder_.Deadline())
      timeout = static_cast<int>(std::max<int64_t>(*deadline - NowMs(), 0));
    ReadInput(timeout);
  }
}

bool TerminalPlatform::KeyPressed() {
  ServiceSignals();
  const int64_t now = NowMs();
  // A program polling in a tight loop asks the terminal at most about once a millisecond, and not
  // at all while a key is ready.
  if (!decoder_.HasKey() && now - lastInputPollMs_ >= kInputPollIntervalMs) ReadInput(0);
  SettleKeys(NowMs());
  SoundBreakBeeps();
  FlushThrottled();
  return decoder_.HasKey();
}

void TerminalPlatform::Present() {
  ServiceSignals();
  // Signals are served on every call, but input and drawing only once 16 ms have passed since the
  // last flush.
  if (NowMs() - lastFlushMs_ < kFrameIntervalMs) return;
  if (!decoder_.HasKey()) ReadInput(0);  // the break key is heard during long runs too
  SettleKeys(NowMs());
  SoundBreakBeeps();
  Flush(false);
}

void TerminalPlatform::Sound(uint16_t hz) {
  // Each Sound allows one bell, so a tone held by several Delay calls does not ring repeatedly.
  belled_ = false;
  if (hz < kSilentBelowHz) {
    NoSound();
    return;
  }
  tone_ = hz;
  if (session_.HasConsoleSpeaker()) session_.ConsoleTone(hz);
}

bool TerminalPlatform::SoundsTones() const {
  return session_.HasConsoleSpeaker();
}

void TerminalPlatform::NoSound() {
  tone_.reset();
  if (session_.HasConsoleSpeaker()) session_.ConsoleTone(0);
}

void TerminalPlatform::Delay(int ms) {
  ServiceSignals();
  // Sound(800) with Delay(200) rings the bell; Delay(30) or a tone of 440 Hz does not.
  if (tone_ && !belled_ && !session_.HasConsoleSpeaker() && ms >= kBellMinimumMs &&
      (*tone_ == kMessageBeepHz || *tone_ == kBreakBeepHz)) {
    Send("\a");
    belled_ = true;
  }
  // Shown before waiting, so the user sees the current screen during the delay; Delay(0) still
  // draws.
  Flush(false);
  if (ms > 0) WaitUntil(NowMs() + ms, true);
}

void TerminalPlatform::Print(std::string_view text) {
  try {
    // A file in the printer's place takes printouts only: every printout begins with the
    // program's title, so a file that does not is no printer's (a results file, say).
    files().Append(kPrinterFileName, text, kProgramTitle);
  } catch (const IoError&) {
    throw IoError(kErrPrinterNotReady, std::string(kPrinterFileName));
  }
}

void TerminalPlatform::Restore(bool keepLastFrame) {
  if (restored_) return;
  restored_ = true;
  try {
    std::string last;
    if (keepLastFrame)
      last = LastFrameText(CellsOf(screen()), screen().CursorRow(), screen().CursorColumn(), monochrome_,
                           glyphs_);
    session_.LeaveScreen(last);
  } catch (...) {
    // Giving the terminal back goes on whatever failed.
  }
  session_.Leave();
}

}  // namespace qv
