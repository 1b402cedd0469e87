#include "analysis/analysis_window.h"

#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_run.h"
#include "methods/catalogue.h"
#include "platform/streamed_report.h"
#include "screen/echoed_report.h"
#include "screen/keys.h"

namespace qv {

namespace {

constexpr int kHitToneMs = 10;

// The hit window and the progress line on row 24 of the run on the screen. What they show
// matters only where it can be seen: when the run asks for a waiting key (the terminal shows
// the screen then), before a hit tone, and at the end. So their drawing is kept until then and
// done as the screen would have been left by drawing every line and every progress text in
// turn: of many lines only the last window's worth is drawn (the earlier ones would have
// scrolled out), and of the progress texts only the last.
class HitWindow : public ReportSink {
 public:
  // The report's text goes on to `file`.
  HitWindow(Ui& ui, const DrawingStore& store, ReportSink& file) : ui_(ui), store_(store), file_(file) {}

  void Write(std::string_view text, ReportCopy copy) override {
    file_.Write(text, copy);
    if (copy == ReportCopy::FileOnly) return;
    ops_.push_back({Op::Text, ReportInk::Plain, 0, texts_.size(), text.size()});
    texts_ += text;
    lastWasProgress_ = false;
  }
  void EndLine(ReportCopy copy) override {
    file_.EndLine(copy);
    if (copy == ReportCopy::FileOnly) return;
    ops_.push_back({Op::LineEnd});
    ++lineEnds_;
    lastWasProgress_ = false;
  }
  void Line(std::string_view text, ReportCopy copy) override {
    file_.Line(text, copy);
    if (copy != ReportCopy::FileOnly) EchoLine(text);
  }
  void Lines(std::string_view lines) override {
    // The window's copy first: the lines may stand in the file's room, which its Lines takes.
    ForEachLine(lines, [this](std::string_view line) { EchoLine(line); });
    file_.Lines(lines);
  }
  char* Room(size_t bytes) override { return file_.Room(bytes); }
  void SetInk(ReportInk ink, int hits) override {
    ops_.push_back({Op::Ink, ink, hits});
    lastWasProgress_ = false;
  }

  // The method checked last, for the progress line, as if every method checked had been shown
  // in turn: of consecutive texts only the last is kept; it remembers that a progress text came
  // before it (its line is then cleared in LightGray).
  void Checking(char family, int depth, int target, bool afterOthers) {
    if (family != family_ || depth != depth_) {
      family_ = family;
      depth_ = depth;
      prefix_ = DescribeMethod(store_, family, depth, 0);
      if (family != 'J') prefix_.pop_back();  // the date and ")" follow
    }
    progress_ = prefix_;
    if (family != 'J') {
      progress_ += store_.dates[static_cast<size_t>(target)];
      progress_ += ')';
    }
    if (!ops_.empty() && ops_.back().kind == Op::Progress) {
      ops_.back().afterProgress = true;
    } else {
      ops_.push_back({Op::Progress});
      ops_.back().afterProgress = afterOthers || lastWasProgress_;
    }
    lastWasProgress_ = true;
  }

  // Draws what is kept.
  void Show() {
    TextScreen& s = ui_.screen();
    const int rows = ui_.workWindow.bottom - ui_.workWindow.top + 1;
    // Lines followed by a window's worth of line ends have scrolled out: only their inks count.
    size_t firstDrawn = 0;
    if (lineEnds_ > 2 * rows) {
      int skipped = lineEnds_ - rows;
      while (skipped > 0)
        if (ops_[firstDrawn++].kind == Op::LineEnd) --skipped;
    }
    size_t lastProgress = ops_.size();
    for (size_t i = 0; i < ops_.size(); ++i)
      if (ops_[i].kind == Op::Progress) lastProgress = i;
    for (size_t i = 0; i < ops_.size(); ++i) {
      const Op& op = ops_[i];
      switch (op.kind) {
        case Op::Ink: ApplyReportInk(ui_, op.ink, op.hits); break;
        case Op::Text:
          if (i >= firstDrawn) s.Write(std::string_view(texts_).substr(op.offset, op.length));
          break;
        case Op::LineEnd:
          if (i >= firstDrawn)
            s.WriteLn();
          else if (i + 1 == firstDrawn)
            s.GotoXY(1, rows);  // where the skipped lines leave the cursor: the bottom row
          break;
        case Op::Progress:
          if (i == lastProgress) DrawProgress(op.afterProgress);
          break;
      }
    }
    ops_.clear();
    texts_.clear();
    lineEnds_ = 0;
  }

