#include "commands/input_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace qv {

std::string InputFileCause(const std::filesystem::path& path) {
  int error = 0;
  switch (KindAt(path, nullptr, &error)) {
    case EntryKind::None:
      // A folder on the way that may not be searched hides whether the file is there.
      if (error != ENOENT && error != ENOTDIR) return std::string("cannot be read: ") + std::strerror(error);
      return "there is no such file";
    case EntryKind::Folder: return "is a folder";
    case EntryKind::Other: return "is not a regular file (a FIFO, a device or the like)";
    case EntryKind::File: break;
  }
  if (const int err = ReadAccessError(path)) return std::string("cannot be read: ") + std::strerror(err);
  return {};
}

}  // namespace qv
