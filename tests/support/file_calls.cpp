/*
 * Defines the C library's writing calls anew for the test binary, so that file code under test
 * passes through here on its way to the kernel. The globals say what is to happen to a call; the
 * support objects set them when built and clear them when destroyed, and a null pointer means that
 * feature is off. There is one global for each feature, so keep one object of a kind alive at a
 * time. A replaced write or pwrite first counts towards a kill, then raises a due signal, then
 * fails if a fault is due, and otherwise goes on as a raw system call, which cannot come back into
 * these functions.
 */
#include "support/file_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// The globals start as plain constants, so a write made while other static objects are being built
// already finds them switched off.
std::vector<std::string>* gLog = nullptr;
int gCallsBeforeKill = -1;            // in a child of RunKilledAtCall: the calls still allowed
int gKillReport = -1;                 // where that child says which call it was killed at
std::string* gFailingSync = nullptr;  // the path suffix whose fsync fails

// The kernel's link for the descriptor gives the file's present name, also after a rename. A file
// already unlinked shows with " (deleted)" at its end, so a suffix test no longer matches it. On
// failure the result is empty.
std::string PathOfFd(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

struct ActiveFault {
  Fault fault;
  int seen = 0;
};
std::vector<ActiveFault>* gFaults = nullptr;

struct PendingSignal {
  std::string call, pathPart;
  int signal = 0;
};
PendingSignal* gPendingSignal = nullptr;

// Raises the pending signal at the first call of its kind on its path.
void SignalIfDue(std::string_view call, int fd) {
  if (!gPendingSignal || gPendingSignal->call != call) return;
  if (PathOfFd(fd).find(gPendingSignal->pathPart) == std::string::npos) return;
  // The signal is copied and the request cleared before raising, because a handler may write to
  // the same path itself, or the process may end there.
  const int signal = gPendingSignal->signal;
  delete gPendingSignal;
  gPendingSignal = nullptr;
  ::raise(signal);
}

// The error number a call of that kind on the open file is to fail with now; 0 for none.
int InjectedError(std::string_view call, int fd) {
  if (!gFaults) return 0;
  int err = 0;
  const std::string path = PathOfFd(fd);
  for (ActiveFault& f : *gFaults) {
    if (f.fault.call != call || !path.ends_with(f.fault.pathSuffix)) continue;
    // Each fault keeps its own count of the calls that match it. With nth = 2 the second call
    // fails; with stays set, the third and later ones do too. If several faults are due at once,
    // the last in the list gives the error.
    ++f.seen;
    if (f.seen == f.fault.nth || (f.fault.stays && f.seen > f.fault.nth)) err = f.fault.err;
  }
  return err;
}

// Counts a writing call in a child of RunKilledAtCall; at the chosen one it says which it is
// (`what`, then the path), does `half` (the first half of a write) and is killed.
template <class Path>
void CountCall(std::string_view what, Path&& path, const std::function<void()>& half = {}) {
  if (gCallsBeforeKill < 0) return;
  // Starting from 2, the first call leaves 1, the second leaves 0 and the third is killed, so
  // calls are numbered from 0. The counter then stands at -1, which switches counting off again.
  if (gCallsBeforeKill-- > 0) return;
  const std::string said = std::string(what) + " " + std::string(path());
  // A raw system call, so the report is not taken for one of the calls of the work. What is in the
  // pipe outlives the killed process.
  if (gKillReport >= 0) (void)::syscall(SYS_write, gKillReport, said.data(), said.size());
  if (half) half();
  ::kill(::getpid(), SIGKILL);
}

}  // namespace

KilledRun RunKilledAtCall(int call, const std::function<void()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  // The child has its own copy of the globals, so counting and killing stay switched off in the
  // parent. It leaves through _exit, which keeps it from running the test program's exit handlers
  // or flushing output buffered before the fork a second time.
  if (child == 0) {
    ::close(pipeFds[0]);
    gKillReport = pipeFds[1];
    gCallsBeforeKill = call;
    int status = 0;
    try {
      work();
    } catch (...) {
      status = 3;
    }
    ::_exit(status);
  }
  ::close(pipeFds[1]);
  KilledRun run;
  char buf[512];
  // Reading ends when no process holds the write end any more. The parent has therefore closed its
  // own copy first, and the loop runs until the child is gone.
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) run.at.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  // An exception in the work makes the child exit with 3; this text sets that apart from work that
  // simply ended before the chosen call, where `at` stays empty.
  if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) run.at = "the work failed";
  return run;
}

bool RunKilledAt(std::string_view at, const std::function<void()>& setup, const std::function<void()>& work) {
  for (int call = 0;; ++call) {
    // The same start: no safety copy of an earlier run stands in the state folder.
    if (const char* state = std::getenv("XDG_STATE_HOME")) {
      std::error_code ec;
      fs::remove_all(fs::path(state) / "quorvantixel", ec);
    }
    setup();
    const KilledRun run = RunKilledAtCall(call, work);
    // Work that ended or failed without being killed has no later call to try, so the search stops
    // here.
    if (!run.killed) return false;
    // On success the files are left as the kill left them, for the caller to examine. The match is
    // by prefix: "pwrite /x/a" also accepts "pwrite /x/ab".
    if (run.at.starts_with(at)) return true;
  }
}

