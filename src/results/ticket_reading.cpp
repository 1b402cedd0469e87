/*
 * Turns the text of a file into tickets to check, from a wheel report, a prediction report, a
 * plain list, or a printed copy that holds several printouts. ReadTickets picks the path by the
 * first line that has content, and whatever it does not recognise is read as a list. For reports
 * it passes the whole text on to the wheel or prediction reader and makes named tickets of the
 * result. A failure comes back inside the reading as a message and a line counted from 1, or 0
 * when no single line is to blame. Printouts are counted in more than one way, so an index must be
 * converted before it goes to another reader.
 */
#include "results/ticket_reading.h"

#include <bit>
#include <cctype>
#include <optional>

#include "core/program_name.h"
#include "core/text_lines.h"
#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"

namespace qv {

namespace {

using Lines = std::vector<std::string_view>;

// These phrases are matched through BeginsWith, so neither case nor the width of the blanks
// matters.
constexpr std::string_view kPredictionPrintTitle = "PREDICTIONS for file";
constexpr std::string_view kPredictionHeading = "Best Numbers for";
constexpr std::string_view kMethodLine = "By method";
constexpr std::string_view kCombinedLine = "By all above methods:";
constexpr std::string_view kNoMethodsNotice = "No Methods were Chosen!";
constexpr std::string_view kWheelHint = "Use Wheeling System to create tickets";
constexpr std::string_view kNumbersHit = "Numbers hit on";
constexpr int kLargestReadNumber = 999;  // a method may name numbers beyond the game's

// An empty line is blank too, since the search finds nothing in it.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TrimmedFront(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// The words of a line apart by blanks.
std::vector<std::string_view> BlankWords(std::string_view line) {
  // The words are views into the line's text and hold only as long as that text does.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave an empty last word, which is dropped here.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The casts matter: tolower is undefined for negative values, which a plain char beyond ASCII can
// have.
bool SameLetters(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Whether the line begins with the words of `phrase`, in any case and with any blanks between
// them; `rest` is then what follows.
bool BeginsWith(std::string_view line, std::string_view phrase, std::string_view* rest = nullptr) {
  // Both sides go word by word, so one blank in the phrase matches a run of them: "by   METHOD A1:
  // 3" begins with "By method" and leaves " A1: 3".
  const auto want = BlankWords(phrase);
  line = TrimmedFront(line);
  for (size_t w = 0; w < want.size(); ++w) {
    const std::string_view word = want[w];
    // The length is tested first because std::equal reads as many characters of the line as the
    // word has.
    if (line.size() < word.size() || !std::equal(word.begin(), word.end(), line.begin(), SameLetters))
      return false;
    line.remove_prefix(word.size());
    // A word ends at a blank, or at the end of the phrase's last word.
    if (w + 1 < want.size()) {
      if (line.empty() || (line.front() != ' ' && line.front() != '\t')) return false;
      line = TrimmedFront(line);
    }
  }
  // Set on success alone, and with its leading blanks kept, so a caller that wants the text itself
  // trims it.
  if (rest) *rest = line;
  return true;
}

// A word of digits (leading zeros allowed) up to the largest number read.
std::optional<int> NumberWord(std::string_view word) {
  // Six digits at most keep the value far inside an int before the range test: "000049" reads as
  // 49, while "0000049" is refused.
  if (word.empty() || word.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > kLargestReadNumber) return std::nullopt;
  return v;
}

// The numbers of a text that holds nothing else.
std::optional<std::vector<int>> NumbersOnly(std::string_view text) {
  // Blank text gives an empty list, not a failure, while one word that is no number refuses the
  // whole text. Callers rely on the difference: a method may have picked nothing.
  std::vector<int> numbers;
  for (std::string_view word : BlankWords(text)) {
    const auto n = NumberWord(word);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  return numbers;
}

// Unlike the phrases above, the title must match exactly, case and blanks included.
bool IsPrintHeader(std::string_view line) {
  return TrimmedFront(line).starts_with(kProgramTitle);
}

// The line after i that is not blank, or end when there is none before it.
size_t NextLine(const Lines& lines, size_t i, size_t end) {
  // The step comes before the test, so line i itself is not looked at. Passing size_t(-1) wraps
  // round to 0 and so starts at the first line.
  for (++i; i < end; ++i)
    if (!IsBlank(lines[i])) return i;
  return end;
}

// Takes an index from 0 and stores a line from 1. The reading is passed through, so what was
// already found, such as the printout counts, survives the failure.
PredictionReading PredictionFailed(PredictionReading r, size_t index, std::string message) {
  r.errorLine = static_cast<int>(index) + 1;
  r.error = std::move(message);
  return r;
}

// Reads the prediction report of lines [first, end): the heading, the method lines with their
// continuations, the combined block and the closing line. A printout may be followed by
// further lines of the printed copy, which end it.
PredictionReading ReadPredictionAt(PredictionReading r, const Lines& lines, size_t first, size_t end) {
  size_t i = first;
  while (i < end && IsBlank(lines[i])) ++i;
  // When the range runs to the end of the text, i is one past the last line, so the error is put
  // on the last line instead.
  if (i == end) return PredictionFailed(r, std::min(i, lines.size() - 1), "holds no prediction");
  // Tested ahead of the heading so that a report made without methods gets its own message.
  if (BeginsWith(lines[i], kNoMethodsNotice))
    return PredictionFailed(r, i, "holds no method's numbers: \"No Methods were Chosen!\"");
  if (!BeginsWith(lines[i], kPredictionHeading))
    return PredictionFailed(r, i, "is not a prediction report: no line \"Best Numbers for\" where it begins");
  r.heading = std::string(TrimmedFront(lines[i]));
  r.headingLine = static_cast<int>(i) + 1;
  PredictedNumbers* open = nullptr;  // the method line continuation lines add to
  for (++i; i < end; ++i) {
    const std::string_view line = lines[i];
    std::string_view rest;
    // After the combined pick the report may close with the wheeling hint or the drawn numbers.
    const bool closing = r.hasCombined && (BeginsWith(line, kWheelHint) || BeginsWith(line, kNumbersHit));
    if (IsBlank(line) || closing) {
      // A blank line ends a method's numbers: a line of numbers after it has no method to join and
      // is refused below.
      open = nullptr;
    } else if (BeginsWith(line, kCombinedLine, &rest)) {
      if (r.hasCombined) return PredictionFailed(r, i, "holds a second line \"By all above methods:\"");
      r.hasCombined = true;
      r.combined.line = static_cast<int>(i) + 1;
      // The pick is the next line, empty when no number had votes enough.
      if (i + 1 < end && !IsBlank(lines[i + 1])) {
        // A line that is not blank must be numbers throughout here, so an empty pick has to be
        // followed by a blank line or the end.
        const auto numbers = NumbersOnly(lines[i + 1]);
        if (!numbers)
          return PredictionFailed(r, i + 1, "holds a combined pick that is not a list of numbers");
        r.combined.numbers = *numbers;
        // Steps over the pick's line; left to the loop, it would be refused as numbers that belong
        // to no method.
        ++i;
      }
      open = nullptr;
    } else if (BeginsWith(line, kMethodLine, &rest)) {
      if (r.hasCombined) return PredictionFailed(r, i, "holds a method line after the combined pick");
      rest = TrimmedFront(rest);
      const size_t colon = rest.find(':');
      const std::string_view code = colon == std::string_view::npos ? rest : rest.substr(0, colon);
      // "By method A1: 3 17 22" gives the code "A1" and 3, 17, 22. Without a colon there are no
      // numbers at all, which fails the test below, while nothing after the colon is an empty list
      // and passes.
      const auto numbers =
          colon == std::string_view::npos ? std::nullopt : NumbersOnly(rest.substr(colon + 1));
      if (code.empty() || code.size() > 3 || !numbers)
        return PredictionFailed(r, i,
                                "holds a method line that is not \"By method\", a code, ':' and numbers");
      r.methods.push_back({std::string(code), *numbers, static_cast<int>(i) + 1});
      // push_back may move the methods in memory, so the pointer is taken afresh after each one
      // and not kept across it.
      open = &r.methods.back();
    } else if (open != nullptr && NumbersOnly(line)) {
      // Blank lines were handled above, so at least one number is added here.
      const auto more = *NumbersOnly(line);
      open->numbers.insert(open->numbers.end(), more.begin(), more.end());
    } else {
      return PredictionFailed(r, i, "holds a line that is no part of a prediction report");
    }
  }
  // The heading was read, so the range has a last line to name.
  if (!r.hasCombined) return PredictionFailed(r, end - 1, "ends before the line \"By all above methods:\"");
  return r;
}

// A printout of a printed copy: the header line, its title, and the body up to the next header.
struct Printout {
  enum class Kind { Wheel, Prediction, Other };
  Kind kind = Kind::Other;
  // The index of the first line with content after the header, or the number of lines when there
  // is none.
  size_t title = 0;
  // One past the body's last line.
  size_t end = 0;
  int wheelNumber = 0;  // of a wheel printout: which wheel of the copy it is, from 1
};

std::vector<Printout> Printouts(const Lines& lines) {
  std::vector<Printout> found;
  int wheels = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsPrintHeader(lines[i])) continue;
    // Each header closes the printout before it, and the last one runs to the end: headers at 0
    // and 40 in 90 lines give bodies ending at 40 and 90.
    if (!found.empty()) found.back().end = i;
    Printout p;
    p.title = NextLine(lines, i, lines.size());
    p.end = lines.size();
    if (p.title < lines.size()) {
      const std::string_view title = lines[p.title];
      if (BeginsWith(title, kPredictionPrintTitle)) {
        p.kind = Printout::Kind::Prediction;
      } else if (BeginsWith(title, kWheelPrintTitle)) {
        // As the wheel check counts a copy's wheels: a wheel heading right under the title.
        const size_t heading = NextLine(lines, p.title, lines.size());
        // A wheel title without such a heading stays Other and takes no number; numbering it would
        // shift every later wheel against the count ReadWheelReport goes by.
        if (heading < lines.size() && IsWheelHeading(lines[heading])) {
          p.kind = Printout::Kind::Wheel;
          // Predictions do not advance this count: a wheel, a prediction and a wheel get 1, 0 and
          // 2.
          p.wheelNumber = ++wheels;
        }
      }
    }
    found.push_back(p);
  }
  return found;
}

// The first line that is neither blank nor a comment, or lines.size().
size_t FirstContent(const Lines& lines) {
  // Skips '#' lines as well, unlike NextLine, so a list may open with comments.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = TrimmedFront(lines[i]);
    if (!line.empty() && line.front() != '#') return i;
  }
  return lines.size();
}

// Takes the line as it is to be reported, already counted from 1, where PredictionFailed takes an
// index.
TicketReading TicketsFailed(TicketReading r, int line, std::string message) {
  r.errorLine = line;
  r.error = std::move(message);
  return r;
}

void PutWheel(TicketReading& r, const WheelReportReading& wheel) {
  r.source = TicketSource::Wheel;
  for (size_t t = 0; t < wheel.tickets.size(); ++t) {
    Ticket ticket{"ticket " + std::to_string(t + 1), {}};
    // Bit i of a ticket's mask stands for numbers[i]. Each turn reads the lowest set bit and then
    // clears it, so mask 1011 over the numbers 5, 12, 20, 33 gives 5, 12, 33.
    for (uint32_t bits = wheel.tickets[t]; bits != 0; bits &= bits - 1)
      ticket.numbers.push_back(wheel.numbers[static_cast<size_t>(std::countr_zero(bits))]);
    r.tickets.push_back(std::move(ticket));
  }
}

void PutPrediction(TicketReading& r, const PredictionReading& prediction) {
  r.source = TicketSource::Prediction;
  // Methods without numbers make no ticket, so a valid prediction can still leave the list empty;
  // ReadTickets tests for that.
  for (const PredictedNumbers& m : prediction.methods)
    if (!m.numbers.empty()) r.tickets.push_back({"method " + m.method, m.numbers});
  if (!prediction.combined.numbers.empty())
    r.tickets.push_back({"the combined pick", prediction.combined.numbers});
}

// One ticket a line: numbers apart by blanks, commas or dashes; '#' starts a comment.
TicketReading ReadList(TicketReading r, const Lines& lines) {
  r.source = TicketSource::List;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<int> numbers;
    size_t at = 0;
    while (at < line.size()) {
      const char c = line[at];
      // A dash is a separator and not a sign: "3-17, 22" reads as 3, 17 and 22, and "-5" as 5.
      if (c == ' ' || c == '\t' || c == ',' || c == '-') {
        ++at;
        continue;
      }
      size_t stop = at;
      while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop]))) ++stop;
      const auto n = NumberWord(line.substr(at, stop - at));
      // When no digit stands here, stop has not moved, and failing also keeps the loop from
      // standing still. NumberWord lets 100 to 999 through, so the limit of a list is tested
      // apart.
      if (stop == at || !n || *n > 99)
        return TicketsFailed(r, static_cast<int>(i) + 1,
                             "holds something that is not a number of 0 to 99 (one ticket a line, the "
                             "numbers apart by blanks, commas or dashes)");
      numbers.push_back(*n);
      at = stop;
    }
    if (!numbers.empty()) r.tickets.push_back({"line " + std::to_string(i + 1), std::move(numbers)});
  }
  if (r.tickets.empty()) return TicketsFailed(r, 0, "holds no tickets");
  return r;
}

}  // namespace

