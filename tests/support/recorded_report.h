#pragma once
// A report sink for tests: the lines of each copy of a report, and the inks of the window's
// pieces.

#include <string>
#include <utility>
#include <vector>

#include "core/report_sink.h"

namespace qv::test {

class RecordedReport : public ReportSink {
 public:
  std::vector<std::string> window;  // complete lines of the window
  std::vector<std::string> file;    // complete lines of the report file
  // Every piece written to the window with the ink it was written in ("Hit 3" for the hit ink
  // of three hits).
  std::vector<std::pair<std::string, std::string>> inkedPieces;

  void Write(std::string_view text, ReportCopy copy = ReportCopy::Both) override {
    if (copy != ReportCopy::FileOnly) {
      windowLine_ += text;
      inkedPieces.emplace_back(std::string(text), ink_);
    }
    if (copy != ReportCopy::WindowOnly) fileLine_ += text;
  }
  void EndLine(ReportCopy copy = ReportCopy::Both) override {
    if (copy != ReportCopy::FileOnly) window.push_back(std::exchange(windowLine_, {}));
    if (copy != ReportCopy::WindowOnly) file.push_back(std::exchange(fileLine_, {}));
  }
  void SetInk(ReportInk ink, int hits = 0) override {
    switch (ink) {
      case ReportInk::Plain: ink_ = "Plain"; break;
      case ReportInk::Hit: ink_ = "Hit " + std::to_string(hits); break;
      case ReportInk::Numbers: ink_ = "Numbers"; break;
    }
  }

 private:
  std::string windowLine_, fileLine_;
  std::string ink_ = "Plain";
};

}  // namespace qv::test
