// The program's files with Windows' own means: a new content goes to a temporary file beside
// the name, is flushed to the disk (FlushFileBuffers) and takes the name in one step with
// MoveFileExW (write-through); the claim of the results file is a LockFileEx lock; a file's
// identity and its number of names come from GetFileInformationByHandle. Every path is opened
// in its "\\?\" form, so that no name is ever taken for a device; the reserved device names
// are refused as names instead (see Files::IsPlainName).
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Windows names its own ReplaceFile; here the name is the Files member's.
#undef ReplaceFile

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

#include "core/program_files.h"
#include "platform/file_forms.h"
#include "platform/io_error.h"
#include "platform/windows/file_changes.h"

namespace qv {

namespace fs = std::filesystem;

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kErrAccessDenied;
    case ENOSPC:
    case EFBIG: return kErrDiskWrite;
    default: return kErrDiskRead;
  }
}

namespace {

using namespace file_forms;

constexpr size_t kRandomPartLength = 6;
constexpr int kTemporaryAttempts = 8;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The claim and the temporaries' marks lock one byte far beyond any content: Windows' locks
// stop reads and writes of the bytes they cover, and the program's own reads must go on.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// The errno value nearest to a Windows error, for the operations that report errno values.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    default: return EIO;
  }
}

int LastErrno() {
  return ErrnoOf(::GetLastError());
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, alone or with any extension (trailing spaces
// and dots do not count, as Windows drops them).
bool IsReservedDeviceName(std::string_view name) {
  std::string base = LowerCase(name.substr(0, name.find('.')));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' &&
         base[3] <= '9';
}

// The path in the form that Windows takes as it is: absolute, "\\?\" in front.
std::wstring LongPath(const fs::path& path) {
  if (path.native().starts_with(L"\\\\?\\")) return path.native();
  // The folder is made absolute, the name is kept as it is: Windows' own absolute form of a
  // name like LPT1.PRN is the device.
  std::error_code ec;
  const fs::path normal = path.lexically_normal();
  fs::path folder = normal.has_parent_path() ? normal.parent_path() : fs::path(".");
  fs::path full = fs::absolute(folder, ec);
  if (ec) full = folder;
  if (normal.has_filename()) full /= normal.filename();
  std::wstring text = full.lexically_normal().make_preferred().wstring();
  if (text.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + text.substr(2);
  return L"\\\\?\\" + text;
}

struct Identity {
  uint64_t device = 0;
  uint64_t index = 0;
  DWORD links = 0;
  uint64_t size = 0;
  DWORD attributes = 0;
};

bool IdentityOf(HANDLE h, Identity& id) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info)) return false;
  id.device = info.dwVolumeSerialNumber;
  id.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.links = info.nNumberOfLinks;
  id.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  id.attributes = info.dwFileAttributes;
  return true;
}

