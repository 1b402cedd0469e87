/*
 * Builds a wheel of tickets, looks for a smaller one within a limit of time or steps, and writes
 * the result as a report once the report's own text has passed a count of its promise. The
 * arguments are read into member fields and checked there, and the later steps work from those
 * fields, so reading comes before checking and both come before the search. The greedy wheel is
 * handed to the search together with the counting bound at which it may stop. The output name is
 * tested before the search and again after it, and a refusal prints its message and becomes the
 * exit status.
 */
#include "commands/wheel_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "commands/companion_commands.h"
#include "commands/progress_line.h"
#include "core/message_texts.h"
#include "core/text_lines.h"
#include "core/text_value.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "results/report_target.h"
#include "results/ticket_reading.h"
#include "wheel/predicted_numbers.h"
#include "wheel/wheel_check.h"
#include "wheel/wheel_engine.h"
#include "wheel/wheel_search.h"

namespace qv {

namespace {

constexpr std::string_view kDefaultOutput = "best.lot";
constexpr int kLargestNumber = 99;
constexpr double kDefaultSeconds = 10;
constexpr double kMostSeconds = 24 * 60 * 60;
constexpr int kMostThreads = 256;
constexpr size_t kTextWidth = 80;

// The negated test also refuses NaN, for which v > 0 is false; infinity falls to the upper limit.
// 0.5 and 86400 pass, 0 and 86401 do not.
std::optional<double> Seconds(std::string_view text) {
  const auto v = ParseNumber<double>(text);
  if (!v || !(*v > 0) || *v > kMostSeconds) return std::nullopt;
  return v;
}

// One object serves one run: the fields start at their defaults, ReadArguments overwrites them and
// nothing resets them. The streams are held by reference, so the context's streams must outlive
// it.
class WheelCommand {
 public:
  explicit WheelCommand(const CommandContext& context)
      : out_(context.out), err_(context.err), directory_(context.directory) {}

  ExitStatus Run(const CommandArguments& args) {
    // The order matters: CheckParameters reads the fields that ReadArguments fills, and is skipped
    // when that fails. Whichever fails has printed its message already.
    if (!ReadArguments(args) || !CheckParameters()) return ExitStatus::UsageError;

    const std::filesystem::path output(output_);
    // An absolute parent replaces directory_ when joined, so "-o /tmp/a.lot" works in /tmp, while
    // "-o sub/a.lot" works in sub below directory_.
    const Files files(directory_ / output.parent_path());
    const std::string fileName = output.filename().string();
    if (!Files::IsPlainName(fileName)) return Usage("-o takes the name of a file");
    // Before the search, so that a file in the way costs no waiting.
    if (const std::string refusal = OutputRefusal(files, fileName); !refusal.empty())
      return NotWritten(refusal);

    // Narrowing to uint8_t loses nothing, as CheckParameters has held the numbers to 1 to 99. The
    // greedy wheel gets them in the order given, the report gets them sorted.
    std::vector<uint8_t> given(numbers_.begin(), numbers_.end());
    std::vector<uint8_t> rising = given;
    std::sort(rising.begin(), rising.end());
    const int v = static_cast<int>(given.size());
    const std::vector<uint32_t> greedy = GreedyWheelTickets(given, pick_, guarantee_);
    const int bound = WheelCountingBound(v, pick_, guarantee_);
    WheelSearchLimits limits;
    limits.seconds = seconds_;
    limits.steps = steps_;
    limits.threads = threads_;
    limits.seed = seed_;
    // By counting, no wheel can have fewer tickets than this, so a search that reaches it has
    // nothing left to gain.
    limits.stopAt = bound;
    const WheelSearchResult found = Search(v, greedy, limits);

    // The wheel is written only when check-wheel's own reading and count of the very text to be
    // written prove its promise.
    const std::string report = WheelReportText(rising, pick_, guarantee_, found.tickets);
    if (!WheelReportKeepsPromise(report, v, pick_, guarantee_))
      return NotWritten("the wheel found does not keep its promise; nothing written");

    out_ << summary_;
    PrintOutcome(v, greedy.size(), found, bound);
    // Asked again: something may have taken the name during the search.
    if (const std::string refusal = OutputRefusal(files, fileName); !refusal.empty())
      return NotWritten(refusal);
    const std::string written = files.PathFor(fileName).filename().string();
    // Made anew as the program makes its reports: a failure at any point leaves the old file.
    // What an earlier copy stopped while writing left in that folder goes first.
    files.TidyUp();
    try {
      NewFile file = files.Create(fileName);
      file.Write(report);
      file.Commit();
    } catch (const IoError& e) {
      return NotWritten(written + " could not be written (" + e.what() + "); nothing written");
    }
    out_ << "Wrote "
         << EscapedText(output.has_parent_path() ? (output.parent_path() / written).string() : written)
         << ".\n";
    return ExitStatus::Done;
  }

