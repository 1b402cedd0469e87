#include "analysis/analysis_run.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/bit_count.h"
#include "methods/catalogue.h"
#include "methods/method_sequence.h"
#include "methods/methods.h"

namespace qv {

namespace {

constexpr int kShownSlots = 30;        // the hit report lists the numbers of slots 1..30
constexpr int kNumberLineLength = 50;  // a number line breaks once it holds this many characters
constexpr int kHitToneHzPerHit = 400;
constexpr int kHitScore = 100;  // the accumulator's step for every target hit

// For every drawing and byte value, the positions that hold the value (bit p - 1 for position
// p). The set count of a bet is the number of positions whose number stands in slots 1..K:
// the positions of all the slots' values together, whether the slots repeat a value or not,
// so the count needs no deduplicated list.
using DrawnPositions = std::array<std::array<uint16_t, 256>, kDrawingSlots + 1>;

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
        amount_(options.amountOfNumbers),
        sequence_(store) {}

  AnalysisOutcome Run() {
    tables_.hitsByDrawing->fill({});
    tables_.ratingTable.fill({});
    tables_.quickPickLastDepth = 0;
    tables_.quickPickScoreSum = 0;
    tables_.ratingCount = 0;
    nextFreeSlot_.fill(DrawingHits::kFirst);
    if (!store_.repeatsInDrawings) FindDrawnPositions();
    // The machine's popcount instruction where it has one, chosen once for the run.
    const bool instruction = !hooks_.portableBitCount && MachineCountsBits();
    for (char family = options_.startingMethod; family >= 'A' && family <= 'J'; ++family) {
      if (instruction)
        AnalyzeFamily<true>(family);
      else
        AnalyzeFamily<false>(family);
    }
    ShowChecked();
    SortRatings(tables_.ratingTable, 1, tables_.ratingCount);
    return {interrupted_, lines_};
  }

 private:
  void FindDrawnPositions() {
    positions_ = std::make_unique<DrawnPositions>();
    const int last = std::min<int>(target_, kDrawingSlots);
    for (int t = 1; t <= last; ++t)
      for (int p = 1; p <= store_.picksPerDrawing && p <= kMaxPositions; ++p)
        (*positions_)[t][store_.numbers[p][t]] |= static_cast<uint16_t>(1u << (p - 1));
  }

  // The hits of the method's list on drawing t. Where the hit is shown, the list is its bet
  // afterwards: without repeats unless the drawings repeat numbers.
  template <bool kInstruction>
  int Hits(int t) {
    if (store_.repeatsInDrawings) return CountHits(store_, list_, amount_, t);
    const auto& positions = (*positions_)[static_cast<size_t>(t)];
    const int amount = std::min(amount_, PredictionList::kSlots);
    unsigned hit = 0;
    for (int j = 1; j <= amount; ++j) {
      const int v = list_[j];
      if (v > 0 && v < 256) hit |= positions[static_cast<size_t>(v)];
    }
    const int hits = kInstruction ? InstructionBitCount(hit) : PortableBitCount(hit);
    if (hits >= options_.minimumHits && options_.showNumbersWhileAnalysing)
      DeduplicatePrediction(list_, amount_);
    return hits;
  }

  // The method checked now, for the progress text: only noted here, and told to the hooks
  // (ShowChecked) before anything else happens, so the text is built only where it can be seen.
  void Checking(char family, int depth, int t) {
    checked_ = {family, depth, t};
    ++checksNotShown_;
  }
  void ShowChecked() {
    if (checksNotShown_ == 0) return;
    if (hooks_.checking)
      hooks_.checking(checked_.family, checked_.depth, checked_.target, checksNotShown_ > 1);
    checksNotShown_ = 0;
  }

