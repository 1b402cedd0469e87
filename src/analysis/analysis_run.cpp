#include "analysis/analysis_run.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "methods/catalogue.h"
#include "methods/methods.h"
#include "screen/keys.h"

namespace qv {

namespace {

constexpr int kShownSlots = 30;        // the hit report lists the numbers of slots 1..30
constexpr int kNumberLineLength = 50;  // a number line breaks once it holds this many characters
constexpr int kHitToneHzPerHit = 400;
constexpr int kHitToneMs = 10;
constexpr int kHitScore = 100;  // the accumulator's step for every target hit

std::string_view ReportName() {
  return kReportFileNames[static_cast<size_t>(ReportId::Analysis)];
}

// How often every byte value is drawn in a drawing: the set count of a slot is a look-up.
using DrawnCounts = std::array<std::array<uint8_t, 256>, kDrawingSlots + 1>;

class Analysis {
 public:
  Analysis(const DrawingStore& store, const AnalysisOptions& options, AnalysisTables& tables,
           PredictionList& list, QuickPickGenerator& generator, ReportSink& sink, const AnalysisHooks& hooks)
      : store_(store),
        options_(options),
        tables_(tables),
        list_(list),
        generator_(generator),
        sink_(sink),
        hooks_(hooks),
        target_(options.predictTarget),
        amount_(options.amountOfNumbers) {}

  AnalysisOutcome Run() {
    tables_.hitsByDrawing->fill({});
    tables_.ratingTable.fill({});
    tables_.quickPickLastDepth = 0;
    tables_.quickPickScoreSum = 0;
    tables_.ratingCount = 0;
    nextFreeSlot_.fill(DrawingHits::kFirst);
    if (!store_.repeatsInDrawings) CountDrawnNumbers();
    for (char family = options_.startingMethod; family >= 'A' && family <= 'J'; ++family)
      AnalyzeFamily(family);
    SortRatings(tables_.ratingTable, 1, tables_.ratingCount);
    return {interrupted_, lines_};
  }

 private:
  void CountDrawnNumbers() {
    counts_ = std::make_unique<DrawnCounts>();
    const int last = std::min<int>(target_, kDrawingSlots);
    for (int t = 1; t <= last; ++t)
      for (int p = 1; p <= store_.picksPerDrawing && p <= kMaxPositions; ++p)
        ++(*counts_)[t][store_.numbers[p][t]];
  }

  int Hits(int t) const {
    if (store_.repeatsInDrawings) return CountHits(store_, list_, amount_, t);
    const auto& counts = (*counts_)[static_cast<size_t>(t)];
    const int amount = std::min(amount_, PredictionList::kSlots);
    int hits = 0;
    for (int j = 1; j <= amount; ++j) {
      const int v = list_[j];
      if (v > 0 && v < 256) hits += counts[static_cast<size_t>(v)];
    }
    return hits;
  }

  void AnalyzeFamily(char family) {
    const int target = target_;
    if (target - 2 < 2) return;
    for (int depth = kFirstAnalysedDepth; depth <= target - 2; ++depth) {
      if (interrupted_ || (hooks_.keyWaiting && hooks_.keyWaiting())) {
        interrupted_ = true;
        return;  // the depth in progress is not scored
      }
      firstHit_ = true;
      uint16_t accumulator = 0;
      bool lastDepth = false;
      for (int t = depth + 1; t <= target - 1; ++t) {
        if (hooks_.checking) hooks_.checking(family, depth, t);
        lastDepth = RunMethodAsBet(store_, amount_, list_, generator_, family, depth, t);
        const int hits = Hits(t);
        if (hits >= options_.minimumHits) {
          ReportHit(family, depth, t, hits);
          Record(t, family, depth, hits);
          accumulator = static_cast<uint16_t>(accumulator + kHitScore);
        }
      }
      const int score = MethodScore(accumulator, target, depth);
      if (score > 0 && tables_.ratingCount < kRatingSlots) {
        tables_.ratingTable[++tables_.ratingCount] = {family, static_cast<uint8_t>(depth),
                                                      static_cast<int16_t>(score)};
        if (family == 'J') {
          tables_.quickPickLastDepth = static_cast<uint8_t>(depth);
          tables_.quickPickScoreSum += static_cast<uint32_t>(score);
        }
      }
      if (lastDepth || depth == kLastAnalysedDepth) break;
    }
  }

  // Keeps the hit under the drawing it hit while a slot of the drawing is free.
  void Record(int t, char family, int depth, int hits) {
    if (!HitsByDrawing::Holds(t)) return;
    int& slot = nextFreeSlot_[static_cast<size_t>(t)];
    if (!DrawingHits::Holds(slot)) return;
    (*tables_.hitsByDrawing)[t][slot++] = {family, static_cast<uint8_t>(depth), static_cast<uint8_t>(hits)};
  }

  void ReportHit(char family, int depth, int t, int hits) {
    sink_.SetInk(ReportInk::Plain);
    if (firstHit_) {
      EndLine();
      Write(" Method #");
      Write(std::string_view(&family, 1));
      WriteNumber(depth);
      EndLine();
      firstHit_ = false;
    }
    if (hits > options_.minimumHits && options_.soundOnHit && hooks_.hitTone)
      hooks_.hitTone(hits * kHitToneHzPerHit);
    sink_.SetInk(ReportInk::Hit, hits);
    Write("   Hit ");
    WriteNumber(hits);
    Write(" on ");
    Write(store_.dates[static_cast<size_t>(t)]);
    EndLine();
    if (!options_.showNumbersWhileAnalysing) return;
    sink_.SetInk(ReportInk::Numbers);
    Write("    ");
    bool first = true;
    for (int i = 1; i <= kShownSlots; ++i) {
      const int v = list_[i];
      if (v <= 0) continue;
      if (!first) Write(", ");
      if (column_ >= kNumberLineLength) {
        EndLine();
        Write("    ");
      }
      WriteNumber(v);
      first = false;
    }
    EndLine();
    sink_.SetInk(ReportInk::Plain);
  }

