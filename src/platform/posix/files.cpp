#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/text_value.h"
#include "platform/file_forms.h"
#include "platform/io_error.h"

namespace qv {

namespace fs = std::filesystem;

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
    case ELOOP:
    case EROFS: return kErrAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskWrite;
    default: return kErrDiskRead;
  }
}

namespace {

using namespace file_forms;

constexpr size_t kRandomPartLength = 6;  // the XXXXXX of mkstemp
constexpr int kTemporaryAttempts = 4;
constexpr mode_t kNewFileMode = 0644;

// The errno of a failed write: a failure with no number of its own counts as a full disk.
int WriteError() {
  return errno != 0 ? errno : ENOSPC;
}

// The error number a failed write is reported with: a failure that is no other error counts as
// one of writing.
int WriteFailure(int err) {
  const int code = DosErrorFromErrno(err);
  return code == kErrDiskRead ? kErrDiskWrite : code;
}

// Opens a file that must be a plain file. A FIFO or a device is refused before it is opened
// where that can be seen, and opened without waiting where it cannot (it is then refused
// too), so no open ever blocks. -1 with errno on failure.
int OpenPlain(const fs::path& path, int flags, mode_t mode = kNewFileMode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return -1;
  }
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// 0 or the errno of the failure.
int WriteAt(int fd, std::string_view text, off_t offset) {
  size_t done = 0;
  while (done < text.size()) {
    errno = 0;
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteError();
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Reads a file from its first byte, at most `limit` bytes. 0 or the errno.
int ReadAll(int fd, std::string& text, size_t limit = SIZE_MAX) {
  char buf[65536];
  for (off_t at = 0;;) {
    const size_t want = std::min(sizeof buf, limit - text.size());
    if (want == 0) return 0;
    const ssize_t n = ::pread(fd, buf, want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    text.append(buf, static_cast<size_t>(n));
    at += n;
  }
}

// How long a reader or a writer waits for another copy's rewrite in place (or read) of a file.
constexpr int kLockWaitMs = 3000;
constexpr int kLockPollMs = 5;

// Locks the whole open file, shared for reading or exclusive for a rewrite in place, waiting a
// while for another copy that holds it. The lock belongs to this opening of the file, whichever
// name or link reached it, and goes when it is closed, a kill included. 0, or EBUSY while the
// file stays locked; a file system without such locks gives no lock and no failure.
int LockWhole(int fd, bool exclusive) {
  struct flock lk {};
  lk.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lk.l_whence = SEEK_SET;
  for (int waited = 0;; waited += kLockPollMs) {
    if (::fcntl(fd, F_OFD_SETLK, &lk) == 0) return 0;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return 0;
    if (waited >= kLockWaitMs) return EBUSY;
    ::usleep(kLockPollMs * 1000);
  }
}

// Reads the open file from its first byte, piece by piece: the bytes, and each hole of a sparse
// file as a run of zeros. 0 or the errno of the failure; a stop asked by take is no failure.
int ReadPiecesOf(int fd, const PieceTaker& take) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const off_t size = st.st_size;
  char buf[65536];
  off_t at = 0;
  while (at < size) {
    off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) data = errno == ENXIO ? size : at;  // ENXIO: a hole up to the end
    if (data > at) {
      if (!take(FilePiece{{}, static_cast<uint64_t>(data - at)})) return 0;
      at = data;
      continue;
    }
    off_t hole = ::lseek(fd, at, SEEK_HOLE);
    if (hole <= at) hole = size;
    while (at < hole) {
      const ssize_t n = ::pread(fd, buf, static_cast<size_t>(std::min<off_t>(sizeof buf, hole - at)), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return 0;  // it has shrunk since it was measured
      if (!take(FilePiece{std::string_view(buf, static_cast<size_t>(n)), 0})) return 0;
      at += n;
    }
  }
  // What it has grown by since it was measured.
  for (;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0 || !take(FilePiece{std::string_view(buf, static_cast<size_t>(n)), 0})) return 0;
    at += n;
  }
}

// Makes the folder's entries (a rename, a new or removed name) last through a power cut.
// A file system that cannot sync a folder has nothing more to offer; that is no failure.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the unsynced file at `temp` the name `path`. Renamed over another file, a file is
// written out by the file system there and then, which a long report (tens of megabytes) would
// wait for; so where the name holds a plain file the two are exchanged in one step and the old
// one, now under the temporary name, is removed. The name never goes missing; a copy stopped
// before the removal leaves an unlocked temporary, which tidying removes. 0 or the errno.
int TakeNameUnsynced(const std::string& temp, const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  // Nothing there, a link, or a file system that cannot exchange names.
  return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// A new temporary file in the folder, open and locked for as long as it is in use: the lock
// tells the start-up tidying of another copy of the program that it is no leftover. 0 or the
// errno of the failure.
int CreateTemporary(const fs::path& folder, int& fd, std::string& path) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    path = (folder / (std::string(Files::kTemporaryPrefix) + std::string(kRandomPartLength, 'X'))).string();
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    // Tidying may have taken the new file for a leftover in the moment before it was locked;
    // then it is gone, and another one is made.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return 0;
    ::close(fd);
  }
  return EAGAIN;
}

// Overwrites a file that holds `from` so that it holds `to`: from the first byte that differs
// (an added line is thus only appended), cut to the new length, synced. Every state the file
// passes through has at each position the byte of `from` or of `to`. 0 or the errno.
int Overwrite(int fd, std::string_view from, std::string_view to) {
  size_t same = 0;
  while (same < from.size() && same < to.size() && from[same] == to[same]) ++same;
  int err = WriteAt(fd, to.substr(same), static_cast<off_t>(same));
  if (err == 0 && to.size() < from.size() && ::ftruncate(fd, static_cast<off_t>(to.size())) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  return err;
}

// Settles a safety copy against the file it was made for, open for writing and locked: a
// rewrite of exactly that file stopped part-way is finished (to the new text, or back to the
// old one after a reported failure); a file changed in any other way since is left as it is.
// True when the copy is no longer needed; false while the file cannot be put right.
bool SettleSafetyCopyOn(const SafetyCopy& copy, int fd) {
  struct stat st {};
  std::string now;
  if (::fstat(fd, &st) != 0 || st.st_dev != copy.device || st.st_ino != copy.inode) return false;
  if (ReadAll(fd, now) != 0) return false;
  if (!IsHalfDone(now, copy.before, copy.after)) return true;  // the copy is no record of it
  const std::string& goal = copy.toNew ? copy.after : copy.before;
  return now == goal || Overwrite(fd, now, goal) == 0;
}

// Settles the safety copy read from the open copy file by the path it names, as the start-up
// tidying does. True when the copy is no longer needed: settled, or no record this program can
// use. A copy whose path no longer leads to its file is kept, as another name of the file may
// still lead a reader to it.
bool SettleSafetyCopy(int copyFd) {
  std::string encoded;
  SafetyCopy copy;
  if (ReadAll(copyFd, encoded) != 0) return false;
  if (!DecodeSafetyCopy(encoded, copy)) return true;
  const int fd = OpenPlain(copy.path, O_RDWR);
  if (fd < 0) return false;
  const bool settled = LockWhole(fd, true) == 0 && SettleSafetyCopyOn(copy, fd);
  ::close(fd);
  return settled;
}

// Writes the text into a new temporary file, syncs it and gives it the name; on a failure the
// temporary file is removed and closed. 0 or the errno of the failure.
int FillAndRename(int fd, const std::string& temp, std::string_view text, const fs::path& name) {
  int err = WriteAt(fd, text, 0);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), name.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    ::close(fd);
  }
  return err;
}

