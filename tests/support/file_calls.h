#pragma once
// Test support for the file code's promises that the screen cannot show: which files and
// folders it syncs and when it renames (the test binary stands in for fsync and rename and
// notes the calls while a FileCallLog lives), and a folder that refuses new files while the
// files in it stay writable.

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// The calls made while it lives, in order: "fsync <path>" and "rename <from> <to>".
class FileCallLog {
 public:
  FileCallLog();
  ~FileCallLog();
  FileCallLog(const FileCallLog&) = delete;
  FileCallLog& operator=(const FileCallLog&) = delete;
  const std::vector<std::string>& calls() const;
};

// Makes the folder refuse new files (read-only for an ordinary user, immutable for root) and
// undoes it at the end. ok() is false where the file system cannot do that.
class RefusingFolder {
 public:
  explicit RefusingFolder(std::filesystem::path folder);
  ~RefusingFolder();
  RefusingFolder(const RefusingFolder&) = delete;
  RefusingFolder& operator=(const RefusingFolder&) = delete;
  bool ok() const { return ok_; }

 private:
  void Undo();
  std::filesystem::path folder_;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace qv::test
