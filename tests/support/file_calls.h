#pragma once
// Test support for the file code's promises that the screen cannot show: which files and
// folders it syncs and when it renames (the test binary stands in for fsync and rename and
// notes the calls while a FileCallLog lives), work killed at any of its writing calls, and a
// folder that refuses new files while the files in it stay writable.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

// The calls made while it lives, in order: "fsync <path>", "rename <from> <to>" and "exchange
// <from> <to>" (two names swapped in one step).
class FileCallLog {
 public:
  FileCallLog();
  ~FileCallLog();
  FileCallLog(const FileCallLog&) = delete;
  FileCallLog& operator=(const FileCallLog&) = delete;
  const std::vector<std::string>& calls() const;
};

// Runs the work in a child process that is killed (SIGKILL, nothing tidied) at its call number
// `call` (from 0) of the calls that change what is on disk: write, pwrite, ftruncate, fsync,
// rename and unlink. A write it is killed at writes the first half of its bytes first, as a
// kill in the middle of the call would. `killed` is false when the work ended before that
// call; `at` names the call it was killed at.
struct KilledRun {
  bool killed = false;
  std::string at;
};
KilledRun RunKilledAtCall(int call, const std::function<void()>& work);

// Runs the work again and again from the same start (`setup`, with the safety folder of
// $XDG_STATE_HOME emptied), killed one call later each time,
// until it is killed at the first call whose description begins with `at` ("pwrite /x/lotto.txt");
// false when the work ends before any such call.
bool RunKilledAt(std::string_view at, const std::function<void()>& setup, const std::function<void()>& work);

// While it lives, every fsync of a file whose path ends with the suffix fails with EIO, as on a
// disk that has lost the written pages (a fault that stays).
class FailingSync {
 public:
  explicit FailingSync(std::string pathSuffix);
  ~FailingSync();
  FailingSync(const FailingSync&) = delete;
  FailingSync& operator=(const FailingSync&) = delete;
};

// While it lives, chosen writing calls fail with an error number, as a disk fault would make
// them fail: of the calls of one kind ("write", "pwrite", "ftruncate", "fsync") on a path that
// ends with the suffix, the `nth` (from 1), or every one from the nth on when the fault stays.
struct Fault {
  std::string call;
  std::string pathSuffix;
  int nth = 1;
  int err = 5;  // EIO
  bool stays = false;
};
class FailingCalls {
 public:
  explicit FailingCalls(std::vector<Fault> faults);
  ~FailingCalls();
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;
};

// While it lives, the first call of a kind ("write", "pwrite") on a path that holds `pathPart`
// raises the signal before it is made, as a Ctrl+C or a kill at that moment would.
class SignalAtCall {
 public:
  SignalAtCall(std::string call, std::string pathPart, int signal);
  ~SignalAtCall();
  SignalAtCall(const SignalAtCall&) = delete;
  SignalAtCall& operator=(const SignalAtCall&) = delete;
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
