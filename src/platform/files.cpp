#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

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

constexpr size_t kRandomPartLength = 6;  // the XXXXXX of mkstemp
constexpr int kTemporaryAttempts = 4;
constexpr mode_t kNewFileMode = 0644;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool MatchPart(std::string_view pat, std::string_view name) {
  if (pat.empty()) return name.empty();
  if (pat[0] == '*') return true;  // takes the rest of its part; what follows it is ignored
  if (pat[0] == '?') {
    // One character, or none once the name part has ended.
    if (name.empty()) return MatchPart(pat.substr(1), name);
    return MatchPart(pat.substr(1), name.substr(1));
  }
  if (name.empty() || Lower(pat[0]) != Lower(name[0])) return false;
  return MatchPart(pat.substr(1), name.substr(1));
}

bool IsProgramTemporary(std::string_view name) {
  return name.starts_with(Files::kTemporaryPrefix) || name.starts_with(Files::kSafetyCopyPrefix);
}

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

int ReadAll(int fd, std::string& text) {
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    text.append(buf, static_cast<size_t>(n));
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

struct RewriteResult {
  int error = 0;          // 0: the file holds the new text
  bool unchanged = true;  // on failure: the file still holds its old text
};

// Rewrites a file in place from the first byte that differs, then syncs it; on a failure the
// old bytes are put back. An added line is thus only appended.
RewriteResult RewriteInPlace(const fs::path& path, std::string_view text) {
  RewriteResult r;
  const int fd = OpenPlain(path, O_RDWR);
  if (fd < 0) {
    r.error = errno;
    return r;
  }
  std::string old;
  r.error = ReadAll(fd, old);
  if (r.error == 0) {
    size_t same = 0;
    while (same < old.size() && same < text.size() && old[same] == text[same]) ++same;
    r.error = WriteAt(fd, text.substr(same), static_cast<off_t>(same));
    if (r.error == 0 && text.size() < old.size() && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
      r.error = errno;
    if (r.error == 0 && ::fsync(fd) != 0) r.error = errno;
    if (r.error != 0) {
      r.unchanged = WriteAt(fd, std::string_view(old).substr(same), static_cast<off_t>(same)) == 0 &&
                    ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
    }
  }
  ::close(fd);
  return r;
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

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  const size_t pdot = pattern.find('.');
  const std::string_view pname = pattern.substr(0, pdot);
  const std::string_view pext =
      pdot == std::string_view::npos ? std::string_view{} : pattern.substr(pdot + 1);
  const size_t ndot = name.rfind('.');
  const std::string_view nname = ndot == std::string_view::npos || ndot == 0 ? name : name.substr(0, ndot);
  const std::string_view next =
      ndot == std::string_view::npos || ndot == 0 ? std::string_view{} : name.substr(ndot + 1);
  return MatchPart(pname, nname) && MatchPart(pext, next);
}

Files::Files(fs::path directory) : directory_(std::move(directory)) {}

Files::~Files() {
  ReleaseClaim();
}

Files::Files(Files&& other) noexcept
    : directory_(std::move(other.directory_)),
      claimFd_(std::exchange(other.claimFd_, -1)),
      claimDevice_(other.claimDevice_),
      claimInode_(other.claimInode_) {}

Files& Files::operator=(Files&& other) noexcept {
  if (this != &other) {
    ReleaseClaim();
    directory_ = std::move(other.directory_);
    claimFd_ = std::exchange(other.claimFd_, -1);
    claimDevice_ = other.claimDevice_;
    claimInode_ = other.claimInode_;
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
  const int fd = OpenPlain(directory_ / *found, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string text;
  const int err = ReadAll(fd, text);
  ::close(fd);
  if (err != 0) return std::nullopt;
  return text;
}

std::string Files::Read(std::string_view name) const {
  if (auto text = TryRead(name)) return *text;
  throw IoError(Resolve(name) ? kErrAccessDenied : kErrFileNotFound, std::string(name));
}

void Files::Append(std::string_view name, std::string_view text) const {
  const fs::path path = PathFor(name);
  struct stat st {};
  // A FIFO would wait for a reader; only a plain file or a character device is written.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
    throw IoError(kErrAccessDenied, std::string(name));
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
  if (fd < 0) throw IoError(DosErrorFromErrno(errno), std::string(name));
  // What was opened is asked again: the name may have changed since it was looked at.
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) ||
      (S_ISREG(st.st_mode) && IsClaimed(st.st_dev, st.st_ino))) {
    ::close(fd);
    throw IoError(kErrAccessDenied, std::string(name));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

bool Files::IsClaimed(dev_t device, ino_t inode) const {
  return claimFd_ >= 0 && device == claimDevice_ && inode == claimInode_;
}

NewFile Files::Create(std::string_view name) const {
  return NewFile(*this, std::string(name));
}

NewFile::NewFile(const Files& files, std::string name) : files_(&files), name_(std::move(name)) {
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
      held_(std::move(other.held_)) {}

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
    if (const int err = RewriteInPlace(path_, held_).error) throw IoError(WriteFailure(err), name_);
    return;
  }
  if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
  int err = ::fsync(fd_) != 0 ? errno : 0;
  if (err == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err != 0) {
    Discard();
    throw IoError(WriteFailure(err), name_);
  }
  ::close(fd_);
  fd_ = -1;
  SyncFolder(files_->directory());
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

  int fd = -1;
  std::string temp;
  if (exists && st.st_nlink > 1) {
    // Every name of the file must see the new text, so the file itself is rewritten; a synced
    // safety copy beside the program's name for it keeps the new text whole meanwhile.
    int err = CreateTemporary(directory_, fd, temp);
    if (err != 0) return FolderRefuses(err) ? RewriteInPlace(target, text).error : err;
    const fs::path copy = directory_ / (std::string(kSafetyCopyPrefix) + named.filename().string());
    if ((err = FillAndRename(fd, temp, text, copy)) != 0) return err;
    SyncFolder(directory_);
    const RewriteResult r = RewriteInPlace(target, text);
    // A rewrite that failed and could not be undone keeps its copy for the next start.
    if (r.error == 0 || r.unchanged) {
      ::unlink(copy.c_str());
      SyncFolder(directory_);
    }
    ::close(fd);
    return r.error;
  }

  const fs::path folder = target.parent_path();
  if (const int err = CreateTemporary(folder, fd, temp); err != 0) {
    // A folder that takes no new file, with a file in it that can be written.
    if (exists && FolderRefuses(err)) return RewriteInPlace(target, text).error;
    return err;
  }
  ::fchmod(fd, exists ? (st.st_mode & 07777) : kNewFileMode);
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Only where it is allowed (run as root) does the new file keep the old one's owner.
  }
  const bool claimed = exists && IsClaimed(st.st_dev, st.st_ino);
  if (const int err = FillAndRename(fd, temp, text, target)) return err;
  SyncFolder(folder);
  if (claimed) {
    // The new file has the name now; its lock, taken when it was made, is the claim.
    ::close(claimFd_);
    claimFd_ = fd;
    struct stat now {};
    ::fstat(fd, &now);
    claimDevice_ = now.st_dev;
    claimInode_ = now.st_ino;
  } else {
    ::close(fd);
  }
  return 0;
}

bool Files::ReplaceSafely(std::string_view name, std::string_view text) const {
  return ReplaceFile(name, text) == 0;
}

bool Files::Remove(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return true;
  if (HoldsClaim(name)) ReleaseClaim();
  if (::unlink((directory_ / *found).c_str()) != 0) return false;
  SyncFolder(directory_);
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

int Files::CreateNew(std::string_view name, std::string_view text) const {
  if (!IsPlainName(name)) return EINVAL;
  if (Resolve(name)) return EEXIST;
  int fd = -1;
  std::string temp;
  if (const int err = CreateTemporary(directory_, fd, temp)) return err;
  ::fchmod(fd, kNewFileMode);
  int err = WriteAt(fd, text, 0);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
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
}

void Files::TidyUp() const {
  std::error_code ec;
  bool removed = false;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    const bool temporary = name.starts_with(kTemporaryPrefix) &&
                           name.size() == kTemporaryPrefix.size() + kRandomPartLength &&
                           std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    const bool safetyCopy = name.starts_with(kSafetyCopyPrefix) && name.size() > kSafetyCopyPrefix.size();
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
    if (safetyCopy) {
      // An interrupted rewrite in place: the copy holds the whole new text; finish it.
      std::string text;
      fs::path target;
      const fs::path named = directory_ / name.substr(kSafetyCopyPrefix.size());
      struct stat file {};
      if (ReadAll(fd, text) == 0 && FollowLink(named, target) == 0) {
        if (::stat(target.c_str(), &file) != 0)
          done = errno == ENOENT;  // the file is gone; so is the need for its copy
        else
          done = S_ISREG(file.st_mode) && RewriteInPlace(target, text).error == 0;
      }
    }
    if (done && ::unlink(path.c_str()) == 0) removed = true;
    ::close(fd);
  }
  if (removed) SyncFolder(directory_);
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