// Opens a file that must be a plain file on a disk; a directory or anything else is refused.
// INVALID_HANDLE_VALUE with the last error set on failure.
HANDLE OpenPlain(const fs::path& path, DWORD access, DWORD disposition = OPEN_EXISTING) {
  const HANDLE h = ::CreateFileW(LongPath(path).c_str(), access, kShareAll, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  Identity id;
  if (::GetFileType(h) != FILE_TYPE_DISK || !IdentityOf(h, id) ||
      (id.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

bool IdentityOfPath(const fs::path& path, Identity& id) {
  const HANDLE h = ::CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IdentityOf(h, id);
  ::CloseHandle(h);
  return ok;
}

bool LockMark(HANDLE h) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

// How long a reader or a writer waits for another copy's rewrite in place (or read) of a file.
constexpr DWORD kLockWaitMs = 3000;
constexpr DWORD kLockPollMs = 5;

// The byte beside the mark that a rewrite in place locks for itself and each read shares, so
// that a read never sees a rewrite half-way and a rewrite never starts under a read. The lock
// belongs to this opening of the file, whichever name or link reached it, and goes when it is
// closed, a kill included.
OVERLAPPED RewriteByte() {
  OVERLAPPED at{};
  at.Offset = 1;
  at.OffsetHigh = kLockOffsetHigh;
  return at;
}

// Locks the rewrite byte, shared for reading or exclusive for a rewrite in place, waiting a
// while for another copy that holds it. 0, or EBUSY while it stays locked.
int LockRewrite(HANDLE h, bool exclusive) {
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  for (DWORD waited = 0;; waited += kLockPollMs) {
    OVERLAPPED at = RewriteByte();
    if (::LockFileEx(h, flags, 0, 1, 0, &at)) return 0;
    const DWORD error = ::GetLastError();
    // A file system without locks gives no lock and no failure.
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION && error != ERROR_IO_PENDING)
      return 0;
    if (waited >= kLockWaitMs) return EBUSY;
    ::Sleep(kLockPollMs);
  }
}

// True when this opening held the rewrite byte.
bool UnlockRewrite(HANDLE h) {
  OVERLAPPED at = RewriteByte();
  return ::UnlockFileEx(h, 0, 1, 0, &at) != 0;
}

// A C library descriptor over the handle, so the descriptors of the program's headers hold it;
// the handle goes with the descriptor.
int DescriptorOf(HANDLE h) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

HANDLE HandleOf(int fd) {
  // The C library gives the handle as an integer.
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

// 0 or the errno of the failure.
int WriteAt(HANDLE h, std::string_view text, uint64_t offset) {
  size_t done = 0;
  while (done < text.size()) {
    OVERLAPPED at{};
    const uint64_t where = offset + done;
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 20));
    if (!::WriteFile(h, text.data() + done, want, &written, &at)) return LastErrno();
    if (written == 0) return ENOSPC;
    done += written;
  }
  return 0;
}

// Reads a file from its first byte, at most `limit` bytes. 0 or the errno.
int ReadAll(HANDLE h, std::string& text, size_t limit = SIZE_MAX) {
  std::array<char, 65536> buf;
  for (uint64_t at = 0;;) {
    const size_t want = std::min(buf.size(), limit - text.size());
    if (want == 0) return 0;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    if (!::ReadFile(h, buf.data(), static_cast<DWORD>(want), &n, &where)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
      return LastErrno();
    }
    if (n == 0) return 0;
    text.append(buf.data(), n);
    at += n;
  }
}

int Flush(HANDLE h) {
  return ::FlushFileBuffers(h) ? 0 : LastErrno();
}

// Gives the file at `from` the name `to` in one step, replacing what had it; with writeThrough
// the call returns only once the change is on the disk.
int TakeName(const std::wstring& from, const fs::path& to, bool writeThrough, bool replace = true) {
  DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0);
  return ::MoveFileExW(from.c_str(), LongPath(to).c_str(), flags) ? 0 : LastErrno();
}

std::wstring RandomPart() {
  static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::GetCurrentProcessId()));
  static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring part;
  for (size_t i = 0; i < kRandomPartLength; ++i)
    part += static_cast<wchar_t>(kChars[std::uniform_int_distribution<size_t>(0, kChars.size() - 1)(random)]);
  return part;
}

// A new temporary file in the folder, open and marked with a lock for as long as it is in use:
// the lock tells the start-up tidying of another copy of the program that it is no leftover.
// The handle lets the file be renamed and removed while it is open. 0 or the errno.
int CreateTemporary(const fs::path& folder, HANDLE& h, std::wstring& path) {
  int err = EEXIST;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const fs::path name =
        folder /
        (std::wstring(Files::kTemporaryPrefix.begin(), Files::kTemporaryPrefix.end()) + RandomPart());
    path = LongPath(name);
    h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      err = LastErrno();
      if (err == EEXIST) continue;
      return err;
    }
    if (LockMark(h)) return 0;
    ::CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  return err;
}