// The folder refuses a new file there.
bool FolderRefuses(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

// Through a symbolic link, the file it points to; otherwise the path itself. -1: a link that
// leads nowhere.
int FollowLink(const fs::path& path, fs::path& target) {
  struct stat lst {};
  target = path;
  if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return 0;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return errno;
  target = real;
  std::free(real);
  return 0;
}

}  // namespace

EntryKind KindAt(const fs::path& path, uintmax_t* size, int* error) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) {
    if (error) *error = ec ? ec.value() : ENOENT;
    return EntryKind::None;
  }
  if (fs::is_directory(status)) return EntryKind::Folder;
  if (!fs::is_regular_file(status)) return EntryKind::Other;
  if (size) {
    const auto bytes = fs::file_size(path, ec);
    *size = ec ? 0 : bytes;
  }
  return EntryKind::File;
}

int ReadAccessError(const fs::path& path) {
  return ::access(path.c_str(), R_OK) == 0 ? 0 : errno;
}

namespace {

// The user's own folder for the program's state, where a safety copy can go when the folder of
// the file refuses it.
fs::path UserStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return fs::path(state) / "quorvantixel";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".local" / "state" / "quorvantixel";
  return {};
}

}  // namespace

Files::Files(fs::path directory) : directory_(std::move(directory)), safetyFolder_(UserStateFolder()) {}