 private:
  // The window's copy of a whole line.
  void EchoLine(std::string_view text) {
    if (!text.empty()) {
      ops_.push_back({Op::Text, ReportInk::Plain, 0, texts_.size(), text.size()});
      texts_ += text;
    }
    ops_.push_back({Op::LineEnd});
    ++lineEnds_;
    lastWasProgress_ = false;
  }

  struct Op {
    enum Kind : uint8_t { Text, LineEnd, Ink, Progress } kind;
    ReportInk ink = ReportInk::Plain;
    int hits = 0;
    size_t offset = 0, length = 0;
    bool afterProgress = false;
  };

  // Row 24 cleared and the text written in LightGray; the hit window and its cursor stay.
  void DrawProgress(bool afterProgress) {
    TextScreen& s = ui_.screen();
    const int x = s.WhereX(), y = s.WhereY();
    if (afterProgress) ui_.Fg(Colour::LightGray);
    s.Window(1, 24, 80, 24);
    s.ClrScr();
    ui_.Fg(Colour::LightGray);
    s.Write(progress_);
    s.Window(ui_.workWindow);
    s.GotoXY(x, y);
  }

  Ui& ui_;
  const DrawingStore& store_;
  ReportSink& file_;
  std::vector<Op> ops_;
  std::string texts_;
  int lineEnds_ = 0;
  bool lastWasProgress_ = false;
  char family_ = 0;
  int depth_ = -1;
  std::string prefix_, progress_;
};

}  // namespace

void RunAnalysis(Program& prog) {
  Ui& ui = prog.ui;
  Platform& platform = prog.platform();
  ShowKeyHints(ui, keyhints::Blank);
  ShowPrompt(ui, prompt::AnalysisInProgress);
  prog.analysis.firstShownResultLine = 1;
  prog.analysis.analysisValid = true;
  ui.SetWorkWindow(kAnalysisWindow);
  ui.Bg(Colour::DarkGray);
  ui.Fg(Colour::White);
  ui.screen().ClrScr();
  // The report is made anew by the run, written as it goes.
  StreamedReport report(prog.files(), ReportFileName(ReportId::Analysis));
  HitWindow window(ui, prog.store, report);
  AnalysisHooks hooks;
  hooks.keyWaiting = [&] {
    window.Show();
    return platform.KeyPressed();
  };
  hooks.checking = [&window](char family, int depth, int target, bool afterOthers) {
    window.Checking(family, depth, target, afterOthers);
  };
  // Where no speaker can sound the short hit tone, the run does not wait for it.
  hooks.hitTone = [&](int hz) {
    if (!platform.SoundsTones()) return;
    window.Show();
    Tone(platform, static_cast<uint16_t>(hz), kHitToneMs);
  };
  const AnalysisOutcome outcome =
      ComputeAnalysis(prog.store, prog.options, prog.tables, prog.prediction, prog.quickPick, window, hooks);
  window.Show();

  // The key that interrupted the run is consumed, both bytes of an extended key.
  if (platform.KeyPressed() && platform.ReadKey() == 0) platform.ReadKey();

  report.Commit();
  ui.report(ReportId::Analysis).MarkForReload();
  prog.analysis.analysisLineCount = 1 + outcome.reportLines;
}

}  // namespace qv