// Overwrites a file that holds `from` so that it holds `to`: from the first byte that differs,
// cut to the new length, flushed. 0 or the errno.
int Overwrite(HANDLE h, std::string_view from, std::string_view to) {
  size_t same = 0;
  while (same < from.size() && same < to.size() && from[same] == to[same]) ++same;
  int err = WriteAt(h, to.substr(same), same);
  if (err == 0 && to.size() < from.size()) {
    LARGE_INTEGER length{};
    length.QuadPart = static_cast<LONGLONG>(to.size());
    if (!::SetFilePointerEx(h, length, nullptr, FILE_BEGIN) || !::SetEndOfFile(h)) err = LastErrno();
  }
  if (err == 0) err = Flush(h);
  return err;
}

// Settles a safety copy against the file it was made for, open for writing: a rewrite of
// exactly that file stopped part-way is finished (to the new text, or back to the old one after
// a reported failure); a file changed in any other way since is left as it is. True when the
// copy is no longer needed; false while the file cannot be put right.
bool SettleSafetyCopyOn(const SafetyCopy& copy, HANDLE h) {
  const FileChange change;
  std::string now;
  if (ReadAll(h, now) != 0) return false;
  if (!IsHalfDone(now, copy.before, copy.after)) return true;  // the copy is no record of it
  const std::string& goal = copy.toNew ? copy.after : copy.before;
  return now == goal || Overwrite(h, now, goal) == 0;
}

// Settles the safety copy read from the open file by the path it names, as the start-up
// tidying does. True when the copy is no longer needed.
bool SettleSafetyCopy(HANDLE copyHandle) {
  std::string encoded;
  SafetyCopy copy;
  if (ReadAll(copyHandle, encoded) != 0) return false;
  if (!DecodeSafetyCopy(encoded, copy)) return true;
  const fs::path path(copy.path);
  const HANDLE h = OpenPlain(path, GENERIC_READ | GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  Identity id;
  bool settled = false;
  if (!IdentityOf(h, id) || id.device != copy.device || id.index != copy.inode) {
    settled = true;  // another file has the name now
  } else if (!LockMark(h) || LockRewrite(h, true) != 0) {
    // Held by a running copy of the program: not this start's to touch.
  } else {
    settled = SettleSafetyCopyOn(copy, h);
  }
  ::CloseHandle(h);
  return settled;
}

// Writes the text into a new temporary file, flushes it and gives it the name; on a failure
// the temporary file is removed. The handle is closed either way. 0 or the errno.
int FillAndRename(HANDLE h, const std::wstring& temp, std::string_view text, const fs::path& name) {
  int err = WriteAt(h, text, 0);
  if (err == 0) err = Flush(h);
  ::CloseHandle(h);
  if (err == 0) err = TakeName(temp, name, true);
  if (err != 0) ::DeleteFileW(temp.c_str());
  return err;
}

bool FolderRefuses(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

// Through a symbolic link (or a folder that is a junction), the file it leads to; otherwise the
// path itself. The system follows every link on the way when the name is opened, and the
// opened file's own path is the target's. 0, or the errno of a link that leads nowhere.
int FollowLink(const fs::path& path, fs::path& target) {
  target = path;
  const std::wstring named = LongPath(path);
  const HANDLE h = ::CreateFileW(named.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // No file: a link of the name is one that leads nowhere.
    const DWORD attributes = ::GetFileAttributesW(named.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
               ? ErrnoOf(error)
               : 0;
  }
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) {
      final.clear();  // a volume without a letter: the name is taken as it is
      break;
    }
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(n);
  }
  ::CloseHandle(h);
  if (!final.empty() && ::CompareStringOrdinal(final.c_str(), -1, named.c_str(), -1, TRUE) != CSTR_EQUAL)
    target = fs::path(final);
  return 0;
}

}  // namespace