  void Write(std::string_view text) {
    sink_.Write(text);
    column_ += static_cast<int>(text.size());
  }
  void WriteNumber(int v) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    Write(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  void EndLine() {
    sink_.EndLine();
    column_ = 0;
    ++lines_;
  }

  const DrawingStore& store_;
  const AnalysisOptions& options_;
  AnalysisTables& tables_;
  PredictionList& list_;
  QuickPickGenerator& generator_;
  ReportSink& sink_;
  const AnalysisHooks& hooks_;
  const int target_;
  const int amount_;

  std::unique_ptr<DrawnCounts> counts_;
  std::array<int, kDrawingSlots + 1> nextFreeSlot_{};
  bool firstHit_ = true;
  bool interrupted_ = false;
  int column_ = 0;
  int32_t lines_ = 0;
};

// The progress line on row 24: the method being checked, before every call. The text up to
// the target's date stays the same for a whole depth.
class ProgressLine {
 public:
  explicit ProgressLine(Ui& ui) : ui_(ui) {}

  void Show(const DrawingStore& store, char family, int depth, int target) {
    if (family != family_ || depth != depth_) {
      family_ = family;
      depth_ = depth;
      prefix_ = DescribeMethod(store, family, depth, 0);
      if (family != 'J') prefix_.pop_back();  // the date and ")" follow
    }
    text_ = prefix_;
    if (family != 'J') {
      text_ += store.dates[static_cast<size_t>(target)];
      text_ += ')';
    }
    TextScreen& s = ui_.screen();
    const int x = s.WhereX(), y = s.WhereY();
    s.Window(1, 24, 80, 24);
    s.ClrScr();
    ui_.Fg(Colour::LightGray);
    s.Write(text_);
    s.Window(ui_.workWindow);
    s.GotoXY(x, y);
  }

 private:
  Ui& ui_;
  char family_ = 0;
  int depth_ = -1;
  std::string prefix_, text_;
};

}  // namespace

AnalysisOutcome ComputeAnalysis(const DrawingStore& store, const AnalysisOptions& options,
                                AnalysisTables& tables, PredictionList& list, QuickPickGenerator& generator,
                                ReportSink& sink, const AnalysisHooks& hooks) {
  Analysis analysis(store, options, tables, list, generator, sink, hooks);
  return analysis.Run();
}

int CountHits(const DrawingStore& store, const PredictionList& list, int amountOfNumbers, int target) {
  const int picks = std::min<int>(store.picksPerDrawing, kMaxPositions);
  const int amount = std::min(amountOfNumbers, PredictionList::kSlots);
  if (!store.repeatsInDrawings) {
    int hits = 0;
    for (int p = 1; p <= picks; ++p)
      for (int j = 1; j <= amount; ++j)
        if (store.Number(p, target) == list[j]) ++hits;
    return hits;
  }
  if (amount < picks) return 0;
  int best = 0;
  for (int shift = 0; shift <= amount - picks; ++shift) {
    int matched = 0;
    for (int p = 1; p <= picks; ++p)
      if (store.Number(p, target) == list[p + shift]) ++matched;
    best = std::max(best, matched);
  }
  return best;
}

int MethodScore(int accumulator, int target, int depth) {
  const long double third = static_cast<long double>(depth) / 3.0L;
  const long double share =
      static_cast<long double>(accumulator) / (static_cast<long double>(target) - third);
  return static_cast<int>(std::nearbyintl(share * 10.0L));
}

void SortRatings(RatingTable& table, int l, int r) {
  if (l >= r) return;  // fewer than two entries
  int i = l, j = r;
  const int x = table[(l + r) / 2].score;
  do {
    while (table[i].score > x) ++i;
    while (x > table[j].score) --j;
    if (i <= j) {
      std::swap(table[i], table[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (l < j) SortRatings(table, l, j);
  if (i < r) SortRatings(table, i, r);
}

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
  prog.files().Write(ReportName(), "");  // the report is created anew before the run

  EchoedReport sink(ui);
  ProgressLine progress(ui);
  AnalysisHooks hooks;
  hooks.keyWaiting = [&platform] { return platform.KeyPressed(); };
  hooks.checking = [&](char family, int depth, int target) {
    progress.Show(prog.store, family, depth, target);
  };
  // Where no speaker can sound the short hit tone, the run does not wait for it.
  hooks.hitTone = [&platform](int hz) {
    if (platform.SoundsTones()) Tone(platform, static_cast<uint16_t>(hz), kHitToneMs);
  };
  const AnalysisOutcome outcome =
      ComputeAnalysis(prog.store, prog.options, prog.tables, prog.prediction, prog.quickPick, sink, hooks);

  // The key that interrupted the run is consumed, both bytes of an extended key.
  if (platform.KeyPressed() && platform.ReadKey() == 0) platform.ReadKey();

  prog.files().Write(ReportName(), sink.text());
  ui.report(ReportId::Analysis).MarkForReload();
  prog.analysis.analysisLineCount = 1 + outcome.reportLines;
}

}  // namespace qv
