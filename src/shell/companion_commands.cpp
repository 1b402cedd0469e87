/*
 * Runs the commands that are given on the command line instead of through the menu screens.
 * RunCompanionCommand looks up the first argument, has the rest parsed for that command, and
 * passes the result to a handler that prints to the two given streams and returns an exit status.
 * Import and the wheel check are worked out here and share ReadInput, which gives back either a
 * file's text or a message. An import checks its arguments, its target name and its source before
 * its single write, so a refusal on the way writes no results file.
 */
#include "shell/companion_commands.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <system_error>

#include "core/program_files.h"
#include "platform/files.h"
#include "results/results_import.h"
#include "shell/analysis_commands.h"
#include "shell/backtest_command.h"
#include "shell/command_options.h"
#include "shell/samples_command.h"
#include "wheel/wheel_check.h"

namespace qv {

namespace {

// Status 1 means the command was understood but its input or target could not be used; 2 means the
// command line itself was wrong.
constexpr int kDone = 0;
constexpr int kUnusable = 1;
constexpr int kBadCommandLine = 2;

// The names must be ones FindCommand knows: the handlers look up their own usage by them and
// dereference the result at once.
constexpr std::string_view kImport = "import";
constexpr std::string_view kCheckWheel = "check-wheel";
constexpr std::string_view kBacktest = "backtest";
constexpr std::string_view kSamples = "samples";
constexpr std::string_view kDefaultWheel = "wheel.lot";
// No draw history or wheel report comes near this; a larger file is no input for either.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;
// The configuration text keeps the results file name in a field of 12 characters, so a longer name
// would be cut when the settings are saved.
constexpr size_t kMaxResultsFileName = 12;

// An empty error means that text holds the whole file, even a file of no bytes. Otherwise text is
// empty and error is worded to follow the file's name in a message.
struct Input {
  std::string text;
  std::string error;
};

// The whole content of a file named by the user: a path, taken from the directory when it
// is relative, or else a name of the directory in any case.
Input ReadInput(const std::filesystem::path& directory, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(name).is_absolute() ? fs::path(name) : directory / name;
  std::error_code ec;
  // The path as typed is tried first, so where the file system tells case apart, two names that
  // differ only in case can both be reached.
  if (!fs::exists(path, ec)) {
    const Files files(directory);
    if (const auto found = files.Resolve(name)) path = directory / *found;
  }
  // Asked afresh because path may have changed above; this result alone decides, whatever the
  // first lookup left in ec.
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return {"", "there is no such file"};
  if (fs::is_directory(status)) return {"", "is a directory"};
  // A size that cannot be had is no refusal: the loop below counts the bytes it really reads,
  // which also stops a file that grows meanwhile. Exactly 64 MiB still passes.
  const auto size = fs::file_size(path, ec);
  if (!ec && size > kMaxInputBytes) return {"", "is too large (more than 64 MiB)"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {"", std::string("cannot be read: ") + std::strerror(errno)};
  Input input;
  char buffer[65536];
  // The last read usually falls short and fails although it delivered bytes, hence the test of
  // gcount. A file of 70000 bytes gives 65536, then 4464 with a failed read, then 0, which ends
  // the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    input.text.append(buffer, static_cast<size_t>(in.gcount()));
    if (input.text.size() > kMaxInputBytes) return {"", "is too large (more than 64 MiB)"};
  }
  // Reaching the end sets the eof and fail bits but not bad, so only a real read error is reported
  // here.
  if (in.bad()) return {"", "cannot be read"};
  return input;
}

// The number must fill the whole text: "12x", " 12", "+12", an empty text and a value too large
// for int all give nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<int> WholeNumber(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Serves one run: ReadArguments fills the fields that the rest of Run works from. The streams are
// held by reference and must outlive the object; the directory is a copy.
class ImportCommand {
 public:
  ImportCommand(std::ostream& out, std::ostream& err, const std::filesystem::path& directory)
      : out_(out), err_(err), directory_(directory) {}

  int Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return kBadCommandLine;