PredictionReading ReadPredictionReport(std::string_view text, int index) {
  PredictionReading r;
  const Lines lines = SavedCopyLines(text);
  const size_t top = NextLine(lines, static_cast<size_t>(-1), lines.size());
  if (top == lines.size()) return PredictionFailed(r, 0, "is empty");
  // A text that does not begin with the print header is one report, read from its first line with
  // content; an index has nothing to choose from there.
  if (!IsPrintHeader(lines[top])) {
    if (index > 0) return PredictionFailed(r, top, "is a report, not a printed copy: --index does not apply");
    return ReadPredictionAt(r, lines, top, lines.size());
  }
  std::vector<Printout> predictions;
  for (const Printout& p : Printouts(lines))
    if (p.kind == Printout::Kind::Prediction) predictions.push_back(p);
  r.printed = true;
  r.printoutCount = static_cast<int>(predictions.size());
  if (predictions.empty()) return PredictionFailed(r, top, "is a printed copy that holds no prediction");
  if (index > r.printoutCount) {
    // Set by hand because PredictionFailed would add one to the line, and this failure belongs to
    // none.
    r.errorLine = 0;
    r.error = "holds " + std::to_string(r.printoutCount) +
              (r.printoutCount == 1 ? " printed prediction" : " printed predictions") +
              ", so there is no prediction " + std::to_string(index);
    return r;
  }
  // An index of 0 takes the last prediction printed.
  r.printoutIndex = index > 0 ? index : r.printoutCount;
  const Printout& p = predictions[static_cast<size_t>(r.printoutIndex - 1)];
  // Starts after the print title, which is not part of the report and would fail the heading test.
  return ReadPredictionAt(r, lines, p.title + 1, p.end);
}

