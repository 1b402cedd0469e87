#include "platform/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/kd.h>
#endif

namespace qv {

namespace {

constexpr int kStderrFd = 2;

// The signals the program answers; their handlers only set flags.
constexpr int kAnswered[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Signals that would end the process at once with the terminal left raw: they end the program
// the way SIGTERM does, with the terminal given back.
constexpr int kEnding[] = {SIGQUIT,  SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU,
#ifdef SIGSTKFLT
                           SIGSTKFLT
#endif
};
// Ignored: a write past the file-size limit then fails (EFBIG) and takes the I/O error path,
// and a write to a terminal that has gone fails (EPIPE) instead of ending the process.
constexpr int kIgnored[] = {SIGXFSZ, SIGPIPE};
// Faults: the handler gives the terminal back, then the signal does what it did before.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

bool IsEnding(int sig) {
  if (sig == SIGTERM || sig == SIGHUP) return true;
  for (int s : kEnding)
    if (s == sig) return true;
  return sig >= SIGRTMIN && sig <= SIGRTMAX;
}

// The signals the platform takes as flags, the real-time ones included.
template <typename Each>
void ForEachWatched(Each each) {
  for (int s : kAnswered) each(s);
  for (int s : kEnding) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

// Set by the signal handlers, taken by the platform's loop. A handler can reach nothing else.
volatile sig_atomic_t gTerminate = 0;
volatile sig_atomic_t gInterrupt = 0;
volatile sig_atomic_t gResize = 0;
volatile sig_atomic_t gSuspend = 0;
volatile sig_atomic_t gResumed = 0;

extern "C" void OnSignal(int sig) {
  switch (sig) {
    case SIGINT: gInterrupt = 1; break;
    case SIGWINCH: gResize = 1; break;
    case SIGTSTP: gSuspend = 1; break;
    case SIGCONT: gResumed = 1; break;
    default:
      if (IsEnding(sig)) gTerminate = sig;
      break;
  }
}

// What a fault handler needs to give the terminal back: set while the screen is up.
volatile sig_atomic_t gFaultInputFd = -1;
volatile sig_atomic_t gFaultOutputFd = -1;
termios gFaultModes{};
struct sigaction gFaultPrevious[NSIG] = {};

constexpr std::string_view kLeaveSequences =
    "\x1b[0m"
    "\x1b[?25h"
    "\x1b[?7h"
    "\x1b[?1049l";

extern "C" void OnFault(int sig) {
  if (gFaultOutputFd >= 0) {
    [[maybe_unused]] const ssize_t n =
        ::write(gFaultOutputFd, kLeaveSequences.data(), kLeaveSequences.size());
    ::tcsetattr(gFaultInputFd, TCSANOW, &gFaultModes);
  }
  // The fault goes on as before: to the handler that was there (a sanitizer's report) or to
  // the end of the process.
  ::sigaction(sig, &gFaultPrevious[sig], nullptr);
  ::raise(sig);
}

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachWatched([&set](int s) { sigaddset(&set, s); });
  return set;
}

// Blocks the watched signals for as long as it lives.
class SignalBlock {
 public:
  SignalBlock() {
    const sigset_t set = WatchedSignals();
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  const sigset_t& previous() const { return old_; }

 private:
  sigset_t old_;
};

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

// Key bytes as they are typed, output as it is sent; the break key (Ctrl+C) arrives as a
// byte instead of a signal, while the suspend key keeps its signal.
termios RawMode(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  return t;
}

constexpr std::string_view kEnterSequences =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?7l"     // no line wrap
    "\x1b[?25l";   // cursor hidden

}  // namespace

struct TerminalSession::System {
  termios saved{};
  std::vector<std::pair<int, struct sigaction>> oldActions;  // what each handled signal had
};

TerminalSession::TerminalSession(int inputFd, int outputFd, bool holdStandardError)
    : inputFd_(inputFd), outputFd_(outputFd), system_(std::make_unique<System>()) {
  if (!::isatty(inputFd_) || !::isatty(outputFd_))
    throw std::runtime_error("the program needs a terminal for its input and output");
#ifdef __linux__
  consoleSpeaker_ = ::ioctl(inputFd_, KIOCSOUND, 0) == 0;
#endif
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
  if (::tcgetattr(inputFd_, &system_->saved) != 0)
    throw std::runtime_error("cannot read the terminal's modes");
  const termios raw = RawMode(system_->saved);
  if (::tcsetattr(inputFd_, TCSADRAIN, &raw) != 0)
    throw std::runtime_error("cannot set the terminal's modes");
  screenActive_ = true;
  gFaultModes = system_->saved;
  gFaultInputFd = inputFd_;
  gFaultOutputFd = outputFd_;
  WriteAll(outputFd_, kEnterSequences);
}

void TerminalSession::LeaveScreen(std::string_view normalScreenText) {
  if (!screenActive_) return;
  screenActive_ = false;
  gFaultOutputFd = -1;
  if (consoleSpeaker_) ConsoleTone(0);
  WriteAll(outputFd_, std::string(kLeaveSequences) + std::string(normalScreenText));
  ::tcsetattr(inputFd_, TCSADRAIN, &system_->saved);
}

void TerminalSession::Leave() {
  if (left_) return;
  left_ = true;
  LeaveScreen();
  RestoreHandlers();
  ReleaseStandardError();
}

bool TerminalSession::Write(std::string_view bytes) {
  return WriteAll(outputFd_, bytes);
}

void TerminalSession::Size(int& columns, int& rows) const {
  winsize ws{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &ws) == 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  } else {
    columns = rows = 0;
  }
}

PendingSignals TerminalSession::TakeSignals() {
  SignalBlock block;
  PendingSignals p;
  p.terminate = gTerminate;
  p.interrupt = gInterrupt != 0;
  p.resize = gResize != 0;
  p.suspend = gSuspend != 0;
  p.resumed = gResumed != 0;
  gTerminate = 0;
  gInterrupt = 0;
  gResize = 0;
  gSuspend = 0;
  gResumed = 0;
  return p;
}

bool TerminalSession::SignalsPending() {
  return gTerminate || gInterrupt || gResize || gSuspend || gResumed;
}

bool TerminalSession::WaitForInput(int timeoutMs) const {
  // The signals stay blocked between the test of the flags and the wait, so one that arrives
  // in between ends the wait instead of being noticed only after it.
  SignalBlock block;
  if (SignalsPending()) return false;
  pollfd p{inputFd_, POLLIN, 0};
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  const int n = ::ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &block.previous());
  return n > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool TerminalSession::ReadInput(KeyDecoder& decoder, int64_t nowMs) {
  std::array<uint8_t, 256> buffer;
  const ssize_t n = ::read(inputFd_, buffer.data(), buffer.size());
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) decoder.Feed(buffer[static_cast<size_t>(i)], nowMs);
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

void TerminalSession::StopProcess() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // returns when the process is continued
  ::sigaction(SIGTSTP, &ours, nullptr);
}

void TerminalSession::ConsoleTone(uint16_t hz) const {
#ifdef __linux__
  constexpr long kTimerClock = 1193180;  // the PC timer's input clock
  ::ioctl(inputFd_, KIOCSOUND, hz == 0 ? 0 : kTimerClock / hz);
#else
  (void)hz;
#endif
}

void TerminalSession::InstallHandlers() {
  auto install = [this](int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a signal ends a wait at once
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) == 0) system_->oldActions.push_back({sig, old});
    return old;
  };
  ForEachWatched([&](int s) { install(s, OnSignal); });
  for (int s : kIgnored) install(s, SIG_IGN);
  for (int s : kFaults) gFaultPrevious[s] = install(s, OnFault);
  handlersInstalled_ = true;
}

