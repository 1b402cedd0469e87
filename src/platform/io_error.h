#pragma once
#include <stdexcept>
#include <string>

namespace qv {

// A file or printer operation that failed where the program has no test of its own.
// The top level restores the terminal, reports the error number (DOS numbering) and the
// file on standard error and ends with a non-zero status.
class IoError : public std::runtime_error {
 public:
  IoError(int code, std::string file)
      : std::runtime_error("I/O error " + std::to_string(code) + " on " + file),
        code_(code),
        file_(std::move(file)) {}
  int code() const { return code_; }
  const std::string& file() const { return file_; }

 private:
  int code_;
  std::string file_;
};

// DOS error numbers the program reports.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrDiskRead = 100;
inline constexpr int kErrDiskWrite = 101;
inline constexpr int kErrPrinterNotReady = 160;

// Maps an errno value to the nearest DOS error number.
int DosErrorFromErrno(int err);

}  // namespace qv
