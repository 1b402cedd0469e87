// The Windows console under the program: virtual-terminal output in UTF-8, so the renderer is
// the same as on a terminal; key presses read as input records and turned into the BIOS codes;
// the break key, Ctrl+Break and the closing of the window answered by a control handler that
// only sets flags and wakes the program's wait.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/console_keys.h"

namespace qv {

namespace {

constexpr int kStderrFd = 2;
// The console closed, the user logging off or the machine shutting down: the program ends as
// a terminal's hang-up ends it.
constexpr int kConsoleClosed = 1;
// The system ends the process a few seconds after the close event; the handler holds it until
// the program has given the console back and its files are whole, or this long.
constexpr DWORD kCloseGraceMs = 4500;
constexpr DWORD kMostRecords = 64;

// Set by the control handler (on a thread of its own), taken by the platform's loop.
std::atomic<int> gTerminate{0};
std::atomic<bool> gInterrupt{false};
std::atomic<bool> gResize{false};  // set by the input reader itself
HANDLE gWake = nullptr;            // set with a flag, so a wait for input ends
HANDLE gLeft = nullptr;            // set once the program has given the console back

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      gInterrupt = true;
      if (gWake) ::SetEvent(gWake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      gTerminate = kConsoleClosed;
      if (gWake) ::SetEvent(gWake);
      // The process ends when this returns: a save under way finishes first.
      if (gLeft) ::WaitForSingleObject(gLeft, kCloseGraceMs);
      return TRUE;
    default: return FALSE;
  }
}

HANDLE HandleOf(int fd) {
  // The C library gives the handle as an integer.
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

bool WriteAll(HANDLE out, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 16));
    if (!::WriteFile(out, bytes.data() + done, want, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

constexpr std::string_view kEnterSequences =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?7l"     // no line wrap
    "\x1b[?25l";   // cursor hidden
constexpr std::string_view kLeaveSequences =
    "\x1b[0m"
    "\x1b[?25h"
    "\x1b[?7h"
    "\x1b[?1049l";

}  // namespace

struct TerminalSession::System {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD savedInMode = 0;
  DWORD savedOutMode = 0;
  UINT savedOutputCodePage = 0;
  UINT savedInputCodePage = 0;
};

TerminalSession::TerminalSession(int inputFd, int outputFd, bool holdStandardError)
    : inputFd_(inputFd), outputFd_(outputFd), system_(std::make_unique<System>()) {
  system_->in = HandleOf(inputFd_);
  system_->out = HandleOf(outputFd_);
  DWORD mode = 0;
  if (!::GetConsoleMode(system_->in, &mode) || !::GetConsoleMode(system_->out, &mode))
    throw std::runtime_error("the program needs a console for its input and output");
  if (!gWake) gWake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!gLeft) gLeft = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::ResetEvent(gLeft);
  InstallHandlers();
  if (holdStandardError) HoldStandardError();
  try {
    EnterScreen();
  } catch (...) {
    Leave();
    throw;
  }
}

TerminalSession::~TerminalSession() {
  Leave();
}

void TerminalSession::EnterScreen() {
  if (screenActive_) return;
  System& s = *system_;
  if (!::GetConsoleMode(s.in, &s.savedInMode) || !::GetConsoleMode(s.out, &s.savedOutMode))
    throw std::runtime_error("cannot read the console's modes");
  // Output: escape sequences obeyed; the renderer places every line itself.
  const DWORD outMode = s.savedOutMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                        DISABLE_NEWLINE_AUTO_RETURN;
  if (!::SetConsoleMode(s.out, outMode) &&
      !::SetConsoleMode(s.out, s.savedOutMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
    throw std::runtime_error(
        "this console does not take virtual-terminal sequences (Windows 10 or later is needed)");
  // Input: key presses one by one, Ctrl+C among them, window sizes reported; no line editing,
  // no echo, no selection with the mouse that would hold the program's output.
  const DWORD inMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (!::SetConsoleMode(s.in, inMode)) {
    ::SetConsoleMode(s.out, s.savedOutMode);
    throw std::runtime_error("cannot set the console's modes");
  }
  s.savedOutputCodePage = ::GetConsoleOutputCP();
  s.savedInputCodePage = ::GetConsoleCP();
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  screenActive_ = true;
  WriteAll(s.out, kEnterSequences);
}

void TerminalSession::LeaveScreen(std::string_view normalScreenText) {
  if (!screenActive_) return;
  screenActive_ = false;
  System& s = *system_;
  WriteAll(s.out, std::string(kLeaveSequences) + std::string(normalScreenText));
  ::SetConsoleMode(s.in, s.savedInMode);
  ::SetConsoleMode(s.out, s.savedOutMode);
  if (s.savedOutputCodePage) ::SetConsoleOutputCP(s.savedOutputCodePage);
  if (s.savedInputCodePage) ::SetConsoleCP(s.savedInputCodePage);
}

void TerminalSession::Leave() {
  if (left_) return;
  left_ = true;
  LeaveScreen();
  RestoreHandlers();
  ReleaseStandardError();
  if (gLeft) ::SetEvent(gLeft);
}

bool TerminalSession::Write(std::string_view bytes) {
  return WriteAll(system_->out, bytes);
}

void TerminalSession::Size(int& columns, int& rows) const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(system_->out, &info)) {
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  } else {
    columns = rows = 0;
  }
}

PendingSignals TerminalSession::TakeSignals() {
  // The wake-up is cleared before the flags are read: a flag set after this sets it again.
  if (gWake) ::ResetEvent(gWake);
  PendingSignals p;
  p.terminate = gTerminate.exchange(0);
  p.interrupt = gInterrupt.exchange(false);
  p.resize = gResize.exchange(false);
  return p;
}

bool TerminalSession::SignalsPending() {
  return gTerminate != 0 || gInterrupt || gResize;
}

bool TerminalSession::WaitForInput(int timeoutMs) const {
  if (SignalsPending()) return false;
  const std::array<HANDLE, 2> handles = {system_->in, gWake};
  const DWORD n = ::WaitForMultipleObjects(gWake ? 2 : 1, handles.data(), FALSE,
                                           timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  return n == WAIT_OBJECT_0;
}

bool TerminalSession::ReadInput(KeyDecoder& decoder, int64_t /*nowMs*/) {
  DWORD waiting = 0;
  if (!::GetNumberOfConsoleInputEvents(system_->in, &waiting)) return false;
  if (waiting == 0) return true;
  std::array<INPUT_RECORD, kMostRecords> records{};
  DWORD read = 0;
  if (!::ReadConsoleInputW(system_->in, records.data(), std::min<DWORD>(waiting, kMostRecords), &read))
    return false;
  for (DWORD i = 0; i < read; ++i) {
    const INPUT_RECORD& r = records[i];
    if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      gResize = true;
      continue;
    }
    if (r.EventType != KEY_EVENT) continue;  // focus, menu and mouse events
    const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
    ConsoleKeyEvent e;
    e.down = k.bKeyDown != 0;
    e.virtualKey = k.wVirtualKeyCode;
    e.scanCode = k.wVirtualScanCode;
    e.character = static_cast<char32_t>(k.uChar.UnicodeChar);
    e.controlState = k.dwControlKeyState;
    const BiosKey key = BiosKeyOf(e);
    for (WORD n = 0; n < std::max<WORD>(k.wRepeatCount, 1); ++n) {
      if (key.kind == BiosKey::Kind::Key) decoder.PutKey(key.character, key.scanCode);
      if (key.kind == BiosKey::Kind::Break) decoder.PutBreak();
    }
  }
  return true;
}

void TerminalSession::StopProcess() {
  // The console has no suspend key.
}

void TerminalSession::ConsoleTone(uint16_t /*hz*/) const {
  // No speaker of the console's own: the bell stands in.
}

void TerminalSession::InstallHandlers() {
  handlersInstalled_ = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

void TerminalSession::RestoreHandlers() {
  if (!handlersInstalled_) return;
  handlersInstalled_ = false;
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

void TerminalSession::HoldStandardError() {
  std::fflush(stderr);
  // A file of the user's temporary folder that goes with its last handle.
  std::array<wchar_t, MAX_PATH + 1> folder{};
  std::array<wchar_t, MAX_PATH + 1> path{};
  if (::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
      ::GetTempFileNameW(folder.data(), L"qve", 0, path.data()) == 0)
    return;  // then it goes straight through
  const HANDLE file = ::CreateFileW(path.data(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(file);
    return;
  }
  heldStderr_ = ::_fdopen(fd, "w+b");
  if (!heldStderr_) {
    ::_close(fd);
    return;
  }
  savedStderr_ = ::_dup(kStderrFd);
  if (savedStderr_ < 0 || ::_dup2(fd, kStderrFd) < 0) {
    if (savedStderr_ >= 0) ::_close(savedStderr_);
    savedStderr_ = -1;
    std::fclose(heldStderr_);
    heldStderr_ = nullptr;
  }
}

void TerminalSession::ReleaseStandardError() {
  if (!heldStderr_) return;
  std::fflush(stderr);
  ::_dup2(savedStderr_, kStderrFd);
  ::_close(savedStderr_);
  savedStderr_ = -1;
  std::string held;
  char buffer[4096];
  std::rewind(heldStderr_);
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, heldStderr_)) > 0) held.append(buffer, n);
  std::fclose(heldStderr_);
  heldStderr_ = nullptr;
  WriteAll(HandleOf(kStderrFd), held);
}

}  // namespace qv
