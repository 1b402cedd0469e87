/*
 * Fills one of two buffers on the caller's thread while a second thread writes the other to the
 * file. Flush hands a buffer over through handed_, and WriterLoop empties handed_ when it is done;
 * lock_ and changed_ guard that exchange. The writer's failure is kept in failure_ and thrown on
 * the caller's side by WaitForWriter.
 */
#include "platform/streamed_report.h"

#include <algorithm>
#include <cstring>

#include "platform/io_error.h"

namespace qv {

StreamedReport::StreamedReport(const Files& files, std::string_view name)
    : file_(files.Create(name, Settling::Report)),
      // Not cleared: only what is written is ever read, and a short report touches only its pages.
      buffers_(std::make_unique_for_overwrite<std::array<Buffer, 2>>()),
      buffer_((*buffers_)[0]) {}

// Text already handed over is still written before the thread ends, but what remains in the
// current buffer is dropped. A failure of the writer is not thrown from here.
StreamedReport::~StreamedReport() {
  if (!writer_.joinable()) return;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    ending_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void StreamedReport::Write(std::string_view text, ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put(text);
}

void StreamedReport::EndLine(ReportCopy copy) {
  if (copy != ReportCopy::WindowOnly) Put("\r\n");
}

void StreamedReport::Line(std::string_view text, ReportCopy copy) {
  if (copy == ReportCopy::WindowOnly) return;
  if (text.size() + 2 <= buffer_.size() - used_) {
    // The usual line, well inside the buffer.
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    return;
  }
  Put(text);
  Put("\r\n");
}

void StreamedReport::Put(std::string_view text) {
  while (!text.empty()) {
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void StreamedReport::Flush() {
  // The other buffer is free only once the writer is done with it, so this wait must come before
  // the switch below. From an empty start, 600 KiB passed to Put causes two handovers and leaves
  // 88 KiB in the buffer.
  WaitForWriter();
  if (used_ == 0) return;
  if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
  {
    const std::lock_guard<std::mutex> guard(lock_);
    handed_ = std::string_view(buffer_.data(), used_);
  }
  changed_.notify_all();
  written_ += used_;
  used_ = 0;
  buffer_ = std::span<char, kBufferBytes>(buffer_.data() == (*buffers_)[0].data() ? (*buffers_)[1]
                                                                                  : (*buffers_)[0]);
}

void StreamedReport::WaitForWriter() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return handed_.empty(); });
  // The failure stays set, so each later wait throws it again.
  if (failure_) std::rethrow_exception(failure_);
}

void StreamedReport::WriterLoop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return ending_ || !handed_.empty(); });
    // handed_ is tested before ending_ matters, so a last buffer is not lost when both are set.
    if (handed_.empty()) return;  // ending, with everything written
    const std::string_view text = handed_;
    const bool failedBefore = failure_ != nullptr;  // nothing more is written after a failure
    // The lock is released during the write so that the run can go on filling its buffer.
    guard.unlock();
    std::exception_ptr failure;
    if (!failedBefore) {
      try {
        file_.Write(text);
      } catch (const IoError&) {
        failure = std::current_exception();
      }
    }
    guard.lock();
    if (failure) failure_ = failure;
    // Cleared only after the write, since an empty handed_ lets the run reuse that buffer. The
    // failure is stored under the same lock, so whoever sees the buffer free sees the failure too.
    handed_ = {};
    changed_.notify_all();
  }
}

void StreamedReport::Commit() {
  // The rest is written here: the writer, if it was ever needed, is idle by then.
  WaitForWriter();
  file_.Write(std::string_view(buffer_.data(), used_));
  written_ += used_;
  used_ = 0;
  file_.Commit();
}

}  // namespace qv