FailingSync::FailingSync(std::string pathSuffix) {
  gFailingSync = new std::string(std::move(pathSuffix));
}

FailingSync::~FailingSync() {
  delete gFailingSync;
  gFailingSync = nullptr;
}

SignalAtCall::SignalAtCall(std::string call, std::string pathPart, int signal) {
  gPendingSignal = new PendingSignal{std::move(call), std::move(pathPart), signal};
}

SignalAtCall::~SignalAtCall() {
  // Already null if the signal was raised, since SignalIfDue gives the request up itself; deleting
  // null does nothing.
  delete gPendingSignal;
  gPendingSignal = nullptr;
}

FailingCalls::FailingCalls(std::vector<Fault> faults) {
  gFaults = new std::vector<ActiveFault>;
  for (Fault& f : faults) gFaults->push_back({std::move(f), 0});
}

FailingCalls::~FailingCalls() {
  delete gFaults;
  gFaults = nullptr;
}

FileCallLog::FileCallLog() {
  gLog = new std::vector<std::string>;
}

FileCallLog::~FileCallLog() {
  delete gLog;
  gLog = nullptr;
}

// The reference is good only while the log lives; copy the list to keep it longer.
const std::vector<std::string>& FileCallLog::calls() const {
  return *gLog;
}

RefusingFolder::RefusingFolder(fs::path folder) : folder_(std::move(folder)) {
  // Permission bits do not stop root from creating files, so root needs the immutable flag
  // instead. On a folder that flag blocks new, removed and renamed entries, while the contents of
  // files already in it can still be written.
  if (::geteuid() != 0) {
    ::chmod(folder_.c_str(), 0555);
  } else {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      // Remembered only if the flag was really set, so that Undo knows whether there is one to
      // clear.
      immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
  }
  // It counts only if a new file is really refused.
  const fs::path probe = folder_ / "probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ok_ = fd < 0;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
}

RefusingFolder::~RefusingFolder() {
  Undo();
}

void RefusingFolder::Undo() {
  // The flag has to go first: an immutable folder refuses the chmod that follows.
  if (immutable_) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    immutable_ = false;
  }
  ::chmod(folder_.c_str(), 0755);
}

}  // namespace qv::test

// The test binary's writing calls: they do what the C library's do, note fsync and rename in
// the log, and count for RunKilledAtCall.
extern "C" int fsync(int fd) {
  // Noted before any failure is decided, so the log holds failed syncs as well.
  if (qv::test::gLog) qv::test::gLog->push_back("fsync " + qv::test::PathOfFd(fd));
  qv::test::CountCall("fsync", [fd] { return qv::test::PathOfFd(fd); });
  // A sync refused here returns before InjectedError and does not advance the count of any Fault.
  if (qv::test::gFailingSync && qv::test::PathOfFd(fd).ends_with(*qv::test::gFailingSync)) {
    errno = EIO;
    return -1;
  }
  if (const int err = qv::test::InjectedError("fsync", fd)) {
    errno = err;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (qv::test::gLog) qv::test::gLog->push_back(std::string("rename ") + from + " " + to);
  qv::test::CountCall("rename", [from, to] { return std::string(from) + " " + to; });
  // renameat is not among the functions replaced here, so this does not come round again.
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept {
  // The log tells a swap from a rename, but the kill report below says "rename" for both, and
  // RunKilledAt has to be given that word. Names are noted as passed, without the folders the
  // descriptors stand for.
  const std::string what = (flags & RENAME_EXCHANGE) != 0 ? "exchange " : "rename ";
  if (qv::test::gLog) qv::test::gLog->push_back(what + from + " " + to);
  qv::test::CountCall("rename", [from, to] { return std::string(from) + " " + to; });
  return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}

extern "C" int unlink(const char* path) noexcept {
  qv::test::CountCall("unlink", [path] { return std::string(path); });
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  // Half is rounded down: of 7 bytes 3 are written, of 1 byte none.
  qv::test::CountCall(
      "write", [fd] { return qv::test::PathOfFd(fd); }, [&] { ::syscall(SYS_write, fd, data, size / 2); });
  qv::test::SignalIfDue("write", fd);
  if (const int err = qv::test::InjectedError("write", fd)) {
    errno = err;
    return -1;
  }
  return ::syscall(SYS_write, fd, data, size);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  qv::test::CountCall(
      "pwrite", [fd] { return qv::test::PathOfFd(fd); },
      [&] { ::syscall(SYS_pwrite64, fd, data, size / 2, at); });
  qv::test::SignalIfDue("pwrite", fd);
  if (const int err = qv::test::InjectedError("pwrite", fd)) {
    errno = err;
    return -1;
  }
  return ::syscall(SYS_pwrite64, fd, data, size, at);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  // Forwarded rather than repeated, so a call under either name is counted once and reported as
  // "pwrite".
  return pwrite(fd, data, size, at);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
  // There is no half step for this call: a kill comes before it, and the file keeps its old
  // length.
  qv::test::CountCall("ftruncate", [fd] { return qv::test::PathOfFd(fd); });
  if (const int err = qv::test::InjectedError("ftruncate", fd)) {
    errno = err;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

extern "C" int ftruncate64(int fd, off_t length) noexcept {
  return ftruncate(fd, length);
}
