/*
 * Runs command lines that name a companion command, among them the import of a draw history into
 * one or two results files and the check of a wheel report against its promise.
 * RunCompanionCommand finds the command and reads its arguments, then RunCommand deals with errors
 * and help before it calls the command's own function. Both commands take their input through
 * ReadInput, which hands back either the text or a cause to put in a message. The import settles
 * its arguments, names and claims before it reads the source, and writes only once the whole
 * source has been converted. Summaries and reports go to the output stream, complaints to the
 * error stream, and the outcome comes back as an exit status.
 */
#include "commands/companion_commands.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "commands/command_options.h"
#include "commands/input_file.h"
#include "core/program_files.h"
#include "core/text_lines.h"
#include "core/text_value.h"
#include "platform/error_report.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "results/drawing_store.h"
#include "results/results_import.h"
#include "wheel/wheel_check.h"

namespace qv {

namespace {

// FindCommand's result for this name and the next is used without a null test, so each must stay
// the exact name of a row in the command table.
constexpr std::string_view kImport = "import";
constexpr std::string_view kCheckWheel = "check-wheel";
constexpr std::string_view kStandardInput = "-";
// No draw history or wheel report comes near this; a larger file is no input for either.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// An empty error means the text was read, even when the text itself is empty. The error is a
// fragment that follows the source's name and a colon in a message, so it starts in lower case and
// has no full stop.
struct Input {
  std::string text;
  std::string error;
};

// The figure in the message is kMaxInputBytes (64 << 20 bytes) written out, so the two must change
// together. No partial text is handed back.
Input TooLarge() {
  return {"", "is too large (more than 64 MiB)"};
}

Input ReadStream(std::istream& in) {
  Input input;
  char buffer[65536];
  // The last block is usually shorter than the buffer, and then read() reports failure though
  // bytes arrived; gcount() keeps those. 70000 bytes come as 65536 and then 4464, and the next
  // round gets 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    input.text.append(buffer, static_cast<size_t>(in.gcount()));
    // Tested after each block because a stream does not tell its length beforehand; at most one
    // block beyond the limit is held before giving up.
    if (input.text.size() > kMaxInputBytes) return TooLarge();
  }
  // The loop ends alike at the end of the input and on a read error. Only bad() tells them apart,
  // so text cut short by an error is not taken for the whole.
  if (in.bad()) return {"", "cannot be read"};
  return input;
}

// The whole content of a file named by the user: a path, taken from the directory when it
// is relative, or else a name of the directory in any case; "-" is the input stream. Only a
// regular file is read, so that a FIFO or a device never makes the command wait.
Input ReadInput(const std::filesystem::path& directory, const std::string& name, std::istream* stream) {
  namespace fs = std::filesystem;
  // Only the exact name "-" means the stream; a file really called that can still be named as
  // "./-".
  if (name == kStandardInput) return ReadStream(stream ? *stream : std::cin);
  fs::path path = fs::path(name).is_absolute() ? fs::path(name) : directory / name;
  // The search by name runs only when nothing stands at the path as typed, so an exact match wins
  // over one that differs in case.
  if (KindAt(path) == EntryKind::None) {
    const Files files(directory);
    if (const auto found = files.Resolve(name)) path = directory / *found;
  }
  if (std::string cause = InputFileCause(path); !cause.empty()) return {"", std::move(cause)};
  // The size is asked for before reading, so that a huge file is turned away without being loaded.
  uintmax_t size = 0;
  KindAt(path, &size);
  if (size > kMaxInputBytes) return TooLarge();
  // The files of the program open nothing but a regular file, and never wait on one.
  const Files folder(path.parent_path());
  auto text = folder.TryRead(path.filename().string());
  if (!text) return {"", "cannot be read"};
  // The file may have grown between the size query and the read, so the limit is tested again on
  // what was really read.
  if (text->size() > kMaxInputBytes) return TooLarge();
  return {std::move(*text), ""};
}

// Today's date as the import compares dates: year * 10000 + month * 100 + day.
int Today() {
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions: 124, 2 and 9 give 2024 *
  // 10000 + 3 * 100 + 9 = 20240309. When the local calendar cannot be had the result is 0.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!LocalCalendar(now, local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// One object serves one run: ReadArguments fills the fields, Run works from them, and Report
// gathers its text in out_. Since out_ and the options are never reset, a second run needs a new
// object.
class ImportCommand {
 public:
  explicit ImportCommand(const CommandContext& context)
      : target_(context.out), err_(context.err), directory_(context.directory), input_(context.input) {}

  // Each check returns at the first failure, and both target names pass all of them before
  // anything is replaced. A NAME2 that is refused therefore leaves the file of NAME as it was.
  ExitStatus Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return ExitStatus::UsageError;

    Files files(directory_);
    // The loop goes over the two fields by address, and the address, not the text, tells which one
    // is at hand. Equal names are thus still told apart here; they are refused after the loop.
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
    // Asked through Files and not by comparing the strings, since two spellings can lead to one
    // file. Were both names the same file, the second pool would replace the first.
    if (options_.bonus && files.SameFile(name_, bonusName_))
      return Usage("NAME2 must be another file than NAME");
    // NAME2 is claimed through an object of its own, declared outside the loop so that it lives
    // until Run returns, past both replacements.
    Files bonusClaim(directory_);
    for (const std::string* name : {&name_, &bonusName_}) {
      if (name == &bonusName_ && !options_.bonus) continue;
      // Resolve gives the name of the file found, and the messages below show that name, which may
      // be spelled otherwise than the one typed.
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

    // What an earlier copy stopped while writing here left goes first.
    files.TidyUp();
    // The source is wholly in memory before either target is replaced, so with --force a file can
    // be imported onto itself.
    const Input input = ReadInput(directory_, source_, input_);
    if (!input.error.empty()) return Unusable(SourceName() + ": " + input.error);
    // Must be set before ImportDrawings, which takes it with the other options; ReadArguments does
    // not fill it.
    options_.today = Today();
    const ImportResult result = ImportDrawings(input.text, options_);
    // Listed before the result is tested, so that the refused lines are shown even when the import
    // as a whole fails.
    ListRefusals(result);
    if (!result.ok()) return Unusable(SourceName() + " " + result.error + "; nothing written");

    const std::string written = files.PathFor(name_).filename().string();
    if (!files.ReplaceSafely(name_, result.file.text))
      return Unusable(written + " could not be written; nothing written");
    std::string bonusWritten;
    // With no drawing for the second pool an existing NAME2 file is left alone, and bonusWritten
    // stays empty. Report reads that emptiness as "nothing was written".
    if (options_.bonus && result.bonus.drawingCount > 0) {
      bonusWritten = files.PathFor(bonusName_).filename().string();
      // The first file is already in place here and is not rolled back, so this message names what
      // was written although the status is Unusable.
      if (!files.ReplaceSafely(bonusName_, result.bonus.text))
        return Unusable(bonusWritten + " could not be written; " + written + " was written");
    }
    Report(result, written, bonusWritten);
    return ExitStatus::Done;
  }

 private:
  std::string SourceName() const { return EscapedText(source_); }

  // Called only after the files are written. The sentences collect in out_ and reach target_
  // wrapped, in one go at the end, while the warning about future dates goes to err_ at once and
  // so comes ahead of the summary.
  void Report(const ImportResult& result, const std::string& written, const std::string& bonusWritten) {
    out_ << "Read " << SourceName() << ": " << result.description << ".\n";
    for (const std::string& column : result.leftOutColumns) out_ << "Left out " << column << ".\n";
    for (const std::string& decision : result.decisions) out_ << decision << ".\n";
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
    // ReadArguments refuses negative values, so a negative zeroAs here means that --zero-as was
    // not given and the digit game's own rule chose 10. A number the user chose is reported by the
    // branch below.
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
    // The list of repeats may be shorter than their count. With 25 repeated lines and 20 of them
    // listed, the remaining 5 are summed up in one sentence.
    const int unlisted = result.repeatedCount - static_cast<int>(result.repeats.size());
    if (unlisted > 0)
      out_ << "Left out " << Plural(unlisted, "more line", "more lines") << " repeating others.\n";
    if (result.sharedDates > 0)
      out_ << Plural(result.sharedDates, "date holds", "dates hold")
           << " more than one drawing; every one is kept, in the order drawn.\n";
    if (result.futureCount > 0)
      err_ << "quorvantixel import: warning: " << Plural(result.futureCount, "drawing is", "drawings are")
           << " dated after today (the latest " << result.futureLast << "); "
           << (result.futureCount == 1 ? "it is" : "they are") << " kept.\n";
    if (result.refusedCount > 0)
      out_ << "Refused " << Plural(result.refusedCount, "line", "lines")
           << " of the source (listed on standard error).\n";
    target_ << WrappedLines(out_.str());
  }

  // Returns false once a usage message has been printed, and Run then returns UsageError. Options
  // are checked before the count of plain arguments, so a bad option is reported ahead of a
  // missing NAME.
  bool ReadArguments(const CommandArguments& args) {
    force_ = args.Flag(OptionId::Force);
    options_.splitDigits = args.Flag(OptionId::SplitDigits);
    options_.strict = args.Flag(OptionId::Strict);
    // Dereferences the value, so it may be called only for an option already seen to be given.
    // Text that is no number becomes -1, which every range check below refuses: "--keep abc" gets
    // the same message as "--keep 0".
    const auto number = [&](OptionId id) { return ParseNumber<int>(*args.Value(id)).value_or(-1); };
    if (args.Value(OptionId::Numbers)) {
      options_.numbers = number(OptionId::Numbers);
      if (options_.numbers < 1 || options_.numbers > kMaxPositions)
        return BadArgument("--numbers takes a count of 1 to 10");
    }
    if (args.Value(OptionId::Keep)) {
      options_.keep = number(OptionId::Keep);
      if (options_.keep < 1 || options_.keep > kMaxDrawings)
        return BadArgument("--keep takes a count of 1 to 200");
    }
    // ReadColumns runs only when the option was given; without it the columns in options_ keep
    // their defaults.
    if (const auto columns = args.Value(OptionId::Columns); columns && !ReadColumns(*columns))
      return BadArgument("--columns takes A-B, columns counted from 1");
    if (const auto bonus = args.Value(OptionId::Bonus)) {
      // An option can be given with empty text as its value, which is not the same as leaving it
      // out.
      if (bonus->empty()) return BadArgument("--bonus takes the NAME2 of a second results file");
      options_.bonus = true;
      bonusName_ = *bonus;
    }
    if (const auto order = args.Value(OptionId::DateFormat)) {
      options_.dateOrder = ParseDateOrder(*order);
      // Guess is what the import does without this option, so as the outcome of a given value it
      // counts as not understood.
      if (options_.dateOrder == DateOrder::Guess)
        return BadArgument("--date-format takes MDY (month/day/year) or DMY (day/month/year)");
    }
    if (args.Value(OptionId::ZeroAs)) {
      options_.zeroAs = number(OptionId::ZeroAs);
      if (options_.zeroAs < 0 || options_.zeroAs > 99)
        return BadArgument("--zero-as takes a number of 0 to 99");
    }
    if (args.plain.size() != 2) return BadArgument("import takes a SOURCE and a NAME");
    source_ = args.plain[0];
    name_ = args.plain[1];
    return true;
  }

  // "12-18" gives columns 12 to 18, and "7" without a dash gives 7 to 7. "-5" is refused because
  // nothing stands before the dash, and "9-4" because it runs backwards. The options are set only
  // after all checks, so a refused text changes nothing.
  bool ReadColumns(std::string_view text) {
    const size_t dash = text.find('-');
    const auto first = ParseNumber<int>(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseNumber<int>(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first || *last > 64) return false;
    options_.firstColumn = *first;
    options_.lastColumn = *last;
    return true;
  }

  // Works as the repeats do in Report: the listed lines first, then one line for those counted but
  // not listed, so refusedCount must be the total and not the rest.
  void ListRefusals(const ImportResult& result) {
    for (const ImportRefusal& r : result.refusals)
      err_ << "quorvantixel import: " << SourceName() << ": line " << r.line << " refused: " << r.reason
           << "\n";
    const int unlisted = result.refusedCount - static_cast<int>(result.refusals.size());
    if (unlisted > 0)
      err_ << "quorvantixel import: " << SourceName() << ": " << unlisted << " more "
           << (unlisted == 1 ? "line" : "lines") << " refused\n";
  }

  // The status from Usage can be dropped here, because Run returns the same UsageError when
  // ReadArguments gives false.
  bool BadArgument(const std::string& message) {
    Usage(message);
    return false;
  }
  ExitStatus Usage(const std::string& message) {
    return CommandLineError(err_, *FindCommand(kImport), message);
  }
  // For a command line that was understood but cannot be carried out; unlike Usage it does not
  // point to the command's --help.
  ExitStatus Unusable(const std::string& message) {
    err_ << "quorvantixel import: " << message << "\n";
    return ExitStatus::Unusable;
  }

  std::ostream& target_;
  std::ostringstream out_;  // the summary, each sentence a line, wrapped to the terminal's width for target_
  std::ostream& err_;
  std::filesystem::path directory_;
  std::istream* input_;
  ImportOptions options_;
  // Kept as typed, since files are looked up by these; they pass through EscapedText when shown in
  // messages.
  std::string source_, name_, bonusName_;
  bool force_ = false;
};

}  // namespace

ExitStatus RunImportCommand(const CommandArguments& args, const CommandContext& context) {
  return ImportCommand(context).Run(args);
}

// Prints the check's report whether or not the promise holds, and lets the exit status tell the
// two apart, so a script can rely on the status alone.
ExitStatus RunCheckWheelCommand(const CommandArguments& args, const CommandContext& context) {
  const CommandSpec& command = *FindCommand(kCheckWheel);
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  // 0 stands for no --index given and goes to ReadWheelReport as such. An index that is given must
  // be at least 1, so "--index 0" and "--index x" are both refused and cannot be mistaken for it.
  int index = 0;
  if (const auto given = args.Value(OptionId::Index)) {
    index = ParseNumber<int>(*given).value_or(0);
    if (index < 1)
      return CommandLineError(err, command,
                              "--index takes the number of a wheel in the file, counted from 1");
  }
  if (args.plain.size() > 1) return CommandLineError(err, command, "takes at most one WHEEL report");
  const std::string name = args.plain.empty() ? std::string(ReportFileName(ReportId::Wheel)) : args.plain[0];
  const std::string shown = EscapedText(name);
  const Input input = ReadInput(context.directory, name, context.input);
  if (!input.error.empty()) {
    err << "quorvantixel check-wheel: " << shown << ": " << input.error << "\n";
    return ExitStatus::Unusable;
  }
  const WheelReportReading reading = ReadWheelReport(input.text, index);
  if (!reading.ok()) {
    err << "quorvantixel check-wheel: " << shown;
    // The line number is added only when the reading gives one above 0; other errors concern the
    // report as a whole.
    if (reading.errorLine > 0) err << ", line " << reading.errorLine;
    err << ": " << reading.error << "\n";
    return ExitStatus::Unusable;
  }
  const auto rows = WheelCoverage(reading.tickets, reading.checkedCount, reading.picks);
  out << WheelCheckReport(reading, rows, shown);
  return WheelPromiseHolds(reading, rows) ? ExitStatus::Done : ExitStatus::PromiseBroken;
}

// Gives code outside this file the same lookup, size limit and error texts that the commands here
// use, since ReadInput itself is local to the file.
CommandInput ReadCommandInput(const std::filesystem::path& directory, const std::string& name,
                              std::istream* input) {
  Input read = ReadInput(directory, name, input);
  return {std::move(read.text), std::move(read.error)};
}

// The first of args is the command's name, not the program's. Given no arguments or an unknown
// name, it returns the usage error without reading further.
int RunCompanionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::filesystem::path& directory, std::istream* input) {
  const CommandSpec* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (command == nullptr) {
    err << "quorvantixel: unknown command\nTry 'quorvantixel --help' for the usage.\n";
    return static_cast<int>(ExitStatus::UsageError);
  }
  // Dropping the first argument is valid because a command was found, which needs args to hold at
  // least one.
  const CommandArguments read = ReadCommandArguments(*command, std::span(args).subspan(1));
  return static_cast<int>(RunCommand(*command, read, {out, err, directory, input}));
}

// An error in the command line comes before help, so an unknown option beside --help is still
// reported. Help comes before the run, so it needs no SOURCE or NAME: the command counts its plain
// arguments itself, and only when run.
ExitStatus RunCommand(const CommandSpec& command, const CommandArguments& read,
                      const CommandContext& context) {
  if (!read.ok()) {
    // The error may quote what the user typed, so it is escaped before it is shown; the suggestion
    // comes from the command's own option names.
    std::string message = EscapedText(read.error);
    if (!read.suggestion.empty()) message += "; did you mean " + std::string(read.suggestion) + "?";
    return CommandLineError(context.err, command, message);
  }
  if (read.help) {
    context.out << "Usage:\n" << CommandUsage(command) << std::flush;
    return ExitStatus::Done;
  }
  try {
    return command.run(read, context);
  } catch (const IoError& e) {
    context.err << IoErrorReport(e) << "\n";
  } catch (const std::exception& e) {
    // Out of memory and the like: a message, and no file was written.
    context.err << "quorvantixel " << command.name << ": stopped: " << e.what() << "\n";
  }
  // Reached only from the two handlers above, so a command that ends by an exception counts as
  // Unusable.
  return ExitStatus::Unusable;
}

}  // namespace qv
