#pragma once
// A report written to its file while a run computes it. The report's text (CR LF line ends, the
// window's own text left out) goes through a fixed buffer into one of the program's own files
// made anew (Files::Create), so that a report of any length takes no more memory than its two
// buffers. A full buffer is handed to a writer of its own, which writes it to the file while
// the run fills the other, so that a long report (tens of megabytes with every hit's numbers)
// does not hold the run up. Commit gives the file its name; a report dropped without Commit
// (an interrupted program, an I/O error) leaves the old file as it was. A failure to write is
// an I/O error, thrown where the report is next written to or at Commit.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

#include "core/report_sink.h"
#include "platform/files.h"

namespace qv {

class StreamedReport : public ReportSink {
 public:
  static constexpr size_t kBufferBytes = 256 * 1024;

  // Starts the file; a failure is an I/O error.
  StreamedReport(const Files& files, std::string_view name);
  ~StreamedReport() override;
  StreamedReport(const StreamedReport&) = delete;
  StreamedReport& operator=(const StreamedReport&) = delete;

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
  using Buffer = std::array<char, kBufferBytes>;
  // Kept out of line, so that the lines handed in the room cost only a comparison.
  [[gnu::noinline]] void Put(std::string_view text);
  // Hands the buffer to the writer and goes on in the other one.
  void Flush();
  // Waits until the writer has written what it was handed; throws the first failure.
  void WaitForWriter();
  void WriterLoop();

  NewFile file_;
  size_t used_ = 0;
  uint64_t written_ = 0;
  std::unique_ptr<std::array<Buffer, 2>> buffers_;
  std::span<char, kBufferBytes> buffer_;  // the one being filled

  // Between the run and the writer, under the lock: the text handed over and not yet written
  // (empty when none), whether the writer is to end, the first failure.
  std::mutex lock_;
  std::condition_variable changed_;
  std::string_view handed_;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread writer_;  // started when the report first outgrows a buffer
};

}  // namespace qv