Files::~Files() {
  ReleaseClaim();
}

Files::Files(Files&& other) noexcept
    : directory_(std::move(other.directory_)),
      claimFd_(std::exchange(other.claimFd_, -1)),
      claimDevice_(other.claimDevice_),
      claimInode_(other.claimInode_),
      claimTextKnown_(other.claimTextKnown_),
      claimTextSize_(other.claimTextSize_),
      claimTextSum_(other.claimTextSum_),
      safetyFolder_(std::move(other.safetyFolder_)) {}

Files& Files::operator=(Files&& other) noexcept {
  if (this != &other) {
    ReleaseClaim();
    directory_ = std::move(other.directory_);
    claimFd_ = std::exchange(other.claimFd_, -1);
    claimDevice_ = other.claimDevice_;
    claimInode_ = other.claimInode_;
    claimTextKnown_ = other.claimTextKnown_;
    claimTextSize_ = other.claimTextSize_;
    claimTextSum_ = other.claimTextSum_;
    safetyFolder_ = std::move(other.safetyFolder_);
  }
  return *this;
}

bool Files::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '*' || c == '?' || c == '\0' || c == ':') return false;
  return true;
}

std::optional<std::string> Files::Resolve(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  // "NAME." is the name without an extension.
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  std::error_code ec;
  if (fs::exists(directory_ / std::string(name), ec)) return std::string(name);
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    const std::string found = entry.path().filename().string();
    if (SameNoCase(found, name)) return found;
  }
  return std::nullopt;
}

fs::path Files::PathFor(std::string_view name) const {
  if (auto found = Resolve(name)) return directory_ / *found;
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return directory_ / LowerCase(name);
}

bool Files::OpenableForReadWrite(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return false;
  const fs::path path = directory_ / *found;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The write permission is asked of the file itself too: a user allowed to write anything
  // would open a read-only file for writing.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  const int fd = OpenPlain(path, O_RDWR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::string> Files::TryRead(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return std::nullopt;
  int fd = -1;
  if (OpenForReading(directory_ / *found, fd) != 0) return std::nullopt;
  std::string text;
  const int err = ReadAll(fd, text);
  ::close(fd);
  if (err != 0) return std::nullopt;
  return text;
}

bool Files::ReadPieces(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  static const std::string zeros(65536, '\0');
  return ReadPieces(name, PieceTaker([&](const FilePiece& piece) {
                      if (piece.zeros == 0) return take(piece.bytes);
                      for (uint64_t left = piece.zeros; left > 0;) {
                        const auto n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
                        if (!take(std::string_view(zeros.data(), n))) return false;
                        left -= n;
                      }
                      return true;
                    }));
}

bool Files::ReadPieces(std::string_view name, const PieceTaker& take) const {
  const auto found = Resolve(name);
  if (!found) return false;
  int fd = -1;
  if (OpenForReading(directory_ / *found, fd) != 0) return false;
  const int err = ReadPiecesOf(fd, take);
  ::close(fd);
  return err == 0;
}

fs::path Files::SafetyCopyPath(uint64_t device, uint64_t inode) const {
  if (safetyFolder_.empty()) return {};
  return safetyFolder_ / SafetyCopyName(device, inode);
}

int Files::OpenForReading(const fs::path& path, int& fd) const {
  fd = OpenPlain(path, O_RDONLY);
  if (fd < 0) return errno;
  int err = LockWhole(fd, false);
  if (err == 0) err = SettleUnfinished(path, fd);
  if (err != 0) {
    ::close(fd);
    fd = -1;
  }
  return err;
}

