#include "commands/companion_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <system_error>

#include "commands/analysis_commands.h"
#include "commands/backtest_command.h"
#include "commands/command_options.h"
#include "commands/samples_command.h"
#include "commands/wheel_command.h"
#include "core/program_files.h"
#include "core/text_value.h"
#include "platform/files.h"
#include "results/drawing_store.h"
#include "results/results_import.h"
#include "wheel/wheel_check.h"

namespace qv {

namespace {

constexpr int kDone = 0;
constexpr int kUnusable = 1;
constexpr int kPromiseBroken = 3;

constexpr std::string_view kImport = "import";
constexpr std::string_view kCheckWheel = "check-wheel";
constexpr std::string_view kBacktest = "backtest";
constexpr std::string_view kSamples = "samples";
constexpr std::string_view kDefaultWheel = "wheel.lot";
constexpr std::string_view kStandardInput = "-";
// No draw history or wheel report comes near this; a larger file is no input for either.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

struct Input {
  std::string text;
  std::string error;
};

Input TooLarge() {
  return {"", "is too large (more than 64 MiB)"};
}

Input ReadStream(std::istream& in) {
  Input input;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    input.text.append(buffer, static_cast<size_t>(in.gcount()));
    if (input.text.size() > kMaxInputBytes) return TooLarge();
  }
  if (in.bad()) return {"", "cannot be read"};
  return input;
}

// The whole content of a file named by the user: a path, taken from the directory when it
// is relative, or else a name of the directory in any case; "-" is the input stream. Only a
// regular file is read, so that a FIFO or a device never makes the command wait.
Input ReadInput(const std::filesystem::path& directory, const std::string& name, std::istream* stream) {
  namespace fs = std::filesystem;
  if (name == kStandardInput) return ReadStream(stream ? *stream : std::cin);
  fs::path path = fs::path(name).is_absolute() ? fs::path(name) : directory / name;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) {
    const Files files(directory);
    if (const auto found = files.Resolve(name)) path = directory / *found;
  }
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return {"", "there is no such file"};
  if (fs::is_directory(status)) return {"", "is a directory"};
  if (!fs::is_regular_file(status)) return {"", "is not a regular file (a FIFO, a device or the like)"};
  const auto size = fs::file_size(path, ec);
  if (!ec && size > kMaxInputBytes) return TooLarge();
  if (::access(path.c_str(), R_OK) != 0) return {"", std::string("cannot be read: ") + std::strerror(errno)};
  // The files of the program open nothing but a regular file, and never wait on one.
  const Files folder(path.parent_path());
  auto text = folder.TryRead(path.filename().string());
  if (!text) return {"", "cannot be read"};
  if (text->size() > kMaxInputBytes) return TooLarge();
  return {std::move(*text), ""};
}

std::optional<int> WholeNumber(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
}

// Today's date as the import compares dates: year * 10000 + month * 100 + day.
int Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string Plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

class ImportCommand {
 public:
  ImportCommand(std::ostream& out, std::ostream& err, const std::filesystem::path& directory,
                std::istream* input)
      : out_(out), err_(err), directory_(directory), input_(input) {}

  int Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return kUsageErrorStatus;

    Files files(directory_);
    for (const std::string* name : {&name_, &bonusName_}) {
      if (name == &bonusName_ && !options_.bonus) continue;
      const std::string what = name == &name_ ? "NAME" : "NAME2";
      // Such names come from nothing the program's file screen would take.
      if (HasControlCharacters(*name)) return Usage(what + " may not hold control characters");
      if (!Files::IsPlainName(*name) || name->size() > kMaxResultsFileName ||
          name->find(' ') != std::string::npos)
        return Usage(
            what + " must be a file name of the current directory of at most 12 characters, without blanks");
      // The configuration, the reports and the printer file are the program's own: a results
      // file of such a name would be overwritten by them, or would overwrite them.
      if (IsProgramFileName(*name)) return Usage(what + " may not be one of the program's own files");
    }
    if (options_.bonus && files.PathFor(name_) == files.PathFor(bonusName_))
      return Usage("NAME2 must be another file than NAME");
    Files bonusClaim(directory_);
    for (const std::string* name : {&name_, &bonusName_}) {
      if (name == &bonusName_ && !options_.bonus) continue;
      const auto existing = files.Resolve(*name);
      if (existing && !force_) return Unusable(EscapedText(*existing) + " exists; add --force to replace it");
      if (existing && !files.OpenableForReadWrite(*existing))
        return Unusable(EscapedText(*existing) + " cannot be replaced");
      // A file that a running copy of the program holds as its results file is not rewritten
      // under it; the claim, once taken, keeps a copy from loading the file while it is written.
      Files& claim = name == &name_ ? files : bonusClaim;
      if (existing && !claim.Claim(*existing))
        return Unusable(EscapedText(*existing) +
                        " is in use by a running copy of quorvantixel; nothing written");
    }

