#include "commands/backtest_command.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "analysis/backtest.h"
#include "analysis/backtest_report.h"
#include "analysis/html_report.h"
#include "commands/analysis_setup.h"
#include "commands/progress_line.h"
#include "core/program_name.h"
#include "core/text_value.h"
#include "platform/files.h"
#include "platform/process.h"
#include "results/report_target.h"

namespace qv {

namespace {

constexpr std::string_view kName = "backtest";
constexpr int kMostTrials = 100000;  // the trials' scores take 2 kB each
constexpr int kMostThreads = 1024;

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

// The command line read into a request; an error message when it cannot be understood.
std::string ReadRequest(const CommandArguments& args, Request& request) {
  request.json = args.Flag(OptionId::Json);
  request.quiet = args.Flag(OptionId::Quiet);
  request.force = args.Flag(OptionId::Force);
  if (const auto html = args.Value(OptionId::Html)) {
    request.html = *html;
    if (request.html.empty()) return "--html takes the name of the report's file";
    // No file is made under a name that would reach the terminal as control characters.
    if (HasControlCharacters(request.html)) return "--html FILE may not hold control characters";
  }
  // A count of least..most into `to`; the refusal when the value given is none.
  const auto count = [&](OptionId id, std::string_view name, int least, int most, auto& to) -> std::string {
    const auto value = args.Value(id);
    if (!value) return {};
    const auto v = ParseNumber<int>(*value);
    if (!v || *v < least || *v > most)
      return std::string(name) + " takes a number of " + std::to_string(least) + " to " +
             std::to_string(most);
    to = *v;
    return {};
  };
  for (const std::string& refusal :
       {count(OptionId::Amount, "--amount", 0, 99, request.overrides.amountOfNumbers),
        count(OptionId::MinHits, "--min-hits", 1, 9, request.overrides.minimumHits),
        count(OptionId::Best, "--best", 0, 99, request.overrides.bestMethodCount),
        count(OptionId::Range, "--range", 1, 99, request.settings.range),
        count(OptionId::Trials, "--trials", 1, kMostTrials, request.settings.trials),
        count(OptionId::From, "--from", 1, kMaxDrawings, request.settings.from),
        count(OptionId::Threads, "--threads", 1, kMostThreads, request.settings.threads)})
    if (!refusal.empty()) return refusal;
  request.minimumHits = request.overrides.minimumHits;
  if (const auto seed = args.Value(OptionId::Seed)) {
    const auto v = ParseNumber<uint64_t>(*seed);
    if (!v) return "--seed takes a whole number of 0 to 18446744073709551615";
    request.settings.seed = *v;
  }
  // What the report says of each option: given on the command line, and as what.
  BacktestSources& sources = request.settings.sources;
  const auto given = [&](OptionId id, OptionSource& source) {
    if (args.Value(id)) source = OptionSource::CommandLine;
  };
  given(OptionId::Amount, sources.amount);
  given(OptionId::MinHits, sources.minimumHits);
  given(OptionId::Best, sources.best);
  given(OptionId::Range, sources.range);
  given(OptionId::Trials, sources.trials);
  given(OptionId::From, sources.from);
  given(OptionId::Seed, sources.seed);
  sources.amountAsked = request.overrides.amountOfNumbers.value_or(0);
  sources.minimumHitsAsked = request.overrides.minimumHits.value_or(0);
  if (request.force && request.html.empty()) return "--force goes with --html FILE";
  if (args.plain.size() != 1) return "backtest takes one RESULTS file";
  request.results = args.plain[0];
  return {};
}

// "backtest: trials 412/1001, drawings followed 0/195, 3.1 s, about 5.9 s left" over and over
// on one line; the trials count the file's own analysis with the fair histories.
class BacktestProgressLine {
 public:
  explicit BacktestProgressLine(std::ostream& err) : line_(err), start_(std::chrono::steady_clock::now()) {}

