// A report streamed through the fixed buffer: pieces and lines of any length land in the file
// as they were written, with CR LF line ends and without the window's own text; nothing takes
// the report's name before Commit, and a report dropped before it leaves the old file.
#include "platform/streamed_report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/io_error.h"
#include "support/session.h"

namespace qv {
namespace {

TEST(StreamedReport, PiecesAndLinesOfAnyLengthAcrossTheBuffer) {
  test::TempDir dir;
  const Files files(dir.path());
  dir.WriteFile("wheel.lot", "old report\r\n");
  ReportText whole;
  {
    StreamedReport report(files, "wheel.lot");
    // Lengths around the buffer's end and beyond the whole buffer.
    for (const size_t length : {size_t{0}, size_t{1}, StreamedReport::kBufferBytes - 3, size_t{2}, size_t{70},
                                3 * StreamedReport::kBufferBytes + 5, size_t{13}}) {
      const std::string text(length, static_cast<char>('a' + length % 26));
      for (ReportSink* sink : {static_cast<ReportSink*>(&report), static_cast<ReportSink*>(&whole)}) {
        sink->Write(text);
        sink->Write("window only", ReportCopy::WindowOnly);
        sink->EndLine();
        sink->Line(text);
        sink->Line("window only", ReportCopy::WindowOnly);
        sink->Write("|", ReportCopy::FileOnly);
        sink->EndLine(ReportCopy::WindowOnly);
      }
    }
    EXPECT_EQ(report.size(), whole.text().size());
    EXPECT_EQ(dir.ReadFile("wheel.lot"), "old report\r\n");  // nothing before Commit
    report.Commit();
  }
  EXPECT_TRUE(dir.ReadFile("wheel.lot") == whole.text());
  {
    StreamedReport dropped(files, "wheel.lot");
    dropped.Line(std::string(2 * StreamedReport::kBufferBytes, 'x'));
  }
  EXPECT_TRUE(dir.ReadFile("wheel.lot") == whole.text());
}

// A write that fails while the run goes on (here the file may grow no further than three
// buffers) is an I/O error on the run's side, where the report is next written to or at
// Commit, and the old report stays whole under its name with nothing left beside it.
TEST(StreamedReport, AFailedWriteIsAnIoErrorAndLeavesTheOldReport) {
  test::TempDir dir;
  const Files files(dir.path());
  dir.WriteFile("analysis.lot", "old report\r\n");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 3 * StreamedReport::kBufferBytes;
  // Without the signal's default action the write that goes too far fails with EFBIG.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int linesWritten = 0;
  bool failed = false;
  try {
    StreamedReport report(files, "analysis.lot");
    for (; linesWritten < 20000; ++linesWritten) report.Line(std::string(70, 'x'));
    report.Commit();
  } catch (const IoError&) {
    failed = true;
  }
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_TRUE(failed);
  // Told soon after: by the time a buffer or two more was filled.
  EXPECT_LT(linesWritten * 72, 6 * static_cast<int>(StreamedReport::kBufferBytes));
  EXPECT_EQ(dir.ReadFile("analysis.lot"), "old report\r\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace qv