int Files::SettleUnfinished(const fs::path& path, int& fd) const {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const fs::path copyPath = SafetyCopyPath(st.st_dev, st.st_ino);
  if (copyPath.empty()) return 0;
  const int copyFd = ::open(copyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (copyFd < 0) return errno == ENOENT ? 0 : errno;
  std::string encoded;
  SafetyCopy copy;
  // A copy still locked is in use by a copy of the program that is rewriting the file.
  int err = ::flock(copyFd, LOCK_EX | LOCK_NB) != 0 ? EBUSY : ReadAll(copyFd, encoded);
  bool needed = err == 0 && DecodeSafetyCopy(encoded, copy);
  if (needed) {
    // The file is opened anew for writing; the lock for reading goes with the old opening, as
    // an opening's locks for reading and for writing would keep each other out.
    const int rw = OpenPlain(path, O_RDWR);
    struct stat now {};
    if (rw < 0 || ::fstat(rw, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
      err = rw < 0 ? errno : EBUSY;
      if (rw >= 0) ::close(rw);
    } else {
      ::close(fd);
      fd = rw;
      err = LockWhole(fd, true);
      if (err == 0 && !SettleSafetyCopyOn(copy, fd)) err = EIO;
      needed = err != 0;
      if (err == 0) err = LockWhole(fd, false);
    }
  }
  if (err == 0 && !needed && ::unlink(copyPath.c_str()) == 0) SyncFolder(safetyFolder_);
  ::close(copyFd);
  return err;
}

void Files::ForgetSafetyCopy(uint64_t device, uint64_t inode) const {
  const fs::path copyPath = SafetyCopyPath(device, inode);
  if (!copyPath.empty() && ::unlink(copyPath.c_str()) == 0) SyncFolder(safetyFolder_);
}

std::string Files::Read(std::string_view name) const {
  if (auto text = TryRead(name)) return *text;
  throw IoError(Resolve(name) ? kErrAccessDenied : kErrFileNotFound, std::string(name));
}

bool Files::SameFile(std::string_view a, std::string_view b) const {
  if (PathFor(a) == PathFor(b)) return true;
  struct stat sa {
  }, sb{};
  return ::stat(PathFor(a).c_str(), &sa) == 0 && ::stat(PathFor(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Files::HeldByRunningCopy(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return false;
  const int fd = OpenPlain(directory_ / *found, O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  const bool held = ::fstat(fd, &st) == 0 && !IsClaimed(st.st_dev, st.st_ino) &&
                    ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void Files::Append(std::string_view name, std::string_view text, std::string_view mustBeginWith) const {
  const fs::path path = PathFor(name);
  struct stat st {};
  // A FIFO would wait for a reader; only a plain file or a character device is written.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
    throw IoError(kErrAccessDenied, std::string(name));
  // Opened for reading too where it can be, so that a file's first bytes can be looked at; a
  // printer device may take writing only.
  constexpr int kAppend = O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool readable = true;
  int fd = ::open(path.c_str(), O_RDWR | kAppend, kNewFileMode);
  if (fd < 0) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | kAppend, kNewFileMode);
  }
  if (fd < 0) throw IoError(DosErrorFromErrno(errno), std::string(name));
  // What was opened is asked again: the name may have changed since it was looked at.
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) ||
      (S_ISREG(st.st_mode) && IsClaimed(st.st_dev, st.st_ino))) {
    ::close(fd);
    throw IoError(kErrAccessDenied, std::string(name));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    // Only a file that holds what this append adds to (its first bytes say so) is added to.
    std::string head(mustBeginWith.size(), '\0');
    ssize_t n = -1;
    do {
      n = readable ? ::pread(fd, head.data(), head.size(), 0) : -1;
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(head.size()) || head != mustBeginWith) {
      ::close(fd);
      throw IoError(kErrAccessDenied, std::string(name));
    }
  }
  size_t done = 0;
  while (done < text.size()) {
    errno = 0;
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = WriteFailure(WriteError());
      ::close(fd);
      throw IoError(code, std::string(name));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw IoError(kErrDiskWrite, std::string(name));
}

bool Files::IsClaimed(uint64_t device, uint64_t inode) const {
  return claimFd_ >= 0 && device == claimDevice_ && inode == claimInode_;
}

NewFile Files::Create(std::string_view name, Settling settling) const {
  return NewFile(*this, std::string(name), settling);
}

NewFile::NewFile(const Files& files, std::string name, Settling settling)
    : files_(&files), name_(std::move(name)), settling_(settling) {
  if (!Files::IsPlainName(name_)) throw IoError(kErrPathNotFound, name_);
  path_ = files.PathFor(name_);
  struct stat st {};
  const bool exists = ::lstat(path_.c_str(), &st) == 0;
  // A directory, a FIFO or a device of that name is no file of the program's to replace.
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) throw IoError(kErrAccessDenied, name_);
  const int err = CreateTemporary(files.directory(), fd_, temp_);
  if (err == 0) {
    ::fchmod(fd_, exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : kNewFileMode);
    return;
  }
  fd_ = -1;
  // A folder that takes no new file: only a plain file of this name alone can be rewritten,
  // as writing through a link or into a file of several names would change another file.
  inPlace_ = FolderRefuses(err) && exists && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
             !files.IsClaimed(st.st_dev, st.st_ino);
  if (!inPlace_) throw IoError(WriteFailure(err), name_);
}

NewFile::NewFile(NewFile&& other) noexcept
    : files_(other.files_),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      fd_(std::exchange(other.fd_, -1)),
      inPlace_(std::exchange(other.inPlace_, false)),
      held_(std::move(other.held_)),
      settling_(other.settling_) {}

NewFile::~NewFile() {
  Discard();
}

void NewFile::Discard() {
  if (fd_ < 0) return;
  ::unlink(temp_.c_str());
  ::close(fd_);
  fd_ = -1;
}

void NewFile::Write(std::string_view text) {
  if (inPlace_) {
    held_ += text;
    return;
  }
  if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
  size_t done = 0;
  while (done < text.size()) {
    errno = 0;
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = WriteFailure(WriteError());
      Discard();
      throw IoError(code, name_);
    }
    done += static_cast<size_t>(n);
  }
}

void NewFile::Commit() {
  if (inPlace_) {
    inPlace_ = false;
    if (const int err = files_->RewriteKept(path_, held_)) throw IoError(WriteFailure(err), name_);
    return;
  }
  if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
  int err = 0;
  if (settling_ == Settling::Lasting) {
    if (::fsync(fd_) != 0) err = errno;
    if (err == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  } else {
    err = TakeNameUnsynced(temp_, path_);
  }
  if (err != 0) {
    Discard();
    throw IoError(WriteFailure(err), name_);
  }
  ::close(fd_);
  fd_ = -1;
  if (settling_ == Settling::Lasting) SyncFolder(files_->directory());
}

bool Files::ReplaceSafely(std::string_view name, std::string_view text) const {
  return ReplaceFile(name, text) == 0;
}

int Files::Replace(std::string_view name, std::string_view text) const {
  return ReplaceFile(name, text);
}

int Files::ReplaceFile(std::string_view name, std::string_view text) const {
  if (!IsPlainName(name)) return EINVAL;
  const fs::path named = PathFor(name);
  fs::path target;
  if (const int err = FollowLink(named, target)) return err;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
  const bool claimed = exists && IsClaimed(st.st_dev, st.st_ino);

  // Every name of the file must see the new text, so the file itself is rewritten.
  if (exists && st.st_nlink > 1) {
    const int err = RewriteKept(target, text);
    if (err == 0 && claimed) NoteClaimedText(text);
    return err;
  }

  const fs::path folder = target.parent_path();
  int fd = -1;
  std::string temp;
  if (const int err = CreateTemporary(folder, fd, temp); err != 0) {
    // A folder that takes no new file, with a file in it that can be written.
    if (!exists || !FolderRefuses(err)) return err;
    const int rewritten = RewriteKept(target, text);
    if (rewritten == 0 && claimed) NoteClaimedText(text);
    return rewritten;
  }
  ::fchmod(fd, exists ? (st.st_mode & 07777) : kNewFileMode);
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Only where it is allowed (run as root) does the new file keep the old one's owner.
  }
  if (const int err = FillAndRename(fd, temp, text, target)) return err;
  SyncFolder(folder);
  // The old file had this name only: no name leads to it any more.
  if (exists) ForgetSafetyCopy(st.st_dev, st.st_ino);
  if (claimed) {
    // The new file has the name now; its lock, taken when it was made, is the claim.
    ::close(claimFd_);
    claimFd_ = fd;
    struct stat now {};
    ::fstat(fd, &now);
    claimDevice_ = now.st_dev;
    claimInode_ = now.st_ino;
    NoteClaimedText(text);
  } else {
    ::close(fd);
  }
  return 0;
}

int Files::RewriteKept(const fs::path& path, std::string_view text) const {
  // Without a place for the safety copy the file is not touched.
  if (safetyFolder_.empty()) return EACCES;
  int fd = OpenPlain(path, O_RDWR);
  if (fd < 0) return errno;
  // Readers and other writers are kept out for the time of the rewrite, and an earlier rewrite
  // left unfinished (or not undone) is put right before anything is written over it.
  int err = LockWhole(fd, true);
  if (err == 0) err = SettleUnfinished(path, fd);
  if (err == 0) err = LockWhole(fd, true);
  SafetyCopy copy;
  struct stat st {};
  if (err == 0) err = ReadAll(fd, copy.before);
  if (err == 0 && ::fstat(fd, &st) != 0) err = errno;
  if (err != 0 || copy.before == text) {
    ::close(fd);
    return err;
  }
  copy.device = st.st_dev;
  copy.inode = st.st_ino;
  copy.after = text;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    copy.path = real;
    std::free(real);
  } else {
    err = errno;
    ::close(fd);
    return err;
  }

  // The safety copy is made and synced before the file is touched.
  const fs::path copyFolder = safetyFolder_;
  std::error_code ec;
  if (fs::create_directories(copyFolder, ec)) fs::permissions(copyFolder, fs::perms::owner_all, ec);
  const fs::path copyPath = SafetyCopyPath(copy.device, copy.inode);
  int copyFd = -1;
  std::string temp;
  err = CreateTemporary(copyFolder, copyFd, temp);
  if (err == 0) err = FillAndRename(copyFd, temp, EncodeSafetyCopy(copy), copyPath);
  if (err != 0) {
    ::close(fd);
    return err;
  }
  SyncFolder(copyFolder);

  err = Overwrite(fd, copy.before, text);
  if (err != 0 && Overwrite(fd, text, copy.before) != 0) {
    // Neither the new text nor the old one could be made to stand: the copy now says to put the
    // old text back before the file is next read, as the change is reported as failed. A copy
    // that cannot say so is removed, so it can never bring in the change later.
    copy.toNew = false;
    int newFd = -1;
    if (CreateTemporary(copyFolder, newFd, temp) == 0 &&
        FillAndRename(newFd, temp, EncodeSafetyCopy(copy), copyPath) == 0) {
      ::close(newFd);
    } else {
      ::unlink(copyPath.c_str());
    }
  } else {
    ::unlink(copyPath.c_str());
  }
  SyncFolder(copyFolder);
  ::close(copyFd);
  ::close(fd);
  return err;
}

bool Files::Remove(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return true;
  if (HoldsClaim(name)) ReleaseClaim();
  struct stat st {};
  const bool lastName =
      ::lstat((directory_ / *found).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
  if (::unlink((directory_ / *found).c_str()) != 0) return false;
  SyncFolder(directory_);
  if (lastName) ForgetSafetyCopy(st.st_dev, st.st_ino);
  return true;
}

bool Files::CreateEmpty(std::string_view name) const {
  if (!IsPlainName(name)) return false;
  const int fd = OpenPlain(PathFor(name), O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return false;
  ::close(fd);
  SyncFolder(directory_);
  return true;
}

int Files::CreateNew(std::string_view name, std::string_view text, const std::function<bool()>& go) const {
  if (!IsPlainName(name)) return EINVAL;
  if (Resolve(name)) return EEXIST;
  int fd = -1;
  std::string temp;
  if (const int err = CreateTemporary(directory_, fd, temp)) return err;
  ::fchmod(fd, kNewFileMode);
  int err = WriteAt(fd, text, 0);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (err == 0 && go && !go()) err = ECANCELED;
  // A second name for the temporary file is refused when the name is taken meanwhile, so
  // nothing that appeared since the look above is replaced.
  if (err == 0 && ::link(temp.c_str(), PathFor(name).c_str()) != 0) err = errno;
  ::unlink(temp.c_str());
  ::close(fd);
  SyncFolder(directory_);
  return err;
}

bool Files::Claim(std::string_view name) {
  if (!Resolve(name)) {
    ReleaseClaim();
    return false;
  }
  const fs::path path = PathFor(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ReleaseClaim();
    return false;
  }
  if (claimFd_ >= 0 && st.st_dev == claimDevice_ && st.st_ino == claimInode_) return true;
  ReleaseClaim();
  const int fd = OpenPlain(path, O_RDONLY);
  if (fd < 0) return false;
  // A file system without locks cannot tell the copies apart; the file is then taken as free.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return false;
  }
  struct stat locked {
  }, now{};
  // The name must still stand for the file that was locked.
  if (::fstat(fd, &locked) != 0 || ::stat(path.c_str(), &now) != 0 || locked.st_dev != now.st_dev ||
      locked.st_ino != now.st_ino) {
    ::close(fd);
    return false;
  }
  claimFd_ = fd;
  claimDevice_ = locked.st_dev;
  claimInode_ = locked.st_ino;
  claimTextKnown_ = false;
  return true;
}

bool Files::HoldsClaim(std::string_view name) const {
  if (claimFd_ < 0 || !Resolve(name)) return false;
  struct stat st {};
  return ::stat(PathFor(name).c_str(), &st) == 0 && st.st_dev == claimDevice_ && st.st_ino == claimInode_;
}

void Files::ReleaseClaim() const {
  if (claimFd_ >= 0) ::close(claimFd_);
  claimFd_ = -1;
  claimTextKnown_ = false;
}

void Files::NoteClaimedText(std::string_view text) const {
  claimTextKnown_ = true;
  claimTextSize_ = text.size();
  claimTextSum_ = Checksum(text);
}

bool Files::ReadClaimed(std::string_view name, size_t holdLimit, const PieceTaker& take) const {
  claimTextKnown_ = false;
  claimTooLarge_ = false;
  const auto found = Resolve(name);
  int fd = -1;
  if (claimFd_ < 0 || !found || OpenForReading(directory_ / *found, fd) != 0) return false;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0 || !IsClaimed(st.st_dev, st.st_ino)) {
    err = EBUSY;
  } else if (static_cast<uintmax_t>(st.st_size) > holdLimit) {
    claimTooLarge_ = true;
    err = ReadPiecesOf(fd, take);
  } else {
    std::string text;
    err = ReadAll(fd, text, holdLimit + 1);
    // It may have grown since it was measured.
    if (err == 0 && text.size() > holdLimit) {
      claimTooLarge_ = true;
      err = ReadPiecesOf(fd, take);
    } else if (err == 0) {
      NoteClaimedText(text);
      take(FilePiece{text, 0});
    }
  }
  ::close(fd);
  return err == 0;
}

std::optional<std::string> Files::ClaimedText(std::string_view name) const {
  if (!claimTextKnown_ || !HoldsClaim(name)) return std::nullopt;
  struct stat st {};
  if (::fstat(claimFd_, &st) != 0 || static_cast<uintmax_t>(st.st_size) != claimTextSize_)
    return std::nullopt;
  std::string text;
  if (ReadAll(claimFd_, text, claimTextSize_ + 1) != 0 || text.size() != claimTextSize_ ||
      Checksum(text) != claimTextSum_)
    return std::nullopt;
  return text;
}

void Files::TidyUp() const {
  TidyFolder(directory_, true);
  std::error_code ec;
  if (!safetyFolder_.empty() && !fs::equivalent(safetyFolder_, directory_, ec))
    TidyFolder(safetyFolder_, true);
}

void Files::TidyBeside(std::string_view name) const {
  fs::path target;
  if (!Resolve(name) || FollowLink(PathFor(name), target) != 0) return;
  std::error_code ec;
  const fs::path folder = target.parent_path();
  if (!fs::equivalent(folder, directory_, ec)) TidyFolder(folder, false);
}

void Files::TidyFolder(const fs::path& folder, bool settleCopies) const {
  std::error_code ec;
  bool removed = false;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const bool temporary = name.starts_with(kTemporaryPrefix) &&
                           name.size() == kTemporaryPrefix.size() + kRandomPartLength &&
                           std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    const bool safetyCopy =
        settleCopies && name.starts_with(kSafetyCopyPrefix) && name.size() > kSafetyCopyPrefix.size();
    if (!temporary && !safetyCopy) continue;
    const fs::path& path = entry.path();
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0 || !S_ISREG(lst.st_mode)) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A file still locked belongs to a copy of the program that is running.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_dev != lst.st_dev ||
        st.st_ino != lst.st_ino) {
      ::close(fd);
      continue;
    }
    bool done = temporary;  // the file a temporary was for is whole: it was never renamed
    if (safetyCopy) done = SettleSafetyCopy(fd);
    if (done && ::unlink(path.c_str()) == 0) removed = true;
    ::close(fd);
  }
  if (removed) SyncFolder(folder);
}

std::vector<std::string> Files::Search(std::string_view pattern) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsProgramTemporary(name)) continue;
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  return names;
}

}  // namespace qv
