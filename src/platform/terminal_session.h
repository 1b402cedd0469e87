#pragma once
// The terminal's modes while the program runs: raw input, the alternate screen, line wrap off,
// standard error held back, and the signals the program answers. Every change is undone by
// Leave (or the destructor), whichever way the program ends. Signal handlers only set flags;
// the platform acts on them.

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// The signals that arrived since they were last taken.
struct PendingSignals {
  int terminate = 0;       // SIGTERM, SIGHUP or another signal that ends a process: its number
  bool interrupt = false;  // SIGINT: the break key
  bool resize = false;     // SIGWINCH
  bool suspend = false;    // SIGTSTP
  bool resumed = false;    // SIGCONT
  bool any() const { return terminate || interrupt || resize || suspend || resumed; }
};

class TerminalSession {
 public:
  // Takes the terminal on the given input and output (normally standard input and output);
  // throws std::runtime_error when they are not a terminal.
  TerminalSession(int inputFd, int outputFd, bool holdStandardError);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int inputFd() const { return inputFd_; }

  // Raw mode, alternate screen, wrap off, cursor hidden. Idempotent.
  void EnterScreen();
  // The terminal modes as they were before EnterScreen (the alternate screen left); what is
  // given is written to the normal screen before the modes are restored. Idempotent.
  void LeaveScreen(std::string_view normalScreenText = {});
  // Leaves the screen, restores the signal handlers and writes what was held back from
  // standard error. Idempotent; never throws.
  void Leave();

  // Writes all of it to the terminal; returns false when the terminal cannot be written.
  bool Write(std::string_view bytes);

  // Columns and rows of the terminal (0 when it cannot tell).
  void Size(int& columns, int& rows) const;

  // Takes and clears the flags the signal handlers have set.
  static PendingSignals TakeSignals();
  static bool SignalsPending();
  // Waits until the input is readable, a signal arrives or the time runs out (-1: no limit).
  // Returns true when input is readable.
  bool WaitForInput(int timeoutMs) const;
  // Stops the process the way the suspend key does (the screen must have been left); returns
  // when it is continued.
  static void StopProcess();

  // The speaker of a Linux virtual console (KIOCSOUND), when the terminal is one.
  bool HasConsoleSpeaker() const { return consoleSpeaker_; }
  void ConsoleTone(uint16_t hz) const;

 private:
  void InstallHandlers();
  void RestoreHandlers();
  void HoldStandardError();
  void ReleaseStandardError();

  int inputFd_;
  int outputFd_;
  termios saved_{};
  bool screenActive_ = false;
  bool left_ = false;
  bool handlersInstalled_ = false;
  bool consoleSpeaker_ = false;
  int savedStderr_ = -1;
  std::FILE* heldStderr_ = nullptr;
  std::vector<std::pair<int, struct sigaction>> oldActions_;  // what each handled signal had
};

}  // namespace qv