    const Files files(directory_);
    if (!Files::IsPlainName(name_) || name_.size() > kMaxResultsFileName ||
        name_.find(' ') != std::string::npos)
      return Usage(
          "NAME must be a file name of the current directory of at most 12 characters, without blanks");
    // The configuration, the reports and the printer file are the program's own: a results file
    // of such a name would be overwritten by them, or would overwrite them.
    if (IsProgramFileName(name_)) return Usage("NAME may not be one of the program's own files");
    const auto existing = files.Resolve(name_);
    if (existing && !force_) return Unusable(*existing + " exists; add --force to replace it");
    // Tested before the source is read, so a target that cannot be replaced is reported without
    // doing the import first.
    if (existing && !files.OpenableForReadWrite(*existing))
      return Unusable(*existing + " cannot be replaced");

    const Input input = ReadInput(directory_, source_);
    if (!input.error.empty()) return Unusable(source_ + ": " + input.error);
    const ImportResult result = ImportDrawings(input.text, options_);
    // Listed before the result is tested, so the reasons for single lines are shown even when the
    // import as a whole fails.
    ListRefusals(result);
    if (!result.ok()) return Unusable(source_ + " " + result.error + "; nothing written");

    const std::string written = files.PathFor(name_).filename().string();
    if (!files.ReplaceSafely(name_, result.text))
      return Unusable(written + " could not be written; nothing written");
    out_ << "Read " << source_ << ": " << result.description << ".\n";
    out_ << ImportSummary(result, written) << "\n";
    // The option --zero-as accepts only 0 to 99, so a negative zeroAs means it was not given. Only
    // then is the choice of 10 explained; a value the user chose is just reported back.
    if (result.zeroCount > 0 && result.digitGame && options_.zeroAs < 0)
      out_ << "A digit game: every 0 is written as 10, as the program wants a digit game's results.\n";
    else if (result.zeroCount > 0)
      out_ << "Every 0 is written as " << result.zeroAs << ".\n";
    if (result.leftOut > 0)
      out_ << "Left out " << result.leftOut << (result.leftOut == 1 ? " older drawing" : " older drawings")
           << ": a results file holds the most recent 200.\n";
    if (result.refusedCount > 0)
      out_ << "Refused " << result.refusedCount << (result.refusedCount == 1 ? " line" : " lines")
           << " of the source (listed on standard error).\n";
    return kDone;
  }

 private:
  bool ReadArguments(const CommandArguments& args) {
    for (const CommandArguments::Given& given : args.options) {
      const std::string_view name = given.option->name;
      const std::string value = given.value.value_or("");
      if (name == "--force") {
        force_ = true;
      } else if (name == "--numbers") {
        // A missing value and one that is no number both end as nullopt, so one test covers them
        // and the range.
        const auto n = given.value ? WholeNumber(value) : std::nullopt;
        if (!n || *n < 1 || *n > 10) return BadArgument("--numbers takes a count of 1 to 10");
        options_.numbers = *n;
      } else if (name == "--columns") {
        if (!given.value || !ReadColumns(value))
          return BadArgument("--columns takes A-B, columns counted from 1");
      } else if (name == "--date-format") {
        // Guess doubles as the mark of a failed parse: any value that ParseDateOrder answers with
        // Guess is refused, and leaving the option out is the way to keep the default.
        options_.dateOrder = given.value ? ParseDateOrder(value) : DateOrder::Guess;
        if (options_.dateOrder == DateOrder::Guess)
          return BadArgument("--date-format takes MDY (month/day/year) or DMY (day/month/year)");
      } else if (name == "--zero-as") {
        const auto n = given.value ? WholeNumber(value) : std::nullopt;
        if (!n || *n < 0 || *n > 99) return BadArgument("--zero-as takes a number of 0 to 99");
        options_.zeroAs = *n;
      }
    }
    if (args.plain.size() != 2) return BadArgument("import takes a SOURCE and a NAME");
    source_ = args.plain[0];
    name_ = args.plain[1];
    return true;
  }