    const Input input = ReadInput(directory_, source_, input_);
    if (!input.error.empty()) return Unusable(SourceName() + ": " + input.error);
    options_.today = Today();
    const ImportResult result = ImportDrawings(input.text, options_);
    ListRefusals(result);
    if (!result.ok()) return Unusable(SourceName() + " " + result.error + "; nothing written");

    const std::string written = files.PathFor(name_).filename().string();
    if (!files.ReplaceSafely(name_, result.file.text))
      return Unusable(written + " could not be written; nothing written");
    std::string bonusWritten;
    if (options_.bonus && result.bonus.drawingCount > 0) {
      bonusWritten = files.PathFor(bonusName_).filename().string();
      if (!files.ReplaceSafely(bonusName_, result.bonus.text))
        return Unusable(bonusWritten + " could not be written; " + written + " was written");
    }
    Report(result, written, bonusWritten);
    return kDone;
  }

 private:
  std::string SourceName() const { return EscapedText(source_); }

  void Report(const ImportResult& result, const std::string& written, const std::string& bonusWritten) {
    out_ << "Read " << SourceName() << ": " << result.description << ".\n";
    for (const std::string& column : result.leftOutColumns) out_ << "Left out " << column << ".\n";
    out_ << ImportSummary(result.file, written) << "\n";
    if (options_.bonus) {
      if (!bonusWritten.empty())
        out_ << ImportSummary(result.bonus, bonusWritten) << " The second pool, from "
             << result.bonusDescription << ".\n";
      if (result.bonusMissing > 0)
        out_ << Plural(result.bonusMissing, "drawing has", "drawings have") << " no numbers in "
             << result.bonusDescription << " and "
             << (bonusWritten.empty()
                     ? "nothing was written as " + EscapedText(bonusName_)
                     : std::string(result.bonusMissing == 1 ? "is" : "are") + " left out of " + bonusWritten)
             << ".\n";
    }
    if (result.file.zeroCount > 0 && result.file.digitGame && options_.zeroAs < 0)
      out_ << "A digit game: every 0 is written as 10, as the program wants a digit game's results.\n";
    else if (result.file.zeroCount > 0)
      out_ << "Every 0 is written as " << result.file.zeroAs << ".\n";
    if (result.leftOut > 0) {
      out_ << "Left out " << Plural(result.leftOut, "older drawing", "older drawings") << ": ";
      if (result.keep < kMaxDrawings)
        out_ << "--keep " << result.keep << " keeps the most recent " << result.keep << ".\n";
      else
        out_ << "a results file holds the most recent 200.\n";
    }
    if (result.file.drawingCount == kMaxDrawings)
      out_ << written << " is full: to add drawings by hand later, import with --keep N (such as --keep 150) "
           << "to leave room for 200 - N.\n";
    for (const ImportRefusal& r : result.repeats)
      out_ << "Left out line " << r.line << ": it " << r.reason << ".\n";
    const int unlisted = result.repeatedCount - static_cast<int>(result.repeats.size());
    if (unlisted > 0)
      out_ << "Left out " << Plural(unlisted, "more line", "more lines") << " repeating others.\n";
    if (result.sharedDates > 0)
      out_ << Plural(result.sharedDates, "date holds", "dates hold")
           << " more than one drawing; every one is kept, in the order of the source.\n";
    if (result.futureCount > 0)
      err_ << "quorvantixel import: warning: " << Plural(result.futureCount, "drawing is", "drawings are")
           << " dated after today (the latest " << result.futureLast << "); they are kept.\n";
    if (result.refusedCount > 0)
      out_ << "Refused " << Plural(result.refusedCount, "line", "lines")
           << " of the source (listed on standard error).\n";
  }

  bool ReadArguments(const CommandArguments& args) {
    for (const CommandArguments::Given& given : args.options) {
      const std::string_view name = given.option->name;
      const std::string value = given.value.value_or("");
      const int number = given.value ? WholeNumber(value).value_or(-1) : -1;
      if (name == "--force") {
        force_ = true;
      } else if (name == "--split-digits") {
        options_.splitDigits = true;
      } else if (name == "--strict") {
        options_.strict = true;
      } else if (name == "--numbers") {
        if (number < 1 || number > kMaxPositions) return BadArgument("--numbers takes a count of 1 to 10");
        options_.numbers = number;
      } else if (name == "--keep") {
        if (number < 1 || number > kMaxDrawings) return BadArgument("--keep takes a count of 1 to 200");
        options_.keep = number;
      } else if (name == "--columns") {
        if (!given.value || !ReadColumns(value))
          return BadArgument("--columns takes A-B, columns counted from 1");
      } else if (name == "--bonus") {
        if (!given.value || value.empty())
          return BadArgument("--bonus takes the NAME2 of a second results file");
        options_.bonus = true;
        bonusName_ = value;
      } else if (name == "--date-format") {
        options_.dateOrder = given.value ? ParseDateOrder(value) : DateOrder::Guess;
        if (options_.dateOrder == DateOrder::Guess)
          return BadArgument("--date-format takes MDY (month/day/year) or DMY (day/month/year)");
      } else if (name == "--zero-as") {
        if (number < 0 || number > 99) return BadArgument("--zero-as takes a number of 0 to 99");
        options_.zeroAs = number;
      }
    }
    if (args.plain.size() != 2) return BadArgument("import takes a SOURCE and a NAME");
    source_ = args.plain[0];
    name_ = args.plain[1];
    return true;
  }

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
      err_ << "quorvantixel import: " << SourceName() << ": line " << r.line << " refused: " << r.reason
           << "\n";
    const int unlisted = result.refusedCount - static_cast<int>(result.refusals.size());
    if (unlisted > 0)
      err_ << "quorvantixel import: " << SourceName() << ": " << unlisted << " more "
           << (unlisted == 1 ? "line" : "lines") << " refused\n";
  }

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
  std::istream* input_;
  ImportOptions options_;
  std::string source_, name_, bonusName_;
  bool force_ = false;
};

