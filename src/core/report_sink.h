#pragma once
// Where the lines of a report go while a run computes them: the report file and, when the run
// is on the screen, its window (screen/echoed_report). The engines (analysis, prediction, wheel) only compute
// and write here, so they run the same on the screen, in tests and in benchmarks.

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Which copy of the report a piece of text belongs to.
enum class ReportCopy : uint8_t { Both, FileOnly, WindowOnly };

// How the window shows what follows; the report file has no colours.
enum class ReportInk : uint8_t {
  Plain,    // White
  Hit,      // the hit colour of the number of hits
  Numbers,  // Red (LightGreen on a monochrome display)
};

// Calls take(line) for each line of `lines` in turn, without its CR LF (the last one may lack it).
template <class Take>
void ForEachLine(std::string_view lines, Take&& take) {
  while (!lines.empty()) {
    const size_t end = lines.find("\r\n");
    take(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 2);
  }
}

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // A piece of the current line.
  virtual void Write(std::string_view text, ReportCopy copy = ReportCopy::Both) = 0;
  // Ends the current line.
  virtual void EndLine(ReportCopy copy = ReportCopy::Both) = 0;
  virtual void SetInk(ReportInk /*ink*/, int /*hits*/ = 0) {}

  // A piece and the end of its line; a sink may take both in one step.
  virtual void Line(std::string_view text, ReportCopy copy = ReportCopy::Both) {
    Write(text, copy);
    EndLine(copy);
  }

  // Whole lines for both copies, each ended by CR LF (the last one too), in one step; by
  // default each line in turn.
  virtual void Lines(std::string_view lines) { LineByLine(lines); }
  // Room for `bytes` bytes at the end of the report's text, where a writer of many lines puts
  // them together and then hands them to Lines, from the start of the room on in one or more
  // consecutive pieces (inks set between them), so that they are not copied again. Any other
  // call ends the room. Null where the sink has no buffer to offer.
  virtual char* Room(size_t /*bytes*/) { return nullptr; }

 protected:
  // Each of the whole lines handed to Lines, to Line in turn.
  void LineByLine(std::string_view lines);
};

// The report file's text with CR LF line ends; what is for the window only is left out.
class ReportText : public ReportSink {
 public:
  void Write(std::string_view text, ReportCopy copy = ReportCopy::Both) override;
  void EndLine(ReportCopy copy = ReportCopy::Both) override;
  void Lines(std::string_view lines) override;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qv
