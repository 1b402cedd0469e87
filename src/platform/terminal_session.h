#pragma once
// The terminal's modes while the program runs: raw input, the alternate screen, line wrap off,
// standard error held back, and the events the program answers (the break key, a resize, a
// request to end). Every change is undone by Leave (or the destructor), whichever way the
// program ends. The system's handlers only set flags; the platform acts on them.
//
// One implementation a system: termios and signals on POSIX systems, the console's modes,
// input records and control handler on Windows.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/key_decoder.h"

namespace qv {

// The events that arrived since they were last taken.
struct PendingSignals {
  int terminate =
      0;  // SIGTERM, SIGHUP or another signal that ends a process (its number); the console closed
  bool interrupt = false;  // the break key
  bool resize = false;     // the terminal or console window changed its size
  bool suspend = false;    // SIGTSTP
  bool resumed = false;    // SIGCONT
  bool any() const { return terminate || interrupt || resize || suspend || resumed; }
};

class TerminalSession {
 public:
  // Takes the terminal on the given input and output (normally standard input and output);
  // throws std::runtime_error when they are not a terminal or it cannot take the program's
  // modes.
  TerminalSession(int inputFd, int outputFd, bool holdStandardError);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Raw mode, alternate screen, wrap off, cursor hidden. Idempotent.
  void EnterScreen();
  // The terminal modes as they were before EnterScreen (the alternate screen left); what is
  // given is written to the normal screen before the modes are restored. Idempotent.
  void LeaveScreen(std::string_view normalScreenText = {});
  // Leaves the screen, restores the handlers and writes what was held back from standard
  // error. Idempotent; never throws.
  void Leave();

  // Writes all of it to the terminal; returns false when the terminal cannot be written.
  bool Write(std::string_view bytes);

  // Columns and rows of the terminal (0 when it cannot tell).
  void Size(int& columns, int& rows) const;

  // Takes and clears the flags the handlers have set.
  static PendingSignals TakeSignals();
  static bool SignalsPending();
  // Waits until input is waiting, an event arrives or the time runs out (-1: no limit).
  // Returns true when input is waiting.
  bool WaitForInput(int timeoutMs) const;
  // Reads what is waiting (it does not wait) and gives the keys to the decoder: the bytes a
  // terminal sent, or the key presses a console reports. False when the input has gone.
  bool ReadInput(KeyDecoder& decoder, int64_t nowMs);
  // Stops the process the way the suspend key does (the screen must have been left); returns
  // when it is continued. Where the system has no suspend it returns at once.
  static void StopProcess();

  // The speaker of a Linux virtual console (KIOCSOUND), when the terminal is one.
  bool HasConsoleSpeaker() const { return consoleSpeaker_; }
  void ConsoleTone(uint16_t hz) const;

 private:
  struct System;  // the system's own state: saved modes, handlers

  void InstallHandlers();
  void RestoreHandlers();
  void HoldStandardError();
  void ReleaseStandardError();

  int inputFd_;
  int outputFd_;
  std::unique_ptr<System> system_;
  bool screenActive_ = false;
  bool left_ = false;
  bool handlersInstalled_ = false;
  bool consoleSpeaker_ = false;
  int savedStderr_ = -1;
  std::FILE* heldStderr_ = nullptr;
};

}  // namespace qv