  void Show(const BacktestProgress& progress) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const int done = progress.Done(), total = progress.Total();
    std::string line = "backtest: trials " + std::to_string(progress.trialsDone) + "/" +
                       std::to_string(progress.trials) + ", drawings followed " +
                       std::to_string(progress.drawingsDone) + "/" + std::to_string(progress.drawings) +
                       ", " + Seconds(elapsed) + " s";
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

ExitStatus HtmlUnusable(std::ostream& err, const std::string& html, const std::string& message) {
  err << "quorvantixel " << kName << ": --html " << EscapedText(html) << ": " << message << "\n";
  return ExitStatus::Unusable;
}

// Why the page may not be written to the file of that name: it is a results file or one a
// running copy holds, or it is something else that is no earlier report. Empty when it may.
std::string HtmlRefusal(const std::filesystem::path& path) {
  const Files files(path.parent_path());
  const std::string name = path.filename().string();
  if (files.Resolve(name))
    if (std::string refusal = ReportTargetRefusal(files, name); !refusal.empty()) return refusal;
  return MayWriteHtmlReport(path) ? std::string() : "exists and is no back-test report; nothing written";
}

// "2026-12-24 13:40 UTC": when a report was made.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (!UtcCalendar(now, utc)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

ExitStatus Unusable(std::ostream& err, const std::string& results, const std::string& message) {
  err << "quorvantixel " << kName << ": " << EscapedText(results) << ": " << message << "\n";
  return ExitStatus::Unusable;
}

}  // namespace

ExitStatus RunBacktestCommand(const CommandArguments& args, const CommandContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  const std::filesystem::path& directory = context.directory;
  Request request;
  if (const std::string error = ReadRequest(args, request); !error.empty())
    return CommandLineError(err, *FindCommand(kName), error);

  const AnalysisSetup setup = LoadAnalysisSetup(directory, request.results, request.overrides);
  if (!setup.ok()) return Unusable(err, request.results, RefusalText(setup));
  const DrawingStore& store = setup.store;
  if (request.minimumHits && *request.minimumHits > store.picksPerDrawing)
    return Unusable(err, request.results,
                    "minimum hits " + std::to_string(*request.minimumHits) + " is more than the " +
                        std::to_string(store.picksPerDrawing) + " numbers of a drawing: no method can hit");
  BacktestSources& sources = request.settings.sources;
  const OptionSource saved = setup.savedSettings ? OptionSource::SavedSettings : OptionSource::Default;
  for (OptionSource* source : {&sources.amount, &sources.minimumHits, &sources.best})
    if (*source != OptionSource::CommandLine) *source = saved;
  if (const std::string refusal = BacktestRefusal(store, setup.options, request.settings); !refusal.empty())
    return Unusable(err, request.results, refusal);

  // Known before the run: the report's folder is there, and a file of the report's name that is
  // no earlier report stays.
  if (!request.html.empty()) {
    const std::filesystem::path folder = (directory / request.html).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      return HtmlUnusable(err, request.html, "there is no such folder; nothing written");
    if (const std::string refusal = HtmlRefusal(directory / request.html); !refusal.empty())
      return HtmlUnusable(err, request.html, refusal);
  }

  // Ctrl+C stops the run, polled between the depths of every analysis, instead of the process.
  const BreakKeyCatcher breakKey;
  const bool showProgress = ShowsProgress(err, request.quiet);
  BacktestProgressLine progress(err);
  BacktestHooks hooks;
  hooks.stop = &BreakKeyCatcher::Pressed();
  if (showProgress) hooks.progress = [&](const BacktestProgress& p) { progress.Show(p); };
  BacktestResult result;
  const bool finished = RunBacktest(store, setup.options, request.settings, hooks, result);
  progress.Clear();
  if (!finished || BreakKeyCatcher::Pressed()) return ExitStatus::Interrupted;
  out << (request.json ? BacktestJson(result) : BacktestText(result)) << std::flush;
  if (!request.html.empty()) {
    const std::string page = HtmlReport(result, {UtcNow(), std::string(kVersion)});
    // Ctrl+C while the page is made or written ends the command as during the run: nothing
    // written.
    if (BreakKeyCatcher::Pressed()) return ExitStatus::Interrupted;
    // Asked again: something may have taken the name during the run.
    if (const std::string refusal = HtmlRefusal(directory / request.html); !refusal.empty())
      return HtmlUnusable(err, request.html, refusal);
    // What an earlier copy stopped while writing left in that folder goes first.
    Files(HtmlReportPath(directory / request.html).parent_path()).TidyUp();
    switch (WriteHtmlReport(directory / request.html, page, &BreakKeyCatcher::Pressed())) {
      case ReportWrite::Written: break;
      case ReportWrite::Stopped: return ExitStatus::Interrupted;
      case ReportWrite::Exists:
        return HtmlUnusable(err, request.html, "exists and is no back-test report; nothing written");
      case ReportWrite::Failed:
        return HtmlUnusable(err, request.html, "could not be written; nothing written");
    }
    if (!request.json)
      out << "The pictures are in " << EscapedText(HtmlReportPath(request.html).string()) << ".\n"
          << std::flush;
  }
  return ExitStatus::Done;
}

}  // namespace qv