int CheckWheel(const CommandArguments& args, std::ostream& out, std::ostream& err,
               const std::filesystem::path& directory, std::istream* stream) {
  const CommandSpec& command = *FindCommand(kCheckWheel);
  if (args.plain.size() > 1) return CommandLineError(err, command, "takes at most one WHEEL report");
  int index = 0;
  for (const CommandArguments::Given& given : args.options) {
    if (given.option->name != "--index") continue;
    const int n = given.value ? WholeNumber(*given.value).value_or(0) : 0;
    if (n < 1)
      return CommandLineError(err, command,
                              "--index takes the number of a wheel in the file, counted from 1");
    index = n;
  }
  const std::string name = args.plain.empty() ? std::string(kDefaultWheel) : args.plain[0];
  const std::string shown = EscapedText(name);
  const Input input = ReadInput(directory, name, stream);
  if (!input.error.empty()) {
    err << "quorvantixel check-wheel: " << shown << ": " << input.error << "\n";
    return kUnusable;
  }
  const WheelReportReading reading = ReadWheelReport(input.text, index);
  if (!reading.ok()) {
    err << "quorvantixel check-wheel: " << shown;
    if (reading.errorLine > 0) err << ", line " << reading.errorLine;
    err << ": " << reading.error << "\n";
    return kUnusable;
  }
  const auto rows = WheelCoverage(reading.tickets, reading.checkedCount, reading.picks);
  out << WheelCheckReport(reading, rows, shown);
  return WheelPromiseHolds(reading, rows) ? kDone : kPromiseBroken;
}

}  // namespace

bool IsCompanionCommand(std::string_view argument) {
  return FindCommand(argument) != nullptr;
}

int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory, std::istream* input) {
  const CommandSpec* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (command == nullptr) {
    err << "quorvantixel: unknown command\nUsage:\n" << CompanionUsage();
    return kUsageErrorStatus;
  }
  const CommandArguments read = ReadCommandArguments(*command, std::span(args).subspan(1));
  if (!read.ok()) return CommandLineError(err, *command, EscapedText(read.error));
  if (read.help) {
    out << "Usage:\n" << CommandUsage(*command) << std::flush;
    return kDone;
  }
  if (command->name == kAnalyzeCommand || command->name == kPredictCommand)
    return RunAnalysisCommand(command->name, read, out, err, directory);
  if (command->name == kWheelCommand) return RunWheelCommand(read, out, err, directory);
  try {
    if (command->name == kImport) return ImportCommand(out, err, directory, input).Run(read);
    if (command->name == kBacktest) return RunBacktestCommand(read, out, err, directory);
    if (command->name == kSamples) return RunSamplesCommand(read, out, err, directory, ProgramDirectory());
    return CheckWheel(read, out, err, directory, input);
  } catch (const std::exception& e) {
    // Out of memory and the like: a message, and no file was written.
    err << "quorvantixel " << args[0] << ": stopped: " << e.what() << "\n";
    return kUnusable;
  }
}

}  // namespace qv
