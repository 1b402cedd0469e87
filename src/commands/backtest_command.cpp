#include "commands/backtest_command.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "analysis/backtest.h"
#include "analysis/backtest_report.h"
#include "analysis/html_report.h"
#include "commands/analysis_setup.h"
#include "commands/progress_line.h"
#include "core/message_texts.h"
#include "core/program_name.h"
#include "core/text_value.h"

namespace qv {

namespace {

constexpr int kDone = 0;
constexpr int kUnusable = 1;
constexpr std::string_view kName = "backtest";
constexpr int kMostTrials = 100000;  // the trials' scores take 2 kB each
constexpr int kMostThreads = 1024;

// Set by Ctrl+C; the run polls it between the depths of every analysis.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnInterrupt(int) {
  gInterrupted.store(true, std::memory_order_relaxed);
}

// Ctrl+C stops the run instead of the process while one is in force; where SIGINT is ignored
// (a job started in the background without job control) it stays ignored.
class InterruptHandler {
 public:
  InterruptHandler() {
    gInterrupted = false;
    previous_ = std::signal(SIGINT, OnInterrupt);
    if (previous_ == SIG_IGN) std::signal(SIGINT, SIG_IGN);
  }
  ~InterruptHandler() {
    if (previous_ != SIG_ERR) std::signal(SIGINT, previous_);
  }
  InterruptHandler(const InterruptHandler&) = delete;
  InterruptHandler& operator=(const InterruptHandler&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

struct Request {
  std::string results;
  OptionOverrides overrides;
  std::optional<int> minimumHits;  // as given, to refuse more hits than a drawing has
  BacktestSettings settings;
  bool json = false;
  bool quiet = false;
  std::string html;  // the HTML report's file; empty: none
  bool force = false;
};

std::optional<int> Count(const std::optional<std::string>& value, int least, int most) {
  if (!value) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), v);
  if (ec != std::errc() || end != value->data() + value->size() || v < least || v > most) return std::nullopt;
  return v;
}

// The command line read into a request; an error message when it cannot be understood.
std::string ReadRequest(const CommandArguments& args, Request& request) {
  if (args.plain.size() != 1) return "backtest takes one RESULTS file";
  request.results = args.plain[0];
  for (const CommandArguments::Given& given : args.options) {
    const std::string_view name = given.option->name;
    auto count = [&](int least, int most) -> std::optional<int> { return Count(given.value, least, most); };
    auto range = [&](int least, int most) {
      return std::string(name) + " takes a number of " + std::to_string(least) + " to " +
             std::to_string(most);
    };
    if (name == "--json") {
      request.json = true;
    } else if (name == "--quiet") {
      request.quiet = true;
    } else if (name == "--html") {
      request.html = given.value.value_or("");
      if (request.html.empty()) return "--html takes the name of the report's file";
    } else if (name == "--force") {
      request.force = true;
    } else if (name == "--amount") {
      const auto v = count(0, 99);
      if (!v) return range(0, 99);
      request.overrides.amountOfNumbers = *v;
    } else if (name == "--min-hits") {
      const auto v = count(1, 9);
      if (!v) return range(1, 9);
      request.overrides.minimumHits = *v;
      request.minimumHits = *v;
    } else if (name == "--best") {
      const auto v = count(0, 99);
      if (!v) return range(0, 99);
      request.overrides.bestMethodCount = *v;
    } else if (name == "--range") {
      const auto v = count(1, 99);
      if (!v) return range(1, 99);
      request.settings.range = *v;
    } else if (name == "--trials") {
      const auto v = count(1, kMostTrials);
      if (!v) return range(1, kMostTrials);
      request.settings.trials = *v;
    } else if (name == "--from") {
      const auto v = count(1, kMaxDrawings);
      if (!v) return range(1, kMaxDrawings);
      request.settings.from = *v;
    } else if (name == "--threads") {
      const auto v = count(1, kMostThreads);
      if (!v) return range(1, kMostThreads);
      request.settings.threads = *v;
    } else if (name == "--seed") {
      uint64_t seed = 0;
      const std::string& text = given.value.value_or("");
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "--seed takes a whole number of 0 to 18446744073709551615";
      request.settings.seed = seed;
    }
  }
  if (request.force && request.html.empty()) return "--force goes with --html FILE";
  return {};
}

// "backtest: 412/1196 done, 3.1 s, about 5.9 s left" over and over on one line.
class BacktestProgress {
 public:
  explicit BacktestProgress(std::ostream& err) : line_(err), start_(std::chrono::steady_clock::now()) {}

