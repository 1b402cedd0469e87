#include "support/file_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace qv::test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>* gLog = nullptr;

std::string PathOfFd(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

}  // namespace

FileCallLog::FileCallLog() {
  gLog = new std::vector<std::string>;
}

FileCallLog::~FileCallLog() {
  delete gLog;
  gLog = nullptr;
}

const std::vector<std::string>& FileCallLog::calls() const {
  return *gLog;
}

RefusingFolder::RefusingFolder(fs::path folder) : folder_(std::move(folder)) {
  if (::geteuid() != 0) {
    ::chmod(folder_.c_str(), 0555);
  } else {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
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

// The test binary's fsync and rename: they do what the C library's do, and note the call.
extern "C" int fsync(int fd) {
  if (qv::test::gLog) qv::test::gLog->push_back("fsync " + qv::test::PathOfFd(fd));
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (qv::test::gLog) qv::test::gLog->push_back(std::string("rename ") + from + " " + to);
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
