/*
 * Runs the best-rated and the chosen methods for the target drawing, writes one entry per method
 * and combines their votes into a pick. WritePrediction sets the order: votes cleared, heading,
 * methods, then the combination, which uses up the votes it lists. The vote table belongs to the
 * caller and is shared by reference, while the report keeps its own column and line count. That
 * line count later tells PredictionFileText whether any method wrote something.
 */
#include "analysis/prediction.h"

#include <algorithm>
#include <string>

#include "core/text_value.h"
#include "methods/catalogue.h"
#include "methods/methods.h"

namespace qv {

namespace {

constexpr int kFirstNumberColumn = 16;  // the first number's 4-column field
constexpr int kLastNumberStart = 48;    // a number that would start further on goes on a new line
constexpr size_t kNumberWidth = 4;
constexpr int kGroupOfMany = 20;                               // numbers with more votes form one group
constexpr std::string_view kContinuation = "               ";  // 15 spaces
constexpr std::string_view kNoMethodsNotice = "           No Methods were Chosen!";

const std::string& DateOf(const DrawingStore& store, int drawing) {
  return store.dates[static_cast<size_t>(std::clamp(drawing, 0, kDrawingSlots))];
}

}  // namespace

PredictionReport::PredictionReport(const DrawingStore& store, const AnalysisOptions& options,
                                   VoteCounts& votes, PredictionList& list, QuickPickGenerator& generator,
                                   ReportSink& sink)
    : store_(store), options_(options), votes_(votes), list_(list), generator_(generator), sink_(sink) {}

void PredictionReport::Write(std::string_view text, ReportCopy copy) {
  sink_.Write(text, copy);
  // The column advances for each copy of the text, even one for the file or the window alone. Only
  // the layout of method lines reads it, and those go to both.
  column_ += static_cast<int>(text.size());
}

void PredictionReport::EndLine(ReportCopy copy) {
  sink_.EndLine(copy);
  column_ = 1;
  // The count describes the report file, so line ends for the window alone are left out.
  if (copy != ReportCopy::WindowOnly) ++lines_;
}

void PredictionReport::WriteHeading() {
  const int target = options_.predictTarget;
  const int count = store_.drawingCount;
  sink_.SetInk(ReportInk::Plain);
  Write("Best Numbers for ");
  if (target > count)
    Write("after " + DateOf(store_, count));
  else
    Write(DateOf(store_, target));
  EndLine();
  EndLine();
}

void PredictionReport::PredictWithMethod(char letter, int depth) {
  list_.Clear();
  const int target = options_.predictTarget;
  // The method needs at least drawing 1 at its depth: for target 10, depth 9 runs and depth 10 is
  // skipped. The list has been cleared by then, so a skipped method leaves it empty.
  if (target - depth < 1 || letter == 0) return;
  const int amount = std::clamp<int>(options_.amountOfNumbers, 0, PredictionList::kSlots);
  // Unless the game repeats digits, a number the method names twice stays only in its last slot.
  RunMethodAsBet(store_, amount, list_, generator_, letter, depth, target);
  // Votes are counted per slot, so in a game that repeats digits a number standing in two slots
  // gets two votes.
  for (int slot = 1; slot <= amount; ++slot) {
    const int number = list_[slot];
    if (VoteCounts::Holds(number)) ++votes_[number];
  }

  std::string method = "By method ";
  method += MethodText({letter, static_cast<uint8_t>(depth)});
  method += ": ";
  Write(method);
  while (column_ < kFirstNumberColumn) Write(" ");
  for (int slot = 1; slot <= amount; ++slot) {
    const int number = list_[slot];
    if (number <= 0) continue;
    // Fields start at columns 16, 20 and so on up to 48, which makes nine numbers a line. A tenth
    // would start at 52, so the line is broken and the 15 blanks bring the column back to 16.
    if (column_ > kLastNumberStart) {
      EndLine();
      Write(kContinuation);
    }
    Write(RightAligned(std::to_string(number), kNumberWidth));
  }
  EndLine();
}

void PredictionReport::CombineVotes() {
  EndLine();
  Write("By all above methods: ");
  EndLine();
  const int picks = store_.picksPerDrawing;
  listed_ = 0;
  pick_.clear();
  for (int threshold = kGroupOfMany; threshold >= 1; --threshold) {
    // Tested between groups, not inside one, so the pick can exceed a drawing's picks. With 6
    // picks, four numbers of 3 votes and five of 2 votes, the second group is still listed whole
    // and the pick has 9 numbers.
    if (listed_ >= picks) break;
    for (int n = VoteCounts::kFirst; n <= VoteCounts::kLast; ++n) {
      // The comparison is strict, so the last threshold, 1, still asks for two votes. Within a
      // group the numbers come in rising order.
      if (votes_[n] <= threshold) continue;
      // Clearing the votes keeps the number from being listed again at the lower thresholds.
      votes_[n] = 0;
      ++listed_;
      pick_.push_back(n);
      const std::string number = std::to_string(n);
      Write(number + " ", ReportCopy::FileOnly);
      Write(number + "  ", ReportCopy::WindowOnly);
    }
  }
  EndLine(ReportCopy::WindowOnly);
  EndLine(ReportCopy::FileOnly);
  EndLine(ReportCopy::FileOnly);

  const int target = options_.predictTarget;
  const int count = store_.drawingCount;
  if (listed_ > picks && options_.amountOfNumbers > picks && target > count) {
    Write("Use Wheeling System to create tickets", ReportCopy::FileOnly);
    EndLine(ReportCopy::FileOnly);
  }
  if (target <= count) {
    Write("Numbers hit on " + DateOf(store_, target) + ":", ReportCopy::FileOnly);
    for (int p = 1; p <= std::min<int>(picks, kMaxPositions); ++p) {
      Write(" ", ReportCopy::FileOnly);
      Write(std::to_string(store_.Number(p, target)), ReportCopy::FileOnly);
    }
    EndLine(ReportCopy::FileOnly);
  }
}

int32_t WritePrediction(const DrawingStore& store, const AnalysisOptions& options, AnalysisTables& tables,
                        PredictionList& list, QuickPickGenerator& generator, ReportSink& sink,
                        std::vector<int>* pick) {
  // The methods only add to the votes, so counts left from an earlier prediction would otherwise
  // be mixed in.
  tables.voteCounts.fill(0);
  PredictionReport report(store, options, tables.voteCounts, list, generator, sink);
  report.WriteHeading();
  // Entries beyond the rated ones are empty (letter 0) and write nothing.
  const int best = std::min<int>(options.bestMethodCount, RatingTable::kLast);
  for (int i = 1; i <= best; ++i)
    report.PredictWithMethod(tables.ratingTable[i].family, tables.ratingTable[i].depth);
  // A method that is both among the best and in a chosen slot runs twice and votes twice.
  for (int slot = 1; slot <= kChosenMethodSlots; ++slot)
    report.PredictWithMethod(options.chosenMethods[slot].family, options.chosenMethods[slot].depth);
  report.CombineVotes();
  if (pick) *pick = report.pick();
  return report.lines();
}

std::string PredictionFileText(std::string text, int32_t lines) {
  // The heading ends 2 file lines and the empty combined block 4, which makes 6. A method adds at
  // least one line, and a back test adds the line of drawn numbers, so both keep their text. Any
  // change to the lines written must be matched in the constant.
  if (lines != kLinesWithoutMethods) return text;
  // Nothing to predict with: only the notice.
  ReportText notice;
  notice.EndLine();
  notice.Line(kNoMethodsNotice);
  return notice.text();
}

}  // namespace qv