TicketReading ReadTickets(std::string_view text, int index) {
  TicketReading r;
  const Lines lines = SavedCopyLines(text);
  const size_t top = FirstContent(lines);
  if (top == lines.size()) return TicketsFailed(r, 0, "holds no tickets");
  const std::string_view first = lines[top];
  // Reads the whole text again, with an index that counts wheels alone. It fills the outer
  // reading, so printout counts set before the call are kept.
  auto fromWheel = [&](int wheelIndex) {
    const WheelReportReading wheel = ReadWheelReport(text, wheelIndex);
    if (!wheel.ok()) return TicketsFailed(r, wheel.errorLine, wheel.error);
    PutWheel(r, wheel);
    return r;
  };
  auto fromPrediction = [&](int predictionIndex) {
    // The prediction's own printout count is left behind: the outer reading keeps the index
    // counted over wheels and predictions together.
    const PredictionReading prediction = ReadPredictionReport(text, predictionIndex);
    if (!prediction.ok()) return TicketsFailed(r, prediction.errorLine, prediction.error);
    PutPrediction(r, prediction);
    // The heading's line already counts from 1 and is passed on unchanged.
    if (r.tickets.empty()) return TicketsFailed(r, prediction.headingLine, "holds no numbers to check");
    return r;
  };

  if (!IsPrintHeader(first)) {
    if (index > 0 && (IsWheelHeading(first) || BeginsWith(first, kPredictionHeading)))
      return TicketsFailed(r, static_cast<int>(top) + 1,
                           "is a report, not a printed copy: --index does not apply");
    // The notice goes to the prediction reader too, so the user hears that no methods were chosen
    // instead of a complaint about a bad list.
    if (BeginsWith(first, kPredictionHeading) || BeginsWith(first, kNoMethodsNotice))
      return fromPrediction(0);
    if (IsWheelHeading(first)) return fromWheel(0);
    if (index > 0)
      return TicketsFailed(r, 0, "is a list of tickets, not a printed copy: --index does not apply");
    return ReadList(r, lines);
  }

  // A printed copy: its wheels and predictions counted together, in the order printed.
  std::vector<Printout> held;
  for (const Printout& p : Printouts(lines))
    if (p.kind != Printout::Kind::Other) held.push_back(p);
  r.printed = true;
  r.printoutCount = static_cast<int>(held.size());
  if (held.empty())
    return TicketsFailed(r, static_cast<int>(top) + 1,
                         "is a printed copy that holds no wheel and no prediction");
  if (index > r.printoutCount)
    return TicketsFailed(
        r, 0,
        "holds " + std::to_string(r.printoutCount) +
            (r.printoutCount == 1 ? " printed wheel or prediction" : " printed wheels and predictions") +
            ", so there is no printout " + std::to_string(index));
  // Without an index the last wheel or prediction printed is taken, whichever it is.
  r.printoutIndex = index > 0 ? index : r.printoutCount;
  // Must stay a reference: the loop below finds the chosen printout by its address in `held`.
  const Printout& chosen = held[static_cast<size_t>(r.printoutIndex - 1)];
  if (chosen.kind == Printout::Kind::Wheel) return fromWheel(chosen.wheelNumber);
  // Converts the common index into one among predictions alone, as ReadPredictionReport counts.
  // For a wheel, a prediction, a wheel and a prediction, index 4 becomes prediction 2. Counting
  // comes before the break so that the chosen one is included.
  int predictionNumber = 0;
  for (const Printout& p : held) {
    if (p.kind == Printout::Kind::Prediction) ++predictionNumber;
    if (&p == &chosen) break;
  }
  return fromPrediction(predictionNumber);
}

}  // namespace qv