  void Show(int done, int total) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string line = "backtest: " + std::to_string(done) + "/" + std::to_string(total) + " done, " +
                       Seconds(elapsed) + " s";
    if (done > 0 && done < total) line += ", about " + Seconds(elapsed * (total - done) / done) + " s left";
    line_.Show(line);
  }
  void Clear() { line_.Clear(); }

 private:
  static std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
  }

  ProgressLine line_;
  std::chrono::steady_clock::time_point start_;
};

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

int HtmlUnusable(std::ostream& err, const std::string& html, const std::string& message) {
  err << "quorvantixel " << kName << ": --html " << html << ": " << message << "\n";
  return kUnusable;
}

// "2026-12-24 13:40 UTC": when a report was made.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

int Unusable(std::ostream& err, const std::string& results, const std::string& message) {
  err << "quorvantixel " << kName << ": " << results << ": " << message << "\n";
  return kUnusable;
}

}  // namespace

int RunBacktestCommand(const CommandArguments& args, std::ostream& out, std::ostream& err,
                       const std::filesystem::path& directory) {
  Request request;
  if (const std::string error = ReadRequest(args, request); !error.empty())
    return CommandLineError(err, *FindCommand(kName), error);

  const AnalysisSetup setup = LoadAnalysisSetup(directory, request.results, request.overrides);
  if (!setup.ok()) return Unusable(err, request.results, Trimmed(MessageText(setup.message)));
  const DrawingStore& store = setup.store;
  if (request.minimumHits && *request.minimumHits > store.picksPerDrawing)
    return Unusable(err, request.results,
                    "minimum hits " + std::to_string(*request.minimumHits) + " is more than the " +
                        std::to_string(store.picksPerDrawing) + " numbers of a drawing: no method can hit");
  if (const std::string refusal = BacktestRefusal(store, setup.options, request.settings); !refusal.empty())
    return Unusable(err, request.results, refusal);

  // Known before the run: the report's folder is there, and a file of the report's name that is
  // no earlier report stays.
  if (!request.html.empty()) {
    const std::filesystem::path folder = (directory / request.html).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      return HtmlUnusable(err, request.html, "there is no such folder; nothing written");
    if (!MayWriteHtmlReport(directory / request.html, request.force))
      return HtmlUnusable(err, request.html, "exists and is no back-test report; add --force to replace it");
  }

  const InterruptHandler interrupts;
  const bool showProgress = ShowsProgress(err, request.quiet);
  BacktestProgress progress(err);
  BacktestHooks hooks;
  hooks.stop = &gInterrupted;
  if (showProgress) hooks.progress = [&](int done, int total) { progress.Show(done, total); };
  BacktestResult result;
  const bool finished = RunBacktest(store, setup.options, request.settings, hooks, result);
  progress.Clear();
  if (!finished || gInterrupted) return kInterruptedStatus;
  out << (request.json ? BacktestJson(result) : BacktestText(result)) << std::flush;
  if (!request.html.empty()) {
    const std::string page = HtmlReport(result, {UtcNow(), std::string(kVersion)});
    switch (WriteHtmlReport(directory / request.html, page, request.force)) {
      case ReportWrite::Written: break;
      case ReportWrite::Exists:
        return HtmlUnusable(err, request.html,
                            "exists and is no back-test report; add --force to replace it");
      case ReportWrite::Failed:
        return HtmlUnusable(err, request.html, "could not be written; nothing written");
    }
    if (!request.json)
      out << "The pictures are in " << HtmlReportPath(request.html).string() << ".\n" << std::flush;
  }
  return kDone;
}

}  // namespace qv
