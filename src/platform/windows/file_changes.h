#pragma once
// The changes of files under way in this process. The console's control handler runs on a
// thread of its own and the process ends with it: first it waits for the changes under way to
// finish, and lets no new one start, so that every file is left whole.

#include <chrono>

namespace qv {

// While one lives, this thread changes a file: a temporary takes a file's name, a file is
// rewritten in place or appended to. Once the changes have been stopped, a new one waits for
// the end of the process instead of starting; one within another on the same thread is part
// of it and never waits.
class FileChange {
 public:
  FileChange();
  ~FileChange();
  FileChange(const FileChange&) = delete;
  FileChange& operator=(const FileChange&) = delete;
};

// Lets no change start from now on and waits up to `limit` for those under way. True when
// none is left.
bool StopFileChanges(std::chrono::milliseconds limit);

}  // namespace qv
