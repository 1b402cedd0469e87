/*
 * Wraps the Windows calls for calendar time, the program's own path and its standard streams, and
 * turns Ctrl+C and Ctrl+Break into one process-wide flag while a catcher is installed.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace qv {

namespace {

std::atomic<bool> gBreakPressed{false};

// Runs on a thread of its own that the console starts; only the flag is touched.
BOOL WINAPI OnBreakKey(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  gBreakPressed.store(true, std::memory_order_relaxed);
  return TRUE;
}

}  // namespace

bool LocalCalendar(std::time_t when, std::tm& out) {
  return ::localtime_s(&out, &when) == 0;
}

bool UtcCalendar(std::time_t when, std::tm& out) {
  return ::gmtime_s(&out, &when) == 0;
}

std::filesystem::path RunningProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A path cut short returns the whole buffer size, so only a smaller count is complete: 259
    // fits in 260, while 260 means another try with 520.
    if (n < path.size()) {
      path.resize(n);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);  // cut short: a longer buffer
  }
}

void UseBinaryStandardStreams() {
  // Text mode would write \n as \r\n and end input at Ctrl+Z.
  for (std::FILE* stream : {stdin, stdout, stderr}) ::_setmode(::_fileno(stream), _O_BINARY);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

BreakKeyCatcher::BreakKeyCatcher() {
  // Cleared before the handler goes in, so an earlier catcher's press is dropped but a new one is
  // kept.
  gBreakPressed = false;
  installed_ = ::SetConsoleCtrlHandler(OnBreakKey, TRUE) != 0;
}

BreakKeyCatcher::~BreakKeyCatcher() {
  if (installed_) ::SetConsoleCtrlHandler(OnBreakKey, FALSE);
}

const std::atomic<bool>& BreakKeyCatcher::Pressed() {
  return gBreakPressed;
}

}  // namespace qv