EntryKind KindAt(const fs::path& path, uintmax_t* size, int* error) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(LongPath(path).c_str(), GetFileExInfoStandard, &data)) {
    if (error) *error = LastErrno();
    return EntryKind::None;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // A symbolic link: what it leads to.
    const HANDLE h = ::CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    Identity id;
    const bool known = h != INVALID_HANDLE_VALUE && IdentityOf(h, id);
    const bool disk = known && ::GetFileType(h) == FILE_TYPE_DISK;
    if (!known && error) *error = LastErrno();
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (!known) return EntryKind::None;
    if (id.attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    if (!disk) return EntryKind::Other;
    if (size) *size = id.size;
    return EntryKind::File;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
  if (size) *size = (static_cast<uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return EntryKind::File;
}

int ReadAccessError(const fs::path& path) {
  constexpr int kRead = 4;
  return ::_waccess(LongPath(path).c_str(), kRead) == 0 ? 0 : errno;
}

namespace {

// %LOCALAPPDATA%\quorvantixel: the user's own folder for the program's state.
fs::path UserStateFolder() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local && *local) return fs::path(local) / "quorvantixel";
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
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == '*' || c == '?' || c == ':' || c == '<' || c == '>' || c == '"' ||
        c == '|' || u < 32)
      return false;
  }
  // The printer file keeps its name, as on every system; it is opened as a file, never as the
  // port it is named after.
  return SameNoCase(name, kPrinterFileName) || !IsReservedDeviceName(name);
}

std::optional<std::string> Files::Resolve(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  // The names as the folder lists them: the one on disk, whatever case was asked for.
  std::error_code ec;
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
  const HANDLE h = OpenPlain(directory_ / *found, GENERIC_READ | GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) return false;
  Identity id;
  const bool ok = IdentityOf(h, id) && (id.attributes & FILE_ATTRIBUTE_READONLY) == 0;
  ::CloseHandle(h);
  return ok;
}

int Files::OpenForReading(const fs::path& path, int& fd) const {
  fd = -1;
  const HANDLE h = OpenPlain(path, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  fd = DescriptorOf(h);
  if (fd < 0) return EIO;
  // A rewrite in place by another copy is waited for; the shared lock then keeps the next one
  // out until the file is closed.
  int err = LockRewrite(h, false);
  if (err == 0) err = SettleUnfinished(path, fd);
  if (err != 0) {
    ::_close(fd);
    fd = -1;
  }
  return err;
}

int Files::SettleUnfinished(const fs::path& path, int& fd) const {
  // The file's numbers as its name gives them, as a rewrite in place took them (the handle of
  // a file renamed into place may tell its volume no more); the open file must be that file.
  Identity id, opened;
  if (!IdentityOfPath(path, id) || !IdentityOf(HandleOf(fd), opened)) return LastErrno();
  if (opened.index != id.index) return EBUSY;
  const fs::path copyPath = SafetyCopyPath(id.device, id.index);
  if (copyPath.empty()) return 0;
  const HANDLE copyHandle = OpenPlain(copyPath, GENERIC_READ);
  if (copyHandle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : ErrnoOf(error);
  }
  std::string encoded;
  SafetyCopy copy;
  int err = ReadAll(copyHandle, encoded);
  bool needed =
      err == 0 && DecodeSafetyCopy(encoded, copy) && copy.device == id.device && copy.inode == id.index;
  if (needed) {
    // The reading handle sees what the settling writes: the file is opened anew for writing
    // only for the time it takes.
    const HANDLE rw = OpenPlain(path, GENERIC_READ | GENERIC_WRITE);
    Identity now;
    if (rw == INVALID_HANDLE_VALUE) {
      err = LastErrno();
    } else if (!IdentityOf(rw, now) || now.index != id.index ||
               (!IsClaimed(id.device, id.index) && !LockMark(rw))) {
      // Another file has the name now, or a running copy of the program holds the file and
      // may be rewriting it.
      err = EBUSY;
    } else {
      // The settling is a rewrite: this opening's share of the lock is given up for it (a
      // share and the whole lock of two openings keep each other out), and taken again after.
      const bool shared = UnlockRewrite(HandleOf(fd));
      err = LockRewrite(rw, true);
      if (err == 0) {
        if (!SettleSafetyCopyOn(copy, rw)) err = EIO;
        UnlockRewrite(rw);
      }
      if (err == 0 && shared) err = LockRewrite(HandleOf(fd), false);
    }
    if (rw != INVALID_HANDLE_VALUE) ::CloseHandle(rw);
    needed = err != 0;
  }
  ::CloseHandle(copyHandle);
  if (err == 0 && !needed) ::DeleteFileW(LongPath(copyPath).c_str());
  return err;
}

std::optional<std::string> Files::TryRead(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return std::nullopt;
  int fd = -1;
  if (OpenForReading(directory_ / *found, fd) != 0) return std::nullopt;
  std::string text;
  const int err = ReadAll(HandleOf(fd), text);
  ::_close(fd);
  if (err != 0) return std::nullopt;
  return text;
}

bool Files::ReadPieces(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  const auto found = Resolve(name);
  if (!found) return false;
  int fd = -1;
  if (OpenForReading(directory_ / *found, fd) != 0) return false;
  const HANDLE h = HandleOf(fd);
  std::array<char, 65536> buf;
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0 || !take(std::string_view(buf.data(), n))) break;
  }
  ::_close(fd);
  return ok;
}