  template <bool kInstruction>
  void AnalyzeFamily(char family) {
    const int target = target_;
    if (target - 2 < 2) return;
    for (int depth = kFirstAnalysedDepth; depth <= target - 2; ++depth) {
      ShowChecked();
      if (interrupted_ || (hooks_.keyWaiting && hooks_.keyWaiting())) {
        interrupted_ = true;
        return;  // the depth in progress is not scored
      }
      firstHit_ = true;
      uint16_t accumulator = 0;
      bool lastDepth = false;
      sequence_.Start(amount_, family, depth);
      for (int t = depth + 1; t <= target - 1; ++t) {
        Checking(family, depth, t);
        lastDepth = sequence_.Run(t, list_, generator_);
        const int hits = Hits<kInstruction>(t);
        if (hits >= options_.minimumHits) {
          ShowChecked();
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

  // Every line is put together first and handed to the sink whole.
  void ReportHit(char family, int depth, int t, int hits) {
    sink_.SetInk(ReportInk::Plain);
    if (firstHit_) {
      Line();
      AppendText(" Method #");
      Append(std::string_view(&family, 1));
      AppendNumber(depth);
      Line();
      firstHit_ = false;
    }
    if (hits > options_.minimumHits && options_.soundOnHit && hooks_.hitTone)
      hooks_.hitTone(hits * kHitToneHzPerHit);
    sink_.SetInk(ReportInk::Hit, hits);
    AppendText("   Hit ");
    AppendNumber(hits);
    AppendText(" on ");
    Append(store_.dates[static_cast<size_t>(t)]);
    Line();
    if (!options_.showNumbersWhileAnalysing) return;
    sink_.SetInk(ReportInk::Numbers);
    // The numbers of the filled slots first (without a branch per slot), then their text.
    std::array<int, kShownSlots> shown;
    int count = 0;
    for (int i = 1; i <= kShownSlots; ++i) {
      const int v = list_[i];
      shown[static_cast<size_t>(count)] = v;
      count += v > 0 ? 1 : 0;
    }
    Indent();
    char* out = line_ + length_;
    for (int k = 0; k < count; ++k) {
      if (k > 0) {
        out[0] = ',';
        out[1] = ' ';
        out += 2;
      }
      if (out - line_ >= kNumberLineLength) {
        length_ = static_cast<int>(out - line_);
        Line();
        Indent();
        out = line_ + length_;
      }
      out = PutNumber(out, shown[static_cast<size_t>(k)]);
    }
    length_ = static_cast<int>(out - line_);
    Line();
    sink_.SetInk(ReportInk::Plain);
  }

  // Writes v in decimal at `out`; returns the end.
  static char* PutNumber(char* out, int v) {
    // 0..99 without a branch on the count of digits: the text of a one-digit number stands
    // first in its pair, and two characters are written either way.
    static constexpr char kPairs[] =
        "0 1 2 3 4 5 6 7 8 9 101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (static_cast<unsigned>(v) < 100u) {
      std::memcpy(out, kPairs + 2 * v, 2);
      return out + 1 + (v >= 10 ? 1 : 0);
    }
    return std::to_chars(out, out + 12, v).ptr;
  }

  // The four spaces a number line begins with.
  void Indent() {
    std::memcpy(line_ + length_, "    ", 4);
    length_ += 4;
  }

  void Append(std::string_view text) {
    const size_t n = std::min(text.size(), sizeof line_ - static_cast<size_t>(length_));
    std::memcpy(line_ + length_, text.data(), n);
    length_ += static_cast<int>(n);
  }
  // A text of the program's own, of a length known when it is compiled.
  template <size_t N>
  void AppendText(const char (&text)[N]) {
    std::memcpy(line_ + length_, text, N - 1);
    length_ += static_cast<int>(N - 1);
  }
  void AppendNumber(int v) { length_ = static_cast<int>(PutNumber(line_ + length_, v) - line_); }
  // Writes the line put together so far and ends it.
  void Line() {
    if (length_ > 0)
      sink_.Line(std::string_view(line_, static_cast<size_t>(length_)));
    else
      sink_.EndLine();
    length_ = 0;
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

  std::unique_ptr<DrawnPositions> positions_;
  MethodSequence sequence_;
  struct Checked {
    char family = 0;
    int depth = 0;
    int target = 0;
  } checked_;
  int checksNotShown_ = 0;
  std::array<int, kDrawingSlots + 1> nextFreeSlot_{};
  bool firstHit_ = true;
  bool interrupted_ = false;
  // The line being put together: a hit line holds at most 26 characters, a number line breaks
  // before 57 (and a number takes at most 11).
  char line_[96] = {};
  int length_ = 0;
  int32_t lines_ = 0;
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

}  // namespace qv