  // A single number stands for one column: "5" gives 5 to 5, "3-7" gives 3 to 7. The text is cut
  // at the first dash, so "-5" and "3-" leave an empty side and are refused, as are "7-3" and a
  // column above 64. The options change only when both ends are valid.
  bool ReadColumns(std::string_view text) {
    const size_t dash = text.find('-');
    const auto first = WholeNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : WholeNumber(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first || *last > 64) return false;
    options_.firstColumn = *first;
    options_.lastColumn = *last;
    return true;
  }

  void ListRefusals(const ImportResult& result) {
    for (const ImportRefusal& r : result.refusals)
      err_ << "quorvantixel import: " << source_ << ": line " << r.line << " refused: " << r.reason << "\n";
    // The result may list fewer refusals than it counts; with 25 counted and 20 listed, the last
    // line says that 5 more were refused.
    const int unlisted = result.refusedCount - static_cast<int>(result.refusals.size());
    if (unlisted > 0)
      err_ << "quorvantixel import: " << source_ << ": " << unlisted << " more "
           << (unlisted == 1 ? "line" : "lines") << " refused\n";
  }

  // Returns false so that a check in ReadArguments can report and fail in one statement; Run turns
  // that into the exit status.
  bool BadArgument(const std::string& message) {
    Usage(message);
    return false;
  }
  int Usage(const std::string& message) { return CommandLineError(err_, *FindCommand(kImport), message); }
  int Unusable(const std::string& message) {
    err_ << "quorvantixel import: " << message << "\n";
    return kUnusable;
  }

  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path directory_;
  ImportOptions options_;
  std::string source_, name_;
  bool force_ = false;
};

int CheckWheel(const CommandArguments& args, std::ostream& out, std::ostream& err,
               const std::filesystem::path& directory) {
  if (args.plain.size() > 1)
    return CommandLineError(err, *FindCommand(kCheckWheel), "takes at most one WHEEL report");
  const std::string name = args.plain.empty() ? std::string(kDefaultWheel) : args.plain[0];
  const Input input = ReadInput(directory, name);
  if (!input.error.empty()) {
    err << "quorvantixel check-wheel: " << name << ": " << input.error << "\n";
    return kUnusable;
  }
  const WheelReportReading reading = ReadWheelReport(input.text);
  if (!reading.ok()) {
    err << "quorvantixel check-wheel: " << name;
    if (reading.errorLine > 0) err << ", line " << reading.errorLine;
    err << ": " << reading.error << "\n";
    return kUnusable;
  }
  // A number on no ticket can still be drawn, so it belongs in the count: 8 numbers on tickets and
  // 2 on none are checked as a wheel of 10.
  const int numberCount = static_cast<int>(reading.numbers.size()) + reading.numbersOnNoTicket;
  out << WheelCheckReport(reading, WheelCoverage(reading.tickets, numberCount, reading.picks), name);
  return kDone;
}

}  // namespace

bool IsCompanionCommand(std::string_view argument) {
  return FindCommand(argument) != nullptr;
}

int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory) {
  const CommandSpec* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (command == nullptr) {
    err << "quorvantixel: unknown command\nUsage:\n" << CompanionUsage();
    return kBadCommandLine;
  }
  // A command was found, so args has at least one element and subspan(1) is valid, if perhaps
  // empty.
  const CommandArguments read = ReadCommandArguments(*command, std::span(args).subspan(1));
  if (!read.ok()) return CommandLineError(err, *command, read.error);
  if (read.help) {
    out << "Usage:\n" << CommandUsage(*command) << std::flush;
    return kDone;
  }
  if (command->name == kAnalyzeCommand || command->name == kPredictCommand)
    return RunAnalysisCommand(command->name, read, out, err, directory);
  try {
    if (command->name == kImport) return ImportCommand(out, err, directory).Run(read);
    if (command->name == kBacktest) return RunBacktestCommand(read, out, err, directory);
    if (command->name == kSamples) return RunSamplesCommand(read, out, err, directory, ProgramDirectory());
    // Whatever was not matched above ends here, so a new command needs its own branch before this
    // line.
    return CheckWheel(read, out, err, directory);
  } catch (const std::exception& e) {
    // Out of memory and the like: a message, and no file was written.
    err << "quorvantixel " << args[0] << ": stopped: " << e.what() << "\n";
    return kUnusable;
  }
}

}  // namespace qv
