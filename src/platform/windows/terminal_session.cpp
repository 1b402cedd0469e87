// The Windows console under the program: virtual-terminal output in UTF-8, so the renderer is
// the same as on a terminal; key presses read as input records and turned into the BIOS codes;
// the break key and Ctrl+Break answered by a control handler that only sets a flag and wakes
// the program's wait; the closing of the window by the same handler, which lets the program
// give the console back and the saves under way finish before it ends the process.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console_keys.h"
#include "platform/terminal_renderer.h"
#include "platform/windows/console_events.h"
#include "platform/windows/file_changes.h"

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

// Plays the renderer's sequences through the console's own cell calls. Some consoles (Wine's
// among them) take the sequences but count their bytes as text of the line and wrap the line
// early; written cell by cell at the places the sequences name, the frame is the same on every
// console. The renderer uses few sequences: placing the cursor (CSI row;col H), clearing the
// screen or the rest of a line (CSI 2J, CSI K), colours (SGR), showing and hiding the cursor;
// the modes it sets on entering and leaving go to the console as they are.
class ConsolePainter {
 public:
  explicit ConsolePainter(HANDLE out) : out_(out) {}

  bool Play(std::string_view bytes) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(out_, &info)) return false;
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
               static_cast<unsigned char>(bytes[end]) <= 0x3f)
          ++end;
        if (end >= bytes.size()) break;
        Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (byte == '\r') {
        column_ = 1;
        ++i;
      } else if (byte == '\n') {
        ++row_;
        ++i;
      } else if (byte == '\a') {
        DWORD written = 0;
        ::WriteFile(out_, "\a", 1, &written, nullptr);
        ++i;
      } else if (byte < 0x20) {
        ++i;
      } else {
        // A run of characters in the same colours: UTF-8 to UTF-16, one cell each.
        std::wstring run;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x20 && bytes[i] != 0x1b) {
          const auto lead = static_cast<unsigned char>(bytes[i]);
          const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
          char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
          for (int k = 1; k < length && i + static_cast<size_t>(k) < bytes.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
          i += static_cast<size_t>(length);
          run += cp <= 0xFFFF ? static_cast<wchar_t>(cp) : L'?';
        }
        Text(run);
      }
    }
    ::SetConsoleCursorPosition(out_, Place(std::min(column_, columns_), row_));
    return true;
  }

 private:
  COORD Place(int column, int row) const {
    return {static_cast<SHORT>(left_ + column - 1), static_cast<SHORT>(top_ + row - 1)};
  }

  void Text(const std::wstring& run) {
    if (row_ < 1 || row_ > rows_ || column_ > columns_) return;
    const DWORD fits =
        static_cast<DWORD>(std::min<size_t>(run.size(), static_cast<size_t>(columns_ - column_ + 1)));
    Put(run.data(), static_cast<int>(fits), column_, row_);
    column_ += static_cast<int>(run.size());
  }

  // Blanks in the current colours from a place to the end of the window, row by row.
  void Fill(int column, int row, DWORD cells) {
    const std::wstring blanks(static_cast<size_t>(columns_), L' ');
    while (cells > 0 && row <= rows_) {
      const int width = std::min(static_cast<int>(cells), columns_ - column + 1);
      Put(blanks.data(), width, column, row);
      cells -= static_cast<DWORD>(width);
      column = 1;
      ++row;
    }
  }

  // Characters and their colours in one call per row.
  void Put(const wchar_t* text, int cells, int column, int row) {
    if (cells <= 0) return;
    const WORD attribute = Attribute();
    // Wine's console passes light grey text on to the terminal under it as a reset of all its
    // colours and, still taking the background for set, sends no background after it: light
    // grey on blue shows on black, and so does every later cell of that background. Written
    // first on black, the cells make it send the background again when they get their own.
    constexpr WORD kForeground = 0x0F, kBackground = 0xF0, kLightGrey = 0x07;
    if ((attribute & kForeground) == kLightGrey && (attribute & kBackground) != 0)
      PutIn(text, cells, column, row, static_cast<WORD>(attribute & ~kBackground));
    PutIn(text, cells, column, row, attribute);
  }

  void PutIn(const wchar_t* text, int cells, int column, int row, WORD attribute) {
    std::vector<CHAR_INFO> line(static_cast<size_t>(cells));
    for (size_t k = 0; k < line.size(); ++k) {
      line[k].Char.UnicodeChar = text[k];
      line[k].Attributes = attribute;
    }
    const COORD at = Place(column, row);
    SMALL_RECT area{at.X, at.Y, static_cast<SHORT>(at.X + cells - 1), at.Y};
    ::WriteConsoleOutputW(out_, line.data(), {static_cast<SHORT>(cells), 1}, {0, 0}, &area);
  }

  void Sequence(std::string_view params, char final) {
    std::array<int, 16> numbers{};
    size_t count = 0;
    bool privateMode = false;
    for (const char c : params) {
      if (c == '?') {
        privateMode = true;
      } else if (c == ';') {
        if (count + 1 < numbers.size()) ++count;
      } else if (c >= '0' && c <= '9') {
        numbers[count] = numbers[count] * 10 + (c - '0');
      }
    }
    ++count;
    if (privateMode) {
      if (numbers[0] == 25 && (final == 'h' || final == 'l')) {
        CONSOLE_CURSOR_INFO cursor{};
        if (::GetConsoleCursorInfo(out_, &cursor)) {
          cursor.bVisible = final == 'h';
          ::SetConsoleCursorInfo(out_, &cursor);
        }
      }
      return;  // line wrap and the alternate screen are the session's, set as they are
    }
    switch (final) {
      case 'H':
        row_ = std::max(numbers[0], 1);
        column_ = std::max(count > 1 ? numbers[1] : 1, 1);
        return;
      case 'J':
        if (numbers[0] == 2) Fill(1, 1, static_cast<DWORD>(columns_) * static_cast<DWORD>(rows_));
        return;
      case 'K':
        if (column_ <= columns_) Fill(column_, row_, static_cast<DWORD>(columns_ - column_) + 1);
        return;
      case 'C': column_ += std::max(numbers[0], 1); return;
      case 'm':
        for (size_t k = 0; k < count; ++k) Colour(numbers[k]);
        return;
      default: return;
    }
  }

  void Colour(int n) {
    if (n == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = reverse_ = false;
    } else if (n == 1) {
      bold_ = true;
    } else if (n == 7) {
      reverse_ = true;
    } else if (n >= 30 && n <= 37) {
      foreground_ = kAnsiOfDosColour[static_cast<size_t>(n - 30)];
    } else if (n >= 90 && n <= 97) {
      foreground_ = kAnsiOfDosColour[static_cast<size_t>(n - 90)] + 8;
    } else if (n >= 40 && n <= 47) {
      background_ = kAnsiOfDosColour[static_cast<size_t>(n - 40)];
    } else if (n == 39) {
      foreground_ = 7;
    } else if (n == 49) {
      background_ = 0;
    }
    // Blinking (5, 25) has no look of its own in a console.
  }

  // The console's attributes are the PC's: the text colour in the low four bits, the
  // background in the next three; the table of the terminal's colours maps both ways.
  WORD Attribute() const {
    int fg = foreground_ | (bold_ ? 8 : 0);
    int bg = background_;
    if (reverse_) {
      const int was = fg;
      fg = bg;
      bg = was & 7;
    }
    return static_cast<WORD>(fg | (bg << 4));
  }

  HANDLE out_;
  int left_ = 0, top_ = 0, columns_ = 80, rows_ = 25;
  int row_ = 1, column_ = 1;
  int foreground_ = 7, background_ = 0;
  bool bold_ = false, reverse_ = false;
};

}  // namespace

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      gInterrupt = true;
      if (gWake) ::SetEvent(gWake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      gTerminate = kConsoleClosed;
      if (gWake) ::SetEvent(gWake);
      const ULONGLONG start = ::GetTickCount64();
      if (gLeft) ::WaitForSingleObject(gLeft, kCloseGraceMs);
      const ULONGLONG spent = ::GetTickCount64() - start;
      StopFileChanges(std::chrono::milliseconds(spent < kCloseGraceMs ? kCloseGraceMs - spent : 0));
      // The system would end the process when this returns; it is ended here, the same way
      // on every console (Wine's lets a process that answered the event go on).
      ::ExitProcess(kConsoleClosedStatus);
    }
    default: return FALSE;
  }
}

struct TerminalSession::System {
  std::unique_ptr<ConsolePainter> painter;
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
  system_->painter = std::make_unique<ConsolePainter>(system_->out);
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
  WriteAll(s.out, kLeaveSequences);
  if (!normalScreenText.empty()) s.painter->Play(normalScreenText);
  ::SetConsoleMode(s.in, s.savedInMode);
  ::SetConsoleMode(s.out, s.savedOutMode);
  if (s.savedOutputCodePage) ::SetConsoleOutputCP(s.savedOutputCodePage);
  if (s.savedInputCodePage) ::SetConsoleCP(s.savedInputCodePage);
}

void TerminalSession::Leave() {
  if (left_) return;
  left_ = true;
  LeaveScreen();
  // Told before the handler is taken away: the system may hold that until the handler is done.
  if (gLeft) ::SetEvent(gLeft);
  RestoreHandlers();
  ReleaseStandardError();
}

bool TerminalSession::Write(std::string_view bytes) {
  return system_->painter->Play(bytes);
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
