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
// A hit line is cut off after this many characters (a date of any length).
constexpr size_t kLongestHitLine = 96;
// A hit's lines: the method's two, the hit line, and the number lines of 30 numbers of up to
// five digits with their separators, plus the bytes a number's copy writes beyond its end.
constexpr size_t kHitBytes = 512;

// For 0..1023: ", " and the number's text in one copy of eight bytes, and its length; 0 (an
// empty slot, which is not shown) has length 0.
struct SeparatedNumber {
  std::array<char, 7> text{};
  uint8_t length = 0;
};
constexpr unsigned kSeparatedNumbers = 1024;
constexpr std::array<SeparatedNumber, kSeparatedNumbers> SeparatedNumbers() {
  std::array<SeparatedNumber, kSeparatedNumbers> numbers{};
  for (unsigned v = 1; v < kSeparatedNumbers; ++v) {
    SeparatedNumber& n = numbers[v];
    n.text[0] = ',';
    n.text[1] = ' ';
    const unsigned digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    for (unsigned d = digits, rest = v; d > 0; --d, rest /= 10)
      n.text[1 + d] = static_cast<char>('0' + rest % 10);
    n.length = static_cast<uint8_t>(2 + digits);
  }
  return numbers;
}
constexpr std::array<SeparatedNumber, kSeparatedNumbers> kSeparated = SeparatedNumbers();

