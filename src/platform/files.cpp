#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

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
    case EROFS: return kErrAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskWrite;
    default: return kErrDiskRead;
  }
}

namespace {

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

void WriteAll(int fd, std::string_view text, const std::string& name) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw IoError(DosErrorFromErrno(err) == kErrDiskRead ? kErrDiskWrite : DosErrorFromErrno(err), name);
    }
    done += static_cast<size_t>(n);
  }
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
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::string> Files::TryRead(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return std::nullopt;
  const int fd = ::open((directory_ / *found).c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string Files::Read(std::string_view name) const {
  if (auto text = TryRead(name)) return *text;
  throw IoError(Resolve(name) ? kErrAccessDenied : kErrFileNotFound, std::string(name));
}

void Files::Write(std::string_view name, std::string_view text) const {
  WriteWith(name, text, O_TRUNC);
}

void Files::Append(std::string_view name, std::string_view text) const {
  WriteWith(name, text, O_APPEND);
}

void Files::WriteWith(std::string_view name, std::string_view text, int mode) const {
  const fs::path path = PathFor(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | mode, 0644);
  if (fd < 0) throw IoError(DosErrorFromErrno(errno), std::string(name));
  WriteAll(fd, text, std::string(name));
  if (::close(fd) != 0) throw IoError(kErrDiskWrite, std::string(name));
}

bool Files::ReplaceSafely(std::string_view name, std::string_view text) const {
  if (!IsPlainName(name)) return false;
  const fs::path path = PathFor(name);
  std::string temp = (directory_ / ".qvtmpXXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat st {};
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool Files::Remove(std::string_view name) const {
  const auto found = Resolve(name);
  if (!found) return true;
  return ::unlink((directory_ / *found).c_str()) == 0;
}

bool Files::CreateEmpty(std::string_view name) const {
  if (!IsPlainName(name)) return false;
  const int fd = ::open(PathFor(name).c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::vector<std::string> Files::Search(std::string_view pattern) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".qvtmp", 0) == 0) continue;
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  return names;
}

}  // namespace qv
