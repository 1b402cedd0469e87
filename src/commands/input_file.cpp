#include "commands/input_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace qv {

std::string InputFileCause(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    // A folder on the way that may not be searched hides whether the file is there.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return "cannot be read: " + ec.message();
    return "there is no such file";
  }
  if (fs::is_directory(status)) return "is a folder";
  if (!fs::is_regular_file(status)) return "is not a regular file (a FIFO, a device or the like)";
  if (::access(path.c_str(), R_OK) != 0) return std::string("cannot be read: ") + std::strerror(errno);
  return {};
}

}  // namespace qv