// For every drawing and byte value, the positions that hold the value (bit p - 1 for position
// p); entry 0 and the entry past 255, which stands for every value outside 1..255, are empty.
// The set count of a bet is the number of positions whose number stands in slots 1..K: the
// positions of all the slots' values together, whether the slots repeat a value or not, so the
// count needs no deduplicated list.
constexpr unsigned kOutsideValues = 256;
// Values below this fit one bit each in a word; kNotSmall marks numbers or values that do not
// (no numbers 1..63 give all its bits, nor values 0..63 in at most 40 slots).
constexpr unsigned kSmallValues = 64;
constexpr uint64_t kNotSmall = ~uint64_t{0};
using DrawnPositions = std::array<std::array<uint16_t, kOutsideValues + 1>, kDrawingSlots + 1>;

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
    FindHitLineEnds();
    // The machine's popcount instruction where it has one, chosen once for the run.
    const bool instruction = !hooks_.portableBitCount && MachineCountsBits();
    for (char family = options_.startingMethod; FindFamily(family) != nullptr; ++family) {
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
  // " on ", the drawing's date and the line end, for every drawing a hit can be on.
  void FindHitLineEnds() {
    const int last = std::min<int>(target_, kDrawingSlots);
    for (int t = 1; t <= last; ++t) {
      const std::string& date = store_.dates[static_cast<size_t>(t)];
      HitLineEnd& end = hitLineEnds_[static_cast<size_t>(t)];
      end.length = 0;
      if (date.size() + 6 > end.text.size()) continue;  // written as it is, and cut off
      char* out = PutText(end.text.data(), " on ");
      out = PutLineEnd(std::copy_n(date.data(), date.size(), out));
      end.length = static_cast<uint8_t>(out - end.text.data());
    }
  }

  void FindDrawnPositions() {
    positions_ = std::make_unique<DrawnPositions>();
    const int last = std::min<int>(target_, kDrawingSlots);
    const int picks = std::min<int>(store_.picksPerDrawing, kMaxPositions);
    for (int t = 1; t <= last; ++t) {
      uint64_t drawn = 0;
      bool distinct = true;
      for (int p = 1; p <= picks; ++p) {
        const unsigned n = store_.numbers[p][t];
        (*positions_)[t][n] |= static_cast<uint16_t>(1u << (p - 1));
        if (n == 0) continue;  // hit by no slot
        distinct = distinct && n < kSmallValues && (drawn & (uint64_t{1} << n)) == 0;
        drawn |= uint64_t{1} << (n & (kSmallValues - 1));
      }
      (*positions_)[t][0] = 0;  // an empty slot hits nothing
      drawnSmall_[static_cast<size_t>(t)] = distinct ? drawn : kNotSmall;
    }
  }

  // The hits of the method's list on drawing t. Where the hit is shown with its numbers, the
  // report makes the list its bet (ReportHit).
  template <bool kInstruction>
  int Hits(int t) {
    if (store_.repeatsInDrawings) return CountHits(store_, list_, amount_, t);
    const int amount = std::min(amount_, PredictionList::kSlots);
    // The list's values as bits, where they are all below 64 (a negative value lies above as 16
    // bits): with a drawing of distinct numbers below 64 the positions hit are the numbers both
    // have in common.
    uint64_t bet = 0;
    unsigned values = 0;
#pragma GCC unroll 8
    for (int j = 1; j <= amount; ++j) {
      const unsigned v = static_cast<uint16_t>(list_[j]);
      bet |= uint64_t{1} << (v & (kSmallValues - 1));
      values |= v;
    }
    bet_ = values < kSmallValues ? bet : kNotSmall;
    const uint64_t drawn = drawnSmall_[static_cast<size_t>(t)];
    if (bet_ != kNotSmall && drawn != kNotSmall) return BitCount<kInstruction>(bet & drawn);
    const auto& positions = (*positions_)[static_cast<size_t>(t)];
    unsigned hit = 0;
    for (int j = 1; j <= amount; ++j)
      hit |= positions[std::min(static_cast<unsigned>(list_[j]), kOutsideValues)];
    return BitCount<kInstruction>(hit);
  }

  template <bool kInstruction, class Word>
  static int BitCount(Word bits) {
    return kInstruction ? InstructionBitCount(bits) : PortableBitCount(bits);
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

  // A hit's lines are put together in the sink's room (or a buffer of the run's own) and handed
  // to the sink in their inks.
  void ReportHit(char family, int depth, int t, int hits) {
    char* const room = sink_.Room(kHitBytes);
    char* out = room != nullptr ? room : block_.data();
    char* piece = out;  // where the lines not yet handed begin
    const auto hand = [&] {
      sink_.Lines(std::string_view(piece, static_cast<size_t>(out - piece)));
      piece = out;
    };
    sink_.SetInk(ReportInk::Plain);
    if (firstHit_) {
      out = PutLineEnd(out);
      out = PutText(out, " Method #");
      *out++ = family;
      out = PutLineEnd(PutNumber(out, depth));
      lines_ += 2;
      hand();
      firstHit_ = false;
    }
    if (hits > options_.minimumHits && options_.soundOnHit && hooks_.hitTone)
      hooks_.hitTone(hits * kHitToneHzPerHit);
    sink_.SetInk(ReportInk::Hit, hits);
    const char* const hitLine = out;
    out = PutNumber(PutText(out, "   Hit "), hits);
    const HitLineEnd& end = hitLineEnds_[static_cast<size_t>(t)];
    if (end.length != 0) {
      std::memcpy(out, end.text.data(), end.text.size());
      out += end.length;
    } else {
      out = PutText(out, " on ");
      const std::string& date = store_.dates[static_cast<size_t>(t)];
      const size_t dateLength = std::min(date.size(), kLongestHitLine - static_cast<size_t>(out - hitLine));
      out = PutLineEnd(std::copy_n(date.data(), dateLength, out));
    }
    ++lines_;
    hand();
    if (!options_.showNumbersWhileAnalysing) return;
    sink_.SetInk(ReportInk::Numbers);
    out = PutNumberLines(out);
    hand();
    sink_.SetInk(ReportInk::Plain);
  }

  // The number lines of the hit: the filled slots 1..30, the list made the hit's bet (without
  // repeats unless the drawings repeat numbers) in the same pass that writes them.
  char* PutNumberLines(char* out) {
    const int betSlots = store_.repeatsInDrawings ? 0 : std::clamp(amount_, 0, PredictionList::kSlots);
    // Where the bet lies within the shown slots and they hold no value outside 0..1023 (a
    // negative one neither: its bits as 16 bits lie above), each slot is written without a
    // check of its value. Where the bet holds every shown slot, the hit count found its values
    // below 64 or not.
    unsigned values = 0;
    if (bet_ == kNotSmall || betSlots < kShownSlots)
      for (int i = 1; i <= kShownSlots; ++i) values |= static_cast<uint16_t>(list_[i]);
    if (betSlots <= kShownSlots && values < kSeparatedNumbers) return PutNumberLines<false>(out, betSlots);
    return PutNumberLines<true>(out, betSlots);
  }

  template <bool kChecked>
  char* PutNumberLines(char* out, int betSlots) {
    PutText(out, "    ");
    char* const firstLine = out;
    char* lineStart = out;
    // Where the line holds enough characters for the separator to end it.
    const char* breakAt = lineStart + kNumberLineLength - 2;
    // The first number's separator is written over the indent's last two spaces and put back
    // at the end, so that every number is written the same way.
    out += 2;
    // ", " before a number; where the line holds enough it ends after the separator and the
    // number begins the next line.
    const auto separator = [&] {
      if (out < breakAt) {
        out = PutText(out, ", ");
        return;
      }
      lineStart = PutText(out, ", \r\n");
      out = PutText(lineStart, "    ");
      breakAt = lineStart + kNumberLineLength - 2;
      ++lines_;
    };
    const auto put = [&](int i, int v) {
      if constexpr (kChecked) {
        if (i > kShownSlots) return;
        if (static_cast<unsigned>(v) >= kSeparatedNumbers) {
          if (v <= 0) return;
          separator();
          out = std::to_chars(out, out + 8, v).ptr;
          return;
        }
      }
      // Here v lies in 0..1023.
      const SeparatedNumber& n = kSeparated[static_cast<uint16_t>(v)];
      if (out >= breakAt) [[unlikely]] {
        if (v != 0) {
          separator();
          std::memcpy(out, n.text.data() + 2, 4);
          out += n.length - 2;
          return;
        }
      }
      // Copied whether shown or not; an empty slot does not move the end.
      std::memcpy(out, &n, sizeof n);
      out += n.length;
    };
    // A list of distinct values (as many bits as slots) is its own bet.
    const bool distinct = bet_ != kNotSmall && BitCount<false>(bet_) == betSlots;
    const int first = betSlots > 0 && !distinct ? betSlots + 1 : 1;
    if (first > 1) DeduplicatePrediction(list_, betSlots, put);
    const PredictionList& list = list_;  // kept in a register while the text is written
    // Without a check the value is read as 16 bits (0..1023 here), which makes the table's
    // index without a sign to extend.
#pragma GCC unroll 4
    for (int i = first; i <= kShownSlots; ++i)
      put(i, kChecked ? static_cast<int>(list[i]) : static_cast<int>(static_cast<uint16_t>(list[i])));
    firstLine[2] = firstLine[3] = ' ';
    ++lines_;
    return PutLineEnd(std::max(out, firstLine + 4));
  }

  // Writes v in decimal at `out`; returns the end.
  static char* PutNumber(char* out, int v) {
    if (v > 0 && static_cast<unsigned>(v) < kSeparatedNumbers) {
      const SeparatedNumber& n = kSeparated[static_cast<unsigned>(v)];
      std::memcpy(out, n.text.data() + 2, 4);
      return out + n.length - 2;
    }
    return std::to_chars(out, out + 12, v).ptr;
  }
  // A text of the program's own, of a length known when it is compiled.
  template <size_t N>
  static char* PutText(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
  }
  static char* PutLineEnd(char* out) {
    return PutText(out, "\r\n");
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
  // For every drawing, its numbers as bits where they are distinct and below 64.
  std::array<uint64_t, kDrawingSlots + 1> drawnSmall_{};
  // The values of the list's slots 1..K as bits, where they are all below 64 (Hits).
  uint64_t bet_ = kNotSmall;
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
  // The end of the hit line for every drawing, copied whole; length 0 for a date too long.
  struct HitLineEnd {
    std::array<char, 32> text;
    uint8_t length = 0;
  };
  std::array<HitLineEnd, kDrawingSlots + 1> hitLineEnds_;
  // A hit's lines where the sink offers no room.
  std::array<char, kHitBytes> block_;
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
