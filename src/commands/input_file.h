#pragma once
// Why a file a command is to read cannot be read, in the one wording every companion command
// uses after the file's name: "there is no such file", "is a folder", "is not a regular file (a
// FIFO, a device or the like)" or "cannot be read: " and the system's reason.

#include <filesystem>
#include <string>

namespace qv {

// The cause for the file at `path` (through a symbolic link, the file it leads to); empty when
// it is a regular file that may be opened for reading.
std::string InputFileCause(const std::filesystem::path& path);

}  // namespace qv