bool Files::ReadPieces(std::string_view name, const PieceTaker& take) const {
  return ReadPieces(name, [&take](std::string_view bytes) { return take(FilePiece{bytes, 0}); });
}

std::string Files::Read(std::string_view name) const {
  if (auto text = TryRead(name)) return *text;
  throw IoError(Resolve(name) ? kErrAccessDenied : kErrFileNotFound, std::string(name));
}

void Files::Append(std::string_view name, std::string_view text, std::string_view mustBeginWith) const {
  if (!IsPlainName(name)) throw IoError(kErrAccessDenied, std::string(name));
  const FileChange change;
  const fs::path path = PathFor(name);
  const HANDLE h = OpenPlain(path, GENERIC_READ | FILE_APPEND_DATA, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) throw IoError(DosErrorFromErrno(LastErrno()), std::string(name));
  Identity id;
  bool refused = !IdentityOf(h, id) || IsClaimed(id.device, id.index);
  if (!refused && id.size > 0) {
    // Only a file that holds what this append adds to (its first bytes say so) is added to.
    std::string head;
    refused = ReadAll(h, head, mustBeginWith.size()) != 0 || head != mustBeginWith;
  }
  if (refused) {
    ::CloseHandle(h);
    throw IoError(kErrAccessDenied, std::string(name));
  }
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 20));
    if (!::WriteFile(h, text.data() + done, want, &written, nullptr) || written == 0) {
      const int code = DosErrorFromErrno(written == 0 ? ENOSPC : LastErrno());
      ::CloseHandle(h);
      throw IoError(code == kErrDiskRead ? kErrDiskWrite : code, std::string(name));
    }
    done += written;
  }
  if (!::CloseHandle(h)) throw IoError(kErrDiskWrite, std::string(name));
}

bool Files::SameFile(std::string_view a, std::string_view b) const {
  if (PathFor(a) == PathFor(b)) return true;
  Identity one, other;
  return IdentityOfPath(PathFor(a), one) && IdentityOfPath(PathFor(b), other) && one.device == other.device &&
         one.index == other.index;
}