void TerminalSession::RestoreHandlers() {
  if (!handlersInstalled_) return;
  handlersInstalled_ = false;
  for (const auto& [sig, old] : system_->oldActions) ::sigaction(sig, &old, nullptr);
  system_->oldActions.clear();
}

void TerminalSession::HoldStandardError() {
  std::fflush(stderr);
  heldStderr_ = std::tmpfile();
  if (!heldStderr_) return;  // then it goes straight through
  savedStderr_ = ::dup(kStderrFd);
  if (savedStderr_ < 0 || ::dup2(::fileno(heldStderr_), kStderrFd) < 0) {
    if (savedStderr_ >= 0) ::close(savedStderr_);
    savedStderr_ = -1;
    std::fclose(heldStderr_);
    heldStderr_ = nullptr;
  }
}

void TerminalSession::ReleaseStandardError() {
  if (!heldStderr_) return;
  std::fflush(stderr);
  ::dup2(savedStderr_, kStderrFd);
  ::close(savedStderr_);
  savedStderr_ = -1;
  std::string held;
  char buffer[4096];
  std::rewind(heldStderr_);
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, heldStderr_)) > 0) held.append(buffer, n);
  std::fclose(heldStderr_);
  heldStderr_ = nullptr;
  WriteAll(kStderrFd, held);
}

}  // namespace qv
