#pragma once
// A report written to its file while a run computes it. The report's text (CR LF line ends, the
// window's own text left out) goes through a fixed buffer into one of the program's own files
// made anew (Files::Create), so that a report of any length takes no more memory than the
// buffer. Commit gives the file its name; a report dropped without Commit (an interrupted
// program, an I/O error) leaves the old file as it was.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/report_sink.h"
#include "platform/files.h"

namespace qv {

class StreamedReport : public ReportSink {
 public:
  static constexpr size_t kBufferBytes = 64 * 1024;

  // Starts the file; a failure is an I/O error.
  StreamedReport(const Files& files, std::string_view name);

  void Write(std::string_view text, ReportCopy copy = ReportCopy::Both) override;
  void EndLine(ReportCopy copy = ReportCopy::Both) override;
  void Line(std::string_view text, ReportCopy copy = ReportCopy::Both) override;
  // Lines put together in the room are there already; others are copied.
  void Lines(std::string_view lines) override {
    if (lines.data() == buffer_.data() + used_ && lines.size() <= buffer_.size() - used_)
      used_ += lines.size();
    else
      Put(lines);
  }
  // Room in the buffer, which is written out first where too little of it is left.
  char* Room(size_t bytes) override {
    if (bytes > buffer_.size()) return nullptr;
    if (bytes > buffer_.size() - used_) Flush();
    return buffer_.data() + used_;
  }
  // Writes what the buffer holds and makes the file the report; a failure is an I/O error.
  void Commit();

  // Bytes of the report so far.
  uint64_t size() const { return written_ + used_; }

 private:
  // Kept out of line, so that the lines handed in the room cost only a comparison.
  [[gnu::noinline]] void Put(std::string_view text);
  void Flush();

  NewFile file_;
  size_t used_ = 0;
  uint64_t written_ = 0;
  std::array<char, kBufferBytes> buffer_;
};

}  // namespace qv