bool Files::HeldByRunningCopy(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return false;
  const HANDLE h = OpenPlain(directory_ / *found, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return false;
  Identity id;
  bool held = false;
  if (IdentityOf(h, id) && !IsClaimed(id.device, id.index)) {
    held = !LockMark(h);
    if (!held) {
      OVERLAPPED at{};
      at.OffsetHigh = kLockOffsetHigh;
      ::UnlockFileEx(h, 0, 1, 0, &at);
    }
  }
  ::CloseHandle(h);
  return held;
}

bool Files::IsClaimed(uint64_t device, uint64_t inode) const {
  return claimFd_ >= 0 && device == claimDevice_ && inode == claimInode_;
}

NewFile Files::Create(std::string_view name, Settling settling) const {
  return NewFile(*this, std::string(name), settling);
}

namespace {

int WriteFailure(int err) {
  const int code = DosErrorFromErrno(err);
  return code == kErrDiskRead ? kErrDiskWrite : code;
}

}  // namespace

NewFile::NewFile(const Files& files, std::string name, Settling settling)
    : files_(&files), name_(std::move(name)), settling_(settling) {
  if (!Files::IsPlainName(name_)) throw IoError(kErrPathNotFound, name_);
  path_ = files.PathFor(name_);
  Identity id;
  const bool exists = IdentityOfPath(path_, id);
  if (exists && (id.attributes & FILE_ATTRIBUTE_DIRECTORY)) throw IoError(kErrAccessDenied, name_);
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  const int err = CreateTemporary(files.directory(), h, temp);
  if (err == 0) {
    fd_ = DescriptorOf(h);
    temp_ = fs::path(temp).string();
    if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
    return;
  }
  inPlace_ = FolderRefuses(err) && exists && id.links == 1 && !files.IsClaimed(id.device, id.index);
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
  ::_close(fd_);  // the handle lets the file be removed while it is open; closed first all the same
  ::DeleteFileW(fs::path(temp_).wstring().c_str());
  fd_ = -1;
}

void NewFile::Write(std::string_view text) {
  if (inPlace_) {
    held_ += text;
    return;
  }
  if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
  const HANDLE h = HandleOf(fd_);
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 20));
    if (!::WriteFile(h, text.data() + done, want, &written, nullptr) || written == 0) {
      const int code = WriteFailure(written == 0 ? ENOSPC : LastErrno());
      Discard();
      throw IoError(code, name_);
    }
    done += written;
  }
}

void NewFile::Commit() {
  const FileChange change;
  if (inPlace_) {
    inPlace_ = false;
    if (const int err = files_->RewriteKept(path_, held_)) throw IoError(WriteFailure(err), name_);
    return;
  }
  if (fd_ < 0) throw IoError(kErrDiskWrite, name_);
  const bool lasting = settling_ == Settling::Lasting;
  int err = lasting ? Flush(HandleOf(fd_)) : 0;
  ::_close(fd_);
  fd_ = -1;
  const std::wstring temp = fs::path(temp_).wstring();
  if (err == 0) err = TakeName(temp, path_, lasting);
  if (err != 0) {
    ::DeleteFileW(temp.c_str());
    throw IoError(WriteFailure(err), name_);
  }
}

