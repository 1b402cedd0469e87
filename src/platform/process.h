#pragma once
// The process around the program as the companion commands see it: the calendar of the
// machine's clock, the program's own file, whether standard error is a terminal, and the break
// key while a long command runs.

#include <atomic>
#include <ctime>
#include <filesystem>

namespace qv {

// The time broken down in the machine's time zone, or in UTC; both safe to call from any
// thread. False when the time cannot be broken down.
bool LocalCalendar(std::time_t when, std::tm& out);
bool UtcCalendar(std::time_t when, std::tm& out);

// The running program's own file; empty when the system cannot tell.
std::filesystem::path RunningProgram();

// Standard input, output and error carry the program's bytes as they are, so that a report or
// a results file written to standard output is the same on every system (the C library of
// Windows would otherwise turn every line end into CR LF). Called once at start.
void UseBinaryStandardStreams();

// True when standard error reaches a terminal (or console) a person watches.
bool StandardErrorIsTerminal();

// While one lives, Ctrl+C (and Ctrl+Break where there is one) sets its flag instead of ending
// the process; where the break key was ignored on entry it stays ignored. One at a time.
class BreakKeyCatcher {
 public:
  BreakKeyCatcher();
  ~BreakKeyCatcher();
  BreakKeyCatcher(const BreakKeyCatcher&) = delete;
  BreakKeyCatcher& operator=(const BreakKeyCatcher&) = delete;

  // Set once the key has been pressed.
  static const std::atomic<bool>& Pressed();

 private:
  bool installed_ = false;
};

}  // namespace qv
