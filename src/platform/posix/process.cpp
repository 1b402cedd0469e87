#include "platform/process.h"

#include <unistd.h>

#include <csignal>

namespace qv {

namespace {

std::atomic<bool> gBreakPressed{false};
void (*gPrevious)(int) = SIG_DFL;  // the handler before the catcher, given back after it
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnBreakKey(int) {
  gBreakPressed.store(true, std::memory_order_relaxed);
}

}  // namespace

bool LocalCalendar(std::time_t when, std::tm& out) {
  return ::localtime_r(&when, &out) != nullptr;
}

bool UtcCalendar(std::time_t when, std::tm& out) {
  return ::gmtime_r(&when, &out) != nullptr;
}

std::filesystem::path RunningProgram() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program;
}

void UseBinaryStandardStreams() {
  // A POSIX system's streams are binary already.
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

BreakKeyCatcher::BreakKeyCatcher() {
  gBreakPressed = false;
  gPrevious = std::signal(SIGINT, OnBreakKey);
  // A job started in the background without job control has SIGINT ignored: it stays so.
  if (gPrevious == SIG_IGN) std::signal(SIGINT, SIG_IGN);
  installed_ = gPrevious != SIG_ERR;
}

BreakKeyCatcher::~BreakKeyCatcher() {
  if (installed_) std::signal(SIGINT, gPrevious);
}

const std::atomic<bool>& BreakKeyCatcher::Pressed() {
  return gBreakPressed;
}

}  // namespace qv
