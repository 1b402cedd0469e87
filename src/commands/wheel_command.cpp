#include "commands/wheel_command.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "commands/progress_line.h"
#include "core/message_texts.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "wheel/wheel_engine.h"
#include "wheel/wheel_search.h"

namespace qv {

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;

constexpr std::string_view kDefaultOutput = "best.lot";
constexpr int kLargestNumber = 99;
constexpr double kDefaultSeconds = 10;
constexpr double kMostSeconds = 24 * 60 * 60;
constexpr int kMostThreads = 256;

template <typename T>
std::optional<T> Number(std::string_view text) {
  T v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<double> Seconds(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > kMostSeconds)
    return std::nullopt;
  return v;
}

// A message of the wheel run, without the blanks it has on the message line.
std::string WheelRunMessage(int number) {
  std::string_view text = MessageText(number);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

std::string Tickets(size_t n) {
  return std::to_string(n) + (n == 1 ? " ticket" : " tickets");
}

class WheelCommand {
 public:
  WheelCommand(std::ostream& out, std::ostream& err, const std::filesystem::path& directory)
      : out_(out), err_(err), directory_(directory) {}

  int Run(const CommandArguments& args) {
    if (!ReadArguments(args) || !CheckParameters()) return kUsageErrorStatus;

    const std::filesystem::path output(output_);
    const Files files(directory_ / output.parent_path());
    const std::string fileName = output.filename().string();
    if (!Files::IsPlainName(fileName)) return Usage("-o takes the name of a file");
    // Before the search, so that a file in the way costs no waiting.
    const auto existing = files.Resolve(fileName);
    if (existing && !force_) return NotWritten(*existing + " exists; add --force to replace it");
    if (existing && !files.OpenableForReadWrite(*existing))
      return NotWritten(*existing + " cannot be replaced");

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
    limits.stopAt = bound;
    const WheelSearchResult found = Search(v, greedy, limits);

    // The wheel is written only when check-wheel's own reading and count of the very text to be
    // written prove its promise.
    const std::string report = WheelReportText(rising, pick_, guarantee_, found.tickets);
    if (!WheelReportKeepsPromise(report, v, pick_, guarantee_))
      return NotWritten("the wheel found does not keep its promise; nothing written");

    PrintOutcome(v, greedy.size(), found, bound);
    const std::string written = files.PathFor(fileName).filename().string();
    // Made anew as the program makes its reports: a failure at any point leaves the old file.
    try {
      NewFile file = files.Create(fileName);
      file.Write(report);
      file.Commit();
    } catch (const IoError& e) {
      return NotWritten(written + " could not be written (" + e.what() + "); nothing written");
    }
    out_ << "Wrote " << (output.has_parent_path() ? (output.parent_path() / written).string() : written)
         << ".\n";
    return kWritten;
  }

 private:
  // The search, with the progress line on a terminal: the time left (or, for a run by steps,
  // the time taken) and the smallest wheel so far, shown five times a second.
  WheelSearchResult Search(int v, const std::vector<uint32_t>& greedy, WheelSearchLimits limits) {
    if (!ShowsProgress(err_, quiet_)) return SearchWheel(v, pick_, guarantee_, greedy, limits);
    std::atomic<int> smallest{static_cast<int>(greedy.size())};
    limits.smallest = &smallest;
    std::atomic<bool> finished{false};
    ProgressLine line(err_);
    const auto start = std::chrono::steady_clock::now();
    auto show = [&] {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      char time[64];
      if (seconds_ > 0)
        std::snprintf(time, sizeof time, "%.1f s left", std::max(0.0, seconds_ - elapsed));
      else
        std::snprintf(time, sizeof time, "%.1f s", elapsed);
      line.Show("wheel: " + std::string(time) + ", the smallest wheel so far " +
                Tickets(static_cast<size_t>(smallest.load())));
    };
    std::thread shower;
    try {
      shower = std::thread([&] {
        for (int tick = 0; !finished.load(); ++tick) {
          if (tick % 10 == 0) show();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      });
    } catch (const std::system_error&) {
      // No thread for the line: the search runs without it.
    }
    WheelSearchResult found = SearchWheel(v, pick_, guarantee_, greedy, limits);
    finished = true;
    if (shower.joinable()) shower.join();
    line.Clear();
    return found;
  }

  bool ReadArguments(const CommandArguments& args) {
    bool timeGiven = false;
    for (const CommandArguments::Given& given : args.options) {
      const std::string_view option = given.option->name;
      if (!given.option->value.empty() && !given.value)
        return BadArgument(std::string(option) + " takes a value");
      const std::string value = given.value.value_or("");
      if (option == "--force") {
        force_ = true;
      } else if (option == "--quiet") {
        quiet_ = true;
      } else if (option == "--pick") {
        const auto n = Number<int>(value);
        if (!n || *n < 2 || *n > 9) return BadArgument("--pick takes 2 to 9 numbers a ticket");
        pick_ = *n;
      } else if (option == "--guarantee") {
        const auto n = Number<int>(value);
        if (!n || *n < 1 || *n > 9) return BadArgument("--guarantee takes 1 to 9 numbers");
        guarantee_ = *n;
      } else if (option == "--seconds") {
        const auto s = Seconds(value);
        if (!s) return BadArgument("--seconds takes a time of more than 0 and at most 86400 seconds");
        seconds_ = *s;
        timeGiven = true;
      } else if (option == "--seed") {
        const auto n = Number<uint64_t>(value);
        if (!n) return BadArgument("--seed takes a whole number of 0 or more");
        seed_ = *n;
      } else if (option == "--threads") {
        const auto n = Number<int>(value);
        if (!n || *n < 1 || *n > kMostThreads) return BadArgument("--threads takes 1 to 256");
        threads_ = *n;
      } else if (option == "--steps") {
        const auto n = Number<uint64_t>(value);
        if (!n || *n == 0) return BadArgument("--steps takes a count of 1 or more");
        steps_ = *n;
      } else if (option == "-o") {
        if (value.empty()) return BadArgument("-o takes the name of the report to write");
        output_ = value;
      }
    }
    const std::vector<std::string>& plain = args.plain;
    if (plain.size() != 1) return BadArgument("wheel takes one list of NUMBERS");
    // A step budget alone makes the run the same every time; a time makes it end by the clock.
    if (steps_ > 0 && !timeGiven) seconds_ = 0;
    const auto numbers = ReadWheelNumbers(plain[0]);
    if (!numbers) return BadArgument("NUMBERS are given as 1-18 or 3,7,12,...");
    numbers_ = *numbers;
    if (pick_ == 0) return BadArgument("--pick K is needed: the numbers a ticket");
    if (guarantee_ == 0) return BadArgument("--guarantee G is needed: the hits guaranteed");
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
    if (numbers_.size() > static_cast<size_t>(kWheelMaxNumbers))
      return BadArgument("at most 18 numbers can be wheeled; NUMBERS has " + std::to_string(numbers_.size()));
    if (static_cast<int>(numbers_.size()) <= pick_)
      return BadArgument(WheelRunMessage(message::TooFewWheelNumbers));
    if (pick_ < guarantee_) return BadArgument(WheelRunMessage(message::GuaranteeTooHigh));
    return true;
  }

  void PrintOutcome(int v, size_t greedy, const WheelSearchResult& found, int bound) {
    const std::string k = std::to_string(pick_), g = std::to_string(guarantee_);
    out_ << "Wheel of " << v << " numbers,";
    for (int n : numbers_) out_ << ' ' << n;
    out_ << ": " << k << " numbers a ticket, promising " << g << " if " << k << " are drawn.\n";
    out_ << "Searched";
    if (seconds_ > 0) {
      char time[32];
      std::snprintf(time, sizeof time, "%g", seconds_);
      out_ << " for at most " << time << " s";
    }
    if (steps_ > 0) out_ << " for at most " << steps_ << " steps a thread";
    out_ << " on " << threads_ << (threads_ == 1 ? " thread" : " threads") << " from seed " << seed_ << " ("
         << found.steps << " steps).\n";
    auto row = [&](std::string_view what, size_t n) {
      out_ << "  " << what << std::string(34 - what.size(), ' ')
           << std::string(n < 10     ? 4
                          : n < 100  ? 3
                          : n < 1000 ? 2
                                     : 1,
                          ' ')
           << Tickets(n) << "\n";
    };
    row("the wheeling system's wheel", greedy);
    row("the wheel found", found.tickets.size());
    if (const int known = SmallestKnownWheel(v, pick_, guarantee_); known > 0)
      row("the smallest known", static_cast<size_t>(known));
    row("fewest possible, by counting", static_cast<size_t>(bound));
    out_ << "Proved: in each of the " << WheelWays(v, pick_) << " ways " << k << " of the " << v
         << " numbers can be drawn, a ticket holds at least " << g << " of them.\n";
  }

  bool BadArgument(const std::string& message) {
    Usage(message);
    return false;
  }
  int Usage(const std::string& message) {
    return CommandLineError(err_, *FindCommand(kWheelCommand), message);
  }
  int NotWritten(const std::string& message) {
    err_ << "quorvantixel wheel: " << message << "\n";
    return kNotWritten;
  }

  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path directory_;
  std::vector<int> numbers_;
  int pick_ = 0;
  int guarantee_ = 0;
  double seconds_ = kDefaultSeconds;
  uint64_t seed_ = 1;
  int threads_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  uint64_t steps_ = 0;
  std::string output_{kDefaultOutput};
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
    const size_t dash = item.find('-');
    const auto first = Number<int>(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : Number<int>(item.substr(dash + 1));
    if (!first || !last || *first < 0 || *last < *first) return std::nullopt;
    // A range runs up to the first number above 99, which is refused as such; longer ones stop.
    for (int n = *first; n <= *last && numbers.size() <= 100; ++n) numbers.push_back(n);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

int RunWheelCommand(const CommandArguments& args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& directory) {
  return WheelCommand(out, err, directory).Run(args);
}

}  // namespace qv