 private:
  // The search, with the progress line on a terminal: the time left (or, for a run by steps,
  // the time taken) and the smallest wheel so far, shown five times a second.
  WheelSearchResult Search(int v, const std::vector<uint32_t>& greedy, WheelSearchLimits limits) {
    if (!ShowsProgress(err_, quiet_)) return SearchWheel(v, pick_, guarantee_, greedy, limits);
    std::atomic<int> smallest{static_cast<int>(greedy.size())};
    // limits was passed by value, so the pointer to this local goes into a copy that ends with the
    // call. The count is atomic because the thread drawing the line reads it while the search
    // runs.
    limits.smallest = &smallest;
    std::atomic<bool> finished{false};
    ProgressLine line(err_);
    const auto start = std::chrono::steady_clock::now();
    auto show = [&] {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      char time[64];
      // max keeps an overrun from showing as negative: 10.3 s into a 10 s limit reads 0.0 s left.
      if (seconds_ > 0)
        std::snprintf(time, sizeof time, "%.1f s left", std::max(0.0, seconds_ - elapsed));
      else
        std::snprintf(time, sizeof time, "%.1f s", elapsed);
      line.Show("wheel: " + std::string(time) + ", the smallest wheel so far " +
                Plural(smallest.load(), "ticket", "tickets"));
    };
    std::thread shower;
    try {
      shower = std::thread([&] {
        for (int tick = 0; !finished.load(); ++tick) {
          // Drawing on every tenth tick of 20 ms gives the five a second, while the short sleep
          // lets the thread notice finished within about 20 ms instead of 200.
          if (tick % 10 == 0) show();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      });
    } catch (const std::system_error&) {
      // No thread for the line: the search runs without it.
    }
    WheelSearchResult found = SearchWheel(v, pick_, guarantee_, greedy, limits);
    // finished has to be set before join, or the loop would not end. The join comes before Clear
    // because both threads would otherwise touch line at once, and a late Show could put the text
    // back after it was blanked.
    finished = true;
    if (shower.joinable()) shower.join();
    line.Clear();
    return found;
  }

  bool ReadArguments(const CommandArguments& args) {
    force_ = args.Flag(OptionId::Force);
    quiet_ = args.Flag(OptionId::Quiet);
    if (const auto value = args.Value(OptionId::Pick)) {
      // Text that is no number becomes 0, which the range test refuses with the same message as 1
      // or 10. A pick_ of 0 after this therefore means that the option was not given.
      pick_ = ParseNumber<int>(*value).value_or(0);
      if (pick_ < 2 || pick_ > 9) return BadArgument("--pick takes 2 to 9 numbers a ticket");
    }
    if (const auto value = args.Value(OptionId::Guarantee)) {
      guarantee_ = ParseNumber<int>(*value).value_or(0);
      if (guarantee_ < 1 || guarantee_ > 9) return BadArgument("--guarantee takes 1 to 9 numbers");
    }
    const auto time = args.Value(OptionId::Seconds);
    if (time) {
      const auto s = Seconds(*time);
      if (!s) return BadArgument("--seconds takes a time of more than 0 and at most 86400 seconds");
      seconds_ = *s;
    }
    if (const auto value = args.Value(OptionId::Seed)) {
      const auto n = ParseNumber<uint64_t>(*value);
      if (!n) return BadArgument("--seed takes a whole number of 0 or more");
      seed_ = *n;
    }
    if (const auto value = args.Value(OptionId::Threads)) {
      const auto n = ParseNumber<int>(*value);
      if (!n || *n < 1 || *n > kMostThreads) return BadArgument("--threads takes 1 to 256");
      threads_ = *n;
    }
    if (const auto value = args.Value(OptionId::Steps)) {
      const auto n = ParseNumber<uint64_t>(*value);
      if (!n || *n == 0) return BadArgument("--steps takes a count of 1 or more");
      steps_ = *n;
    }
    if (const auto value = args.Value(OptionId::Output)) {
      if (value->empty()) return BadArgument("-o takes the name of the report to write");
      // No file is made under a name that would reach the terminal as control characters.
      if (HasControlCharacters(*value)) return BadArgument("-o FILE may not hold control characters");
      output_ = *value;
    }
    if (const auto value = args.Value(OptionId::From)) {
      if (value->empty()) return BadArgument("--from takes the name of a prediction report");
      from_ = *value;
    }
    if (const auto value = args.Value(OptionId::Method)) {
      if (value->empty()) return BadArgument("--method takes the code of a method, such as A12");
      method_ = *value;
    }
    if (const auto value = args.Value(OptionId::Index)) {
      index_ = ParseNumber<int>(*value).value_or(0);
      if (index_ < 1) return BadArgument("--index takes the number of a printed prediction, from 1");
    }
    const bool timeGiven = time.has_value();
    const std::vector<std::string>& plain = args.plain;
    // A step budget alone makes the run the same every time; a time makes it end by the clock.
    if (steps_ > 0 && !timeGiven) seconds_ = 0;
    if (from_.empty()) {
      if (!method_.empty() || index_ > 0) return BadArgument("--method and --index go with --from FILE");
      if (plain.size() != 1) return BadArgument("wheel takes one list of NUMBERS");
      const auto numbers = ReadWheelNumbers(plain[0]);
      if (!numbers) return BadArgument("NUMBERS are given as 1-18 or 3,7,12,...");
      numbers_ = *numbers;
    } else {
      if (!plain.empty()) return BadArgument("wheel takes NUMBERS or --from FILE, not both");
      // Tested before the report is read, because the prediction's numbers are chosen with pick_.
      if (pick_ == 0) return BadArgument("--pick K is needed: the numbers a ticket");
      if (guarantee_ == 0) return BadArgument("--guarantee G is needed: the hits guaranteed");
      return NumbersFromPrediction();
    }
    if (pick_ == 0) return BadArgument("--pick K is needed: the numbers a ticket");
    if (guarantee_ == 0) return BadArgument("--guarantee G is needed: the hits guaranteed");
    return true;
  }

  // NUMBERS from a prediction report (or its printed copy), as the player would type them; a
  // report that gives none is refused in one line, as bad NUMBERS are.
  bool NumbersFromPrediction() {
    const std::string shown = EscapedText(from_);
    auto refuse = [&](const std::string& why) {
      err_ << "quorvantixel wheel: " << shown << ": " << why << "\n";
      return false;
    };
    const CommandInput input = ReadCommandInput(directory_, from_);
    if (!input.error.empty()) return refuse(input.error);
    const PredictionReading report = ReadPredictionReport(input.text, index_);
    if (!report.ok())
      return refuse(report.errorLine > 0 ? "line " + std::to_string(report.errorLine) + ": " + report.error
                                         : report.error);
    const PredictedWheelNumbers taken = WheelNumbersFromPrediction(report, method_, pick_);
    if (!taken.ok()) return refuse(taken.error);
    // These go through CheckParameters afterwards just as typed numbers do.
    numbers_ = taken.numbers;
    auto listed = [](const std::vector<int>& numbers) {
      std::string text;
      for (int n : numbers) {
        text += ' ';
        text += std::to_string(n);
      }
      return text;
    };
    summary_ = Wrapped("From " + shown +
                           (report.printed ? " (printed prediction " + std::to_string(report.printoutIndex) +
                                                 " of " + std::to_string(report.printoutCount) + ")"
                                           : "") +
                           ", " + EscapedText(taken.taken) + " of \"" + EscapedText(report.heading) +
                           "\":" + listed(taken.numbers) + ".",
                       kTextWidth);
    if (!taken.beyond.empty())
      summary_ += Wrapped("Left out" + listed(taken.beyond) +
                              ": a wheel takes at most 18 numbers, the first 18 are wheeled" +
                              (method_.empty() ? " (the pick lists the most named first)." : "."),
                          kTextWidth);
    if (!taken.outside.empty())
      summary_ +=
          Wrapped("Left out" + listed(taken.outside) + ": the numbers to wheel are 1 to 99.", kTextWidth);
    return true;
  }

  // The numbers as the wheel parameter screen takes them, then the wheel run's two checks with
  // its own messages.
  bool CheckParameters() {
    for (size_t i = 0; i < numbers_.size(); ++i) {
      const int n = numbers_[i];
      if (n < 1 || n > kLargestNumber)
        return BadArgument("the numbers to wheel are 1 to 99; " + std::to_string(n) + " is not");
      for (size_t j = 0; j < i; ++j)
        if (numbers_[j] == n)
          return BadArgument(std::to_string(n) + " is given twice; each number is wheeled once");
    }
    // This count is exact even though ReadWheelNumbers stops at 101 numbers. A list cut there must
    // hold a repeat or a number outside 1 to 99, so the loop above has already refused it: 1-200
    // is refused for 100.
    if (numbers_.size() > static_cast<size_t>(kWheelMaxNumbers))
      return BadArgument("at most 18 numbers can be wheeled; NUMBERS has " + std::to_string(numbers_.size()));
    // Equal counts are refused too: 6 numbers with a pick of 6 would make a single ticket, so at
    // least 7 are needed.
    if (static_cast<int>(numbers_.size()) <= pick_)
      return BadArgument(std::string(MessageText(message::TooFewWheelNumbers)));
    // A guarantee equal to the pick is allowed; 5 hits from tickets of 4 are not possible.
    if (pick_ < guarantee_) return BadArgument(std::string(MessageText(message::GuaranteeTooHigh)));
    return true;
  }

  void PrintOutcome(int v, size_t greedy, const WheelSearchResult& found, int bound) {
    const std::string k = std::to_string(pick_), g = std::to_string(guarantee_);
    // Each sentence is wrapped to the terminal's 80 columns (18 numbers of two digits do not fit one line).
    std::string heading = "Wheel of " + std::to_string(v) + " numbers,";
    for (int n : numbers_) heading += ' ' + std::to_string(n);
    out_ << Wrapped(heading + ": " + k + " numbers a ticket, promising " + g + " if " + k + " are drawn.");
    std::string searched = "Searched";
    if (seconds_ > 0) {
      char time[32];
      std::snprintf(time, sizeof time, "%g", seconds_);
      searched += " for at most " + std::string(time) + " s";
    }
    if (steps_ > 0) searched += " for at most " + std::to_string(steps_) + " steps a thread";
    out_ << Wrapped(searched + " on " + std::to_string(found.threads) +
                    (found.threads == 1 ? " thread" : " threads") + " from seed " + std::to_string(seed_) +
                    " (" + std::to_string(found.steps) + " steps).");
    // Pads the label to 34 columns and right-aligns counts of up to four digits: 7 gets 4 spaces,
    // 120 gets 2. A label longer than 34 would make the unsigned subtraction wrap to a huge
    // length, so new ones have to stay within it.
    auto row = [&](std::string_view what, size_t n) {
      out_ << "  " << what << std::string(34 - what.size(), ' ')
           << std::string(n < 10     ? 4
                          : n < 100  ? 3
                          : n < 1000 ? 2
                                     : 1,
                          ' ')
           << Plural(static_cast<int64_t>(n), "ticket", "tickets") << "\n";
    };
    row("the wheeling system's wheel", greedy);
    row("the wheel found", found.tickets.size());
    if (const KnownWheel known = SmallestKnown(v, pick_, guarantee_); known.tickets > 0)
      row(known.foundHere ? "the smallest known (this program)" : "the smallest known",
          static_cast<size_t>(known.tickets));
    row("fewest possible, by counting", static_cast<size_t>(bound));
    // This may be claimed because Run calls here after WheelReportKeepsPromise has accepted the
    // report.
    out_ << Wrapped("Proved: in each of the " + std::to_string(WheelWays(v, pick_)) + " ways " + k +
                    " of the " + std::to_string(v) + " numbers can be drawn, a ticket holds at least " + g +
                    " of them.");
  }

  // Returns false so that a check can print and fail in one statement. The status from Usage is
  // dropped; Run returns UsageError for any false.
  bool BadArgument(const std::string& message) {
    Usage(message);
    return false;
  }
  ExitStatus Usage(const std::string& message) {
    // The table of commands must keep a row under this name, as the result is dereferenced
    // directly.
    return CommandLineError(err_, *FindCommand(kWheelCommand), message);
  }
  // Why the report may not go to the file of that name; empty when it may. Only an earlier wheel
  // report (one check-wheel reads) is replaced, and only with --force; never a results file or a
  // file a running copy holds.
  std::string OutputRefusal(const Files& files, const std::string& fileName) const {
    const auto existing = files.Resolve(fileName);
    if (!existing) return {};
    const std::string shown = EscapedText(*existing);
    // Asked before force_ is looked at, so that --force cannot override this refusal.
    if (std::string refusal = ReportTargetRefusal(files, *existing); !refusal.empty())
      return shown + " " + refusal;
    if (!force_) return shown + " exists; add --force to replace it";
    // No wheel report comes near 64 MiB; a larger file is none.
    constexpr size_t kMostReportBytes = size_t{64} << 20;
    std::string text;
    const bool read = files.ReadPieces(*existing, [&](std::string_view piece) {
      text += piece;
      return text.size() <= kMostReportBytes;
    });
    // The size is tested by itself as well, so the decision does not hang on what ReadPieces
    // returns when the callback stops it.
    if (!read || text.size() > kMostReportBytes || !ReadWheelReport(text).ok())
      return shown + " exists and is no wheel report; nothing written";
    if (!files.OpenableForReadWrite(*existing)) return shown + " cannot be replaced";
    return {};
  }

  ExitStatus NotWritten(const std::string& message) {
    err_ << "quorvantixel wheel: " << message << "\n";
    return ExitStatus::Unusable;
  }

  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path directory_;
  std::vector<int> numbers_;
  int pick_ = 0;
  int guarantee_ = 0;
  double seconds_ = kDefaultSeconds;
  uint64_t seed_ = 1;
  // hardware_concurrency may return 0 when the count is not known; the clamp turns that into 1
  // thread and caps large machines at 256.
  int threads_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  uint64_t steps_ = 0;
  std::string output_{kDefaultOutput};
  // Empty, like an index_ of 0, means the option was not given.
  std::string from_, method_;
  int index_ = 0;
  std::string summary_;  // where NUMBERS came from, with --from
  bool force_ = false;
  bool quiet_ = false;
};

}  // namespace

std::optional<std::vector<int>> ReadWheelNumbers(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) return std::nullopt;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // "9" has no dash, so the whole item is read as first and last copies it, a range of one.
    // "12-14" gives 12 and 14, and the loop adds 12, 13 and 14.
    const size_t dash = item.find('-');
    const auto first = ParseNumber<int>(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseNumber<int>(item.substr(dash + 1));
    // 14-12 is refused here, while 0 passes and is left to CheckParameters, whose message names
    // the number.
    if (!first || !last || *first < 0 || *last < *first) return std::nullopt;
    // A range runs up to the first number above 99, which is refused as such; longer ones stop.
    for (int n = *first; n <= *last && numbers.size() <= 100; ++n) numbers.push_back(n);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

// A fresh object for each call, so no option carries over from an earlier run.
ExitStatus RunWheelCommand(const CommandArguments& args, const CommandContext& context) {
  return WheelCommand(context).Run(args);
}

}  // namespace qv