int Files::ReplaceFile(std::string_view name, std::string_view text) const {
  if (!IsPlainName(name)) return EINVAL;
  const FileChange change;
  // Through a symbolic link the file it leads to is replaced, and the link stays.
  fs::path target;
  if (const int err = FollowLink(PathFor(name), target)) return err;
  Identity id;
  const bool exists = IdentityOfPath(target, id);
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) return LastErrno();
  if (exists && (id.attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
  const bool claimed = exists && IsClaimed(id.device, id.index);

  // Every name of the file must see the new text, so the file itself is rewritten.
  if (exists && id.links > 1) {
    const int err = RewriteKept(target, text);
    if (err == 0 && claimed) NoteClaimedText(text);
    return err;
  }

  const fs::path folder = target.parent_path();
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  if (const int err = CreateTemporary(folder.empty() ? fs::path(".") : folder, h, temp); err != 0) {
    if (!exists || !FolderRefuses(err)) return err;
    const int rewritten = RewriteKept(target, text);
    if (rewritten == 0 && claimed) NoteClaimedText(text);
    return rewritten;
  }
  int err = WriteAt(h, text, 0);
  if (err == 0) err = Flush(h);
  // The claim's handle is given up for the replace, which a file open elsewhere would refuse;
  // the new file, locked since it was made, is the claim then.
  if (err == 0 && claimed) {
    ::_close(claimFd_);
    claimFd_ = -1;
  }
  if (err == 0) err = TakeName(temp, target, true);
  if (err != 0) {
    ::CloseHandle(h);
    ::DeleteFileW(temp.c_str());
    if (claimed && claimFd_ < 0) {
      // The old file keeps the name: it is claimed again.
      const_cast<Files*>(this)->Claim(name);
    }
    return err;
  }
  if (claimed) {
    // The file's numbers as its name gives them: the handle of a file just renamed may tell
    // its volume no more (so under Wine).
    Identity now;
    if (!IdentityOfPath(target, now)) IdentityOf(h, now);
    claimFd_ = DescriptorOf(h);
    claimDevice_ = now.device;
    claimInode_ = now.index;
    NoteClaimedText(text);
  } else {
    ::CloseHandle(h);
  }
  return 0;
}

int Files::RewriteKept(const fs::path& path, std::string_view text) const {
  const FileChange change;
  const HANDLE h = OpenPlain(path, GENERIC_READ | GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  SafetyCopy copy;
  Identity id;
  // Readers and other writers are kept out for the time of the rewrite.
  int err = LockRewrite(h, true);
  if (err == 0) err = ReadAll(h, copy.before);
  if (err == 0 && !IdentityOf(h, id)) err = LastErrno();
  if (err != 0 || copy.before == text) {
    ::CloseHandle(h);
    return err;
  }
  // The mark tells a reader in another copy of the program that the rewrite goes on; a
  // claimed file carries the claim's mark already.
  if (!IsClaimed(id.device, id.index)) LockMark(h);
  copy.device = id.device;
  copy.inode = id.index;
  copy.after = text;
  std::error_code ec;
  copy.path = fs::path(LongPath(path)).string();

  // The safety copy is made and flushed in the safety folder before the file is touched.
  const fs::path copyPath = SafetyCopyPath(copy.device, copy.inode);
  if (copyPath.empty()) {
    ::CloseHandle(h);
    return EACCES;
  }
  const fs::path copyFolder = copyPath.parent_path();
  fs::create_directories(copyFolder, ec);
  HANDLE copyHandle = INVALID_HANDLE_VALUE;
  std::wstring temp;
  err = CreateTemporary(copyFolder, copyHandle, temp);
  if (err == 0) err = FillAndRename(copyHandle, temp, EncodeSafetyCopy(copy), copyPath);
  if (err != 0) {
    ::CloseHandle(h);
    return err;
  }

  err = Overwrite(h, copy.before, text);
  if (err != 0 && Overwrite(h, text, copy.before) != 0) {
    copy.toNew = false;
    HANDLE again = INVALID_HANDLE_VALUE;
    if (CreateTemporary(copyFolder, again, temp) != 0 ||
        FillAndRename(again, temp, EncodeSafetyCopy(copy), copyPath) != 0)
      ::DeleteFileW(LongPath(copyPath).c_str());
  } else {
    ::DeleteFileW(LongPath(copyPath).c_str());
  }
  // Given back at once: a waiting reader goes on as soon as the file is whole.
  UnlockRewrite(h);
  ::CloseHandle(h);
  return err;
}

bool Files::ReplaceSafely(std::string_view name, std::string_view text) const {
  return ReplaceFile(name, text) == 0;
}

int Files::Replace(std::string_view name, std::string_view text) const {
  return ReplaceFile(name, text);
}

fs::path Files::SafetyCopyPath(uint64_t device, uint64_t inode) const {
  if (safetyFolder_.empty()) return {};
  return safetyFolder_ / SafetyCopyName(device, inode);
}

bool Files::Remove(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return true;
  if (HoldsClaim(name)) ReleaseClaim();
  return ::DeleteFileW(LongPath(directory_ / *found).c_str()) != 0;
}

bool Files::CreateEmpty(std::string_view name) const {
  if (!IsPlainName(name)) return false;
  const HANDLE h = ::CreateFileW(LongPath(PathFor(name)).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::FlushFileBuffers(h);
  ::CloseHandle(h);
  return true;
}

int Files::CreateNew(std::string_view name, std::string_view text, const std::function<bool()>& go) const {
  if (!IsPlainName(name)) return EINVAL;
  if (Resolve(name)) return EEXIST;
  const FileChange change;
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  if (const int err = CreateTemporary(directory_, h, temp)) return err;
  int err = WriteAt(h, text, 0);
  if (err == 0) err = Flush(h);
  ::CloseHandle(h);
  if (err == 0 && go && !go()) err = ECANCELED;
  // Without the replace flag the move is refused when the name is taken meanwhile.
  if (err == 0) err = TakeName(temp, PathFor(name), true, false);
  if (err != 0) ::DeleteFileW(temp.c_str());
  return err;
}

bool Files::Claim(std::string_view name) {
  if (!Resolve(name)) {
    ReleaseClaim();
    return false;
  }
  const fs::path path = PathFor(name);
  Identity id;
  if (!IdentityOfPath(path, id) || (id.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ReleaseClaim();
    return false;
  }
  if (claimFd_ >= 0 && id.device == claimDevice_ && id.index == claimInode_) return true;
  ReleaseClaim();
  const HANDLE h = OpenPlain(path, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return false;
  Identity locked;
  if (!LockMark(h) || !IdentityOf(h, locked) || locked.device != id.device || locked.index != id.index) {
    ::CloseHandle(h);
    return false;
  }
  claimFd_ = DescriptorOf(h);
  if (claimFd_ < 0) return false;
  claimDevice_ = locked.device;
  claimInode_ = locked.index;
  claimTextKnown_ = false;
  return true;
}

bool Files::HoldsClaim(std::string_view name) const {
  if (claimFd_ < 0 || !Resolve(name)) return false;
  Identity id;
  return IdentityOfPath(PathFor(name), id) && id.device == claimDevice_ && id.index == claimInode_;
}

void Files::ReleaseClaim() const {
  if (claimFd_ >= 0) ::_close(claimFd_);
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
  Identity id;
  if (!HoldsClaim(name) || SettleUnfinished(PathFor(name), claimFd_) != 0 ||
      !IdentityOf(HandleOf(claimFd_), id))
    return false;
  const HANDLE h = HandleOf(claimFd_);
  if (id.size > holdLimit) {
    claimTooLarge_ = true;
  } else {
    std::string text;
    if (ReadAll(h, text, holdLimit + 1) != 0) return false;
    if (text.size() <= holdLimit) {
      NoteClaimedText(text);
      take(FilePiece{text, 0});
      return true;
    }
    claimTooLarge_ = true;  // it grew since it was measured
  }
  std::array<char, 65536> buf;
  for (uint64_t at = 0;;) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    if (!::ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &n, &where))
      return ::GetLastError() == ERROR_HANDLE_EOF;
    if (n == 0 || !take(FilePiece{std::string_view(buf.data(), n), 0})) return true;
    at += n;
  }
}

std::optional<std::string> Files::ClaimedText(std::string_view name) const {
  if (!claimTextKnown_ || !HoldsClaim(name)) return std::nullopt;
  Identity id;
  if (!IdentityOf(HandleOf(claimFd_), id) || id.size != claimTextSize_) return std::nullopt;
  std::string text;
  if (ReadAll(HandleOf(claimFd_), text, claimTextSize_ + 1) != 0 || text.size() != claimTextSize_ ||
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
  // A symbolic link's file is replaced beside itself, in the folder the link leads to.
  fs::path target;
  if (!Resolve(name) || FollowLink(PathFor(name), target) != 0) return;
  std::error_code ec;
  const fs::path folder = target.parent_path();
  if (!fs::equivalent(folder, directory_, ec)) TidyFolder(folder, false);
}

void Files::TidyFolder(const fs::path& folder, bool settleCopies) const {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const bool temporary =
        name.starts_with(kTemporaryPrefix) && name.size() == kTemporaryPrefix.size() + kRandomPartLength &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kTemporaryPrefix.size()), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    const bool safetyCopy =
        settleCopies && name.starts_with(kSafetyCopyPrefix) && name.size() > kSafetyCopyPrefix.size();
    if (!temporary && !safetyCopy) continue;
    const HANDLE h = OpenPlain(entry.path(), GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE) continue;
    // A file still marked belongs to a copy of the program that is running.
    if (!LockMark(h)) {
      ::CloseHandle(h);
      continue;
    }
    bool done = temporary;  // the file a temporary was for is whole: it was never renamed
    if (safetyCopy) done = SettleSafetyCopy(h);
    ::CloseHandle(h);
    if (done) ::DeleteFileW(LongPath(entry.path()).c_str());
  }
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
