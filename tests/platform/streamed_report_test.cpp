// A report streamed through the fixed buffer: pieces and lines of any length land in the file
// as they were written, with CR LF line ends and without the window's own text; nothing takes
// the report's name before Commit, and a report dropped before it leaves the old file.
#include "platform/streamed_report.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv
