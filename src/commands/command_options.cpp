/*
 * Holds the tables of the program's options and commands, and the code that reads a command's
 * arguments and writes the usage from them. ReadCommandArguments matches words through FindOption
 * and stores pointers to table rows; a command then asks for its options by id with Flag and
 * Value. CommandUsage and CompanionUsage lay out the same rows. The tables are constants, so the
 * spans and pointers handed out stay valid for the whole run, and static assertions test widths
 * and ids when the program is built. Errors found while reading are stored in the result, not
 * printed.
 */
#include "commands/command_options.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "commands/analysis_commands.h"
#include "commands/backtest_command.h"
#include "commands/check_command.h"
#include "commands/companion_commands.h"
#include "commands/samples_command.h"
#include "commands/wheel_command.h"
#include "core/text_lines.h"
#include "methods/catalogue.h"

namespace qv {

namespace {

constexpr std::string_view kProgramName = "quorvantixel";

// A row gives the id, the name, the word that stands for the value, its kind, the help text, the
// choices and the short name. An empty value word is what makes an option take no value.
constexpr std::array<OptionSpec, 2> kProgramOptions = {{
    {OptionId::Help, "--help", "", ValueKind::None, "show this usage", {}, "-h"},
    {OptionId::Version, "--version", "", ValueKind::None, "show the version", {}, "-V"},
}};

// Kept out of the commands' tables because FindOption offers it for each of them. There is just
// one such object, and ReadCommandArguments recognises a request for help by its address.
constexpr OptionSpec kHelpOption = {
    OptionId::Help, "--help", "", ValueKind::None, "show this command's usage", {}, "-h"};

// ---- import ----
constexpr std::array<ArgumentSpec, 2> kImportArguments = {{
    {"SOURCE", ValueKind::File},
    {"NAME", ValueKind::ResultsFile},
}};
// The count in the type has to follow the rows: too many rows do not compile, while a count too
// high leaves an empty row at the end. The words of a choice are separated by blanks, as the
// completion script passes them on as one word list.
constexpr std::array<OptionSpec, 9> kImportOptions = {{
    {OptionId::Numbers, "--numbers", "N", ValueKind::Number, "take the first N numbers after the date"},
    {OptionId::Columns, "--columns", "A-B", ValueKind::Number,
     "the numbers are in columns A to B (counted from 1)"},
    {OptionId::Bonus, "--bonus", "NAME2", ValueKind::ResultsFile,
     "write the second pool (red ball, stars) as NAME2"},
    {OptionId::DateFormat, "--date-format", "MDY", ValueKind::Choice,
     "dates are month/day/year (DMY: day/month/year)", "MDY DMY"},
    {OptionId::SplitDigits, "--split-digits", "", ValueKind::None,
     "read each digit as a number (471 is 4 7 1)"},
    {OptionId::ZeroAs, "--zero-as", "N", ValueKind::Number,
     "write every 0 as N (else a digit game's 0 is 10)"},
    {OptionId::Keep, "--keep", "N", ValueKind::Number, "keep the most recent N drawings (1 to 200)"},
    {OptionId::Strict, "--strict", "", ValueKind::None, "write nothing when a line of SOURCE is refused"},
    {OptionId::Force, "--force", "", ValueKind::None, "replace NAME (and NAME2) when it exists"},
}};

// ---- check-wheel ----
constexpr std::array<ArgumentSpec, 1> kCheckWheelArguments = {{
    {"WHEEL", ValueKind::WheelReport, true},
}};
constexpr std::array<OptionSpec, 1> kCheckWheelOptions = {{
    {OptionId::Index, "--index", "N", ValueKind::Number, "of a printed copy, the Nth wheel (else the last)"},
}};

// ---- analyze and predict ----
constexpr std::array<ArgumentSpec, 1> kAnalysisArguments = {{
    {"RESULTS", ValueKind::ResultsFile},
}};
// predict takes them all, analyze the first five.
constexpr std::array<OptionSpec, 7> kPredictOptions = {{
    {OptionId::Amount, "--amount", "K", ValueKind::Number, "the amount of numbers each method names"},
    {OptionId::MinHits, "--min-hits", "M", ValueKind::Number, "the hits of a drawing that count (1 to 9)"},
    {OptionId::Start, "--start", "L", ValueKind::Choice, "the family the analysis starts with (A to J)",
     kFamilyLetters},
    {OptionId::ShowNumbers, "--show-numbers", "", ValueKind::None,
     "the numbers of every hit shown in the report"},
    {OptionId::For, "--for", "DATE", ValueKind::Text, "the drawing whose date begins with DATE, or next"},
    {OptionId::Best, "--best", "B", ValueKind::Number,
     "how many of the best-rated methods predict (0 to 99)"},
    {OptionId::Methods, "--methods", "A12,B5,...", ValueKind::Text,
     "up to ten methods of one's own, as Choose Methods"},
}};
// A view of the first five rows above, from --amount to --for, not a copy. A row inserted or moved
// there changes what analyze accepts.
constexpr std::span<const OptionSpec> kAnalyzeOptions(kPredictOptions.data(), 5);

// ---- backtest ----
constexpr std::array<ArgumentSpec, 1> kBacktestArguments = {{
    {"RESULTS", ValueKind::ResultsFile},
}};
// An id has no fixed meaning across commands: From is a drawing's number here and a file in the
// wheel options. It has to be unique only within one table.
constexpr std::array<OptionSpec, 12> kBacktestOptions = {{
    {OptionId::Amount, "--amount", "K", ValueKind::Number,
     "numbers each method predicts (saved: quorvant.cfg)"},
    {OptionId::MinHits, "--min-hits", "M", ValueKind::Number,
     "hits that make a method count (saved: quorvant.cfg)"},
    {OptionId::Best, "--best", "B", ValueKind::Number,
     "best methods the prediction uses (saved: quorvant.cfg)"},
    {OptionId::Range, "--range", "N", ValueKind::Number,
     "the game's numbers are 1..N (default: the largest)"},
    {OptionId::Trials, "--trials", "R", ValueKind::Number, "fair histories to compare with (default 1000)"},
    {OptionId::Seed, "--seed", "S", ValueKind::Number, "seed of the fair histories (default 1993)"},
    {OptionId::From, "--from", "T", ValueKind::Number, "follow the advice from drawing T on (default 6)"},
    {OptionId::Threads, "--threads", "N", ValueKind::Number, "threads to run on (default: every core)"},
    {OptionId::Json, "--json", "", ValueKind::None, "the figures as one JSON object"},
    {OptionId::Quiet, "--quiet", "", ValueKind::None, "no progress line on standard error"},
    {OptionId::Html, "--html", "FILE", ValueKind::NewFile,
     "also the figures as pictures: one HTML page, FILE"},
    {OptionId::Force, "--force", "", ValueKind::None, "no effect: only an earlier report is replaced"},
}};

// ---- wheel ----
constexpr std::array<ArgumentSpec, 1> kWheelArguments = {{
    {"NUMBERS", ValueKind::Number, true},
}};
// Here "-o" is the option's name, not a short name, and it has no long form. ReadCommandArguments
// accepts it because it has two characters and FindOption finds it; at any other length a word
// needs two dashes to be an option.
constexpr std::array<OptionSpec, 12> kWheelOptions = {{
    {OptionId::Pick, "--pick", "K", ValueKind::Number, "K numbers a ticket (2 to 9)"},
    {OptionId::Guarantee, "--guarantee", "G", ValueKind::Number,
     "G of them on a ticket if K are drawn (1 to K)"},
    {OptionId::Seconds, "--seconds", "S", ValueKind::Number, "search for at most S seconds (default 10)"},
    {OptionId::Seed, "--seed", "N", ValueKind::Number, "seed of the search (default 1)"},
    {OptionId::Threads, "--threads", "N", ValueKind::Number, "search on N threads (default: one a core)"},
    {OptionId::Steps, "--steps", "N", ValueKind::Number, "stop each thread after N steps, not by the time"},
    {OptionId::Output, "-o", "FILE", ValueKind::NewFile, "the wheel report to write (default best.lot)"},
    {OptionId::Force, "--force", "", ValueKind::None, "replace FILE when it is an earlier wheel report"},
    {OptionId::From, "--from", "FILE", ValueKind::WheelReport,
     "NUMBERS from a prediction report (predict.lot)"},
    {OptionId::Method, "--method", "CODE", ValueKind::Text,
     "with --from, that method's numbers (else the pick)"},
    {OptionId::Index, "--index", "N", ValueKind::Number, "with --from a printed copy, the Nth prediction"},
    {OptionId::Quiet, "--quiet", "", ValueKind::None, "no progress line on standard error"},
}};

// ---- check ----
constexpr std::array<ArgumentSpec, 2> kCheckArguments = {{
    {"TICKETS", ValueKind::File},
    {"RESULTS", ValueKind::ResultsFile},
}};
// The kind is not tested when the line is read. "--cost 2.50" arrives at the check command as text
// although its kind is Number, and ReadAmount decides there.
constexpr std::array<OptionSpec, 7> kCheckOptions = {{
    {OptionId::Last, "--last", "N", ValueKind::Number, "check the latest N drawings (default 1)"},
    {OptionId::Date, "--date", "TEXT", ValueKind::Text,
     "check the drawings dated TEXT (or dated so at first)"},
    {OptionId::All, "--all", "", ValueKind::None, "check every drawing of RESULTS"},
    {OptionId::Index, "--index", "N", ValueKind::Number, "of a printed copy, the Nth wheel or prediction"},
    {OptionId::Prizes, "--prizes", "PRIZES", ValueKind::Text,
     "prizes, as 3=10,4=100,6=jackpot: what was won"},
    {OptionId::Cost, "--cost", "C", ValueKind::Number, "a ticket's cost, beside what the tickets won"},
    {OptionId::Json, "--json", "", ValueKind::None, "the figures as one JSON object"},
}};

// The order of the rows is the order of the usage. A description needs a line end after each of
// its lines, the last included, since CommandUsage cuts it there. An empty option list, as for
// samples, still leaves --help and -h.
constexpr std::array<CommandSpec, 8> kCommands = {{
    {"import", kImportArguments,
     "Makes the results file NAME in the current directory from a draw history\n"
     "SOURCE (a file, or - for standard input): comma, semicolon, tab or blank\n"
     "separated text, drawings in any order, a header row and extra columns\n"
     "allowed. Columns whose header names a bonus, a multiplier, the jackpot or\n"
     "the like are left out. Keeps the most recent 200 drawings, oldest first.\n",
     kImportOptions, RunImportCommand},
    {"check-wheel", kCheckWheelArguments,
     "Shows what the tickets of a wheel report cover (default: wheel.lot of the\n"
     "current directory; - for standard input; a printed copy such as lpt1.prn):\n"
     "for m drawn numbers among the wheeled ones, how often the best ticket\n"
     "holds at least k of them, and the least it holds. Exit status 3 when the\n"
     "wheel does not keep its promise.\n",
     kCheckWheelOptions, RunCheckWheelCommand},
    {"analyze", kAnalysisArguments,
     "Tests every method against the past drawings of the results file\n"
     "RESULTS as \"Analyze Methods\" does: writes analysis.lot and prints the\n"
     "methods ratings. An option not given is the one saved in quorvant.cfg,\n"
     "which stays as it is.\n",
     kAnalyzeOptions, RunAnalyzeCommand},
    {"predict", kAnalysisArguments,
     "Analyses as analyze does, then predicts as \"Predict!\" does with the\n"
     "best methods and the methods named: writes analysis.lot and predict.lot\n"
     "and prints the prediction.\n",
     kPredictOptions, RunPredictCommand},
    {"backtest", kBacktestArguments,
     "Tests whether any method, or the program's own advice, did better than\n"
     "chance on RESULTS: the ratings beside those of R fair histories of the\n"
     "same game, and the prediction followed drawing by drawing beside its\n"
     "exact chance.\n",
     kBacktestOptions, RunBacktestCommand},
    {"wheel", kWheelArguments,
     "Searches for a wheel with fewer tickets than the wheeling system builds\n"
     "and the same promise: G if K are drawn. NUMBERS are up to 18 numbers of\n"
     "1..99, as 1-18 or 3,7,12,..., or --from the numbers of a prediction.\n"
     "The wheel found is proved as check-wheel counts and written as a wheel\n"
     "report.\n",
     kWheelOptions, RunWheelCommand},
    {"check", kCheckArguments,
     "Checks TICKETS (a wheel report, a prediction report, a printed copy or a\n"
     "list, one ticket a line) against the drawings of RESULTS: the best tickets\n"
     "of each drawing, and the tickets by numbers matched beside the exact\n"
     "expectation by chance; with --prizes, what they would have won.\n",
     kCheckOptions, RunCheckCommand},
    {"samples",
     {},
     "Copies the sample results files and methods.txt installed with the program\n"
     "into the current directory, never over a file that is there.\n",
     {},
     RunSamplesCommand},
}};

// The usage's layout: a command's lines are indented by six, an option's help starts in
// column 27, or on a line of its own when the option and its value are longer.
constexpr size_t kIndent = 6;
// Counted from the indent, not from the margin: 6 + 20 = 26 characters come before the help text,
// which leaves it 80 - 26 = 54.
constexpr size_t kOptionColumn = 20;
constexpr size_t kLineWidth = 80;

constexpr size_t OptionWidth(const OptionSpec& option) {
  return option.name.size() + (option.value.empty() ? 0 : option.value.size() + 1);
}

// Two tests, as an option too long for its column stands on a line of its own and is then limited
// by the line's width alone.
constexpr bool FitsTheUsage(const OptionSpec& option) {
  return kIndent + kOptionColumn + option.help.size() <= kLineWidth &&
         kIndent + OptionWidth(option) <= kLineWidth;
}

// Every line of the usage fits 80 columns.
constexpr bool UsageFits() {
  for (const OptionSpec& option : kProgramOptions)
    if (!FitsTheUsage(option)) return false;
  if (!FitsTheUsage(kHelpOption)) return false;
  for (const CommandSpec& command : kCommands) {
    for (const OptionSpec& option : command.options)
      if (!FitsTheUsage(option)) return false;
    std::string_view text = command.description;
    while (!text.empty()) {
      const size_t end = text.find('\n');
      // The test for npos has to be there: npos + 6 wraps round to 5, which would pass as a short
      // line.
      if (end == std::string_view::npos || kIndent + end > kLineWidth) return false;
      text.remove_prefix(end + 1);
    }
  }
  return true;
}
static_assert(UsageFits(),
              "a line of the usage is wider than 80 columns, or a description line lacks its end");

// Every command has what runs it, and names each option of its table once, by an id within
// kOptionIds (--help comes with every command by itself).
constexpr bool EveryCommandRunsAndKnowsItsOptionsOnce() {
  for (const CommandSpec& command : kCommands) {
    if (command.run == nullptr) return false;
    for (size_t i = 0; i < command.options.size(); ++i) {
      const OptionId id = command.options[i].id;
      // Flag and Value use the id as a position in taken_, so it must lie below kOptionIds. A row
      // with the Help id is refused because FindOption answers --help and -h before it looks at
      // the table.
      if (static_cast<size_t>(id) >= kOptionIds || id == OptionId::Help) return false;
      for (size_t j = 0; j < i; ++j)
        if (command.options[j].id == id) return false;
    }
  }
  return true;
}
static_assert(EveryCommandRunsAndKnowsItsOptionsOnce(),
              "a command of the table has nothing that runs it, or one of its options twice");

std::string OptionLine(const OptionSpec& option) {
  std::string line(kIndent, ' ');
  line += option.name;
  if (!option.value.empty()) line += ' ' + std::string(option.value);
  // Equal counts as too long, as no blank would be left before the help: "--methods A12,B5,..." is
  // 9 + 1 + 10 = 20, with the indent 26, so its help goes to the next line.
  if (line.size() >= kIndent + kOptionColumn) {
    line += '\n';
    line.append(kIndent + kOptionColumn, ' ');
  } else {
    line.resize(kIndent + kOptionColumn, ' ');
  }
  line += option.help;
  line += '\n';
  return line;
}

}  // namespace

std::span<const OptionSpec> ProgramOptions() {
  return kProgramOptions;
}
std::span<const CommandSpec> Commands() {
  return kCommands;
}
const OptionSpec& CommandHelpOption() {
  return kHelpOption;
}

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : kCommands)
    if (command.name == name) return &command;
  return nullptr;
}

const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
  if (name == kHelpOption.name || name == kHelpOption.shortName) return &kHelpOption;
  // The test for an empty short name keeps an empty name from matching the first option that has
  // none.
  for (const OptionSpec& option : command.options)
    if (option.name == name || (!option.shortName.empty() && option.shortName == name)) return &option;
  return nullptr;
}

// The id is marked in taken_ as asked for whether or not the option was given, and although the
// method is const.
bool CommandArguments::Flag(OptionId id) const {
  taken_.set(static_cast<size_t>(id));
  return std::any_of(options.begin(), options.end(),
                     [id](const Given& given) { return given.option->id == id; });
}

// The last one given wins: after "--last 3 --last 5" the value is 5. An option not given yields no
// value, while "--date=" yields an empty text, so a caller can tell them apart.
std::optional<std::string> CommandArguments::Value(OptionId id) const {
  taken_.set(static_cast<size_t>(id));
  std::optional<std::string> value;
  for (const Given& given : options)
    if (given.option->id == id) value = given.value;
  return value;
}

namespace {

// The edits that make one word the other: a letter changed, left out, added, or two neighbours
// swapped.
size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the least number of edits found between the first i letters of a and the first j of
  // b. Row and column 0 stand for an empty word, reached by leaving out or adding every letter;
  // the answer is in the last cell.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // A swap of two neighbours is one edit instead of two changes: "chekc" and "check" are 1
      // apart. Both indexes have to be above 1, as the letters two back are read.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The names a command's options go by, --help and -h included.
std::vector<std::string_view> OptionNames(const CommandSpec& command) {
  std::vector<std::string_view> names = {kHelpOption.name};
  for (const OptionSpec& option : command.options) names.push_back(option.name);
  return names;
}

}  // namespace

std::string_view NearestWord(std::string_view word, std::span<const std::string_view> known) {
  // At most two edits, and fewer than half the word's letters: "-x" is no "-o" mistyped.
  constexpr size_t kMostEdits = 2;
  std::string_view nearest;
  size_t best = kMostEdits + 1;
  for (std::string_view candidate : known) {
    const size_t edits = EditDistance(word, candidate);
    // With four letters one edit passes (2 < 4) and two do not (4 < 4 is false); two need at least
    // five letters. As edits must be below best, the earliest of equally near candidates is kept,
    // and nearest stays empty when none passes.
    if (edits < best && 2 * edits < word.size()) {
      best = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

// Sorts the arguments into options and plain ones, which may come in any mix. It stops at the
// first error and returns what was read so far with error set. The count of plain arguments and
// the form of the values are not tested here.
CommandArguments ReadCommandArguments(const CommandSpec& command, std::span<const std::string> args) {
  CommandArguments read;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {  // the end of the options: a file name may begin with a dash after it
      read.plain.insert(read.plain.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // A short option ("-o") is one only where the command has it.
    const bool shortOption = arg.size() == 2 && arg[0] == '-' && FindOption(command, arg) != nullptr;
    // A lone dash, or a dash and a letter the command does not know, becomes a plain argument;
    // this is how "-" for standard input gets through.
    if (!arg.starts_with("--") && !shortOption) {
      read.plain.push_back(arg);
      continue;
    }
    // Without an equals sign this is npos and the whole argument is the name; "--last=3" gives 6,
    // so the name is "--last" and the value "3".
    const size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec* option = FindOption(command, name);
    if (option == nullptr) {
      read.error = "unknown option " + std::string(name);
      // The list of names is gone after this statement, but its views point at the table, so the
      // word found stays valid.
      read.suggestion = NearestWord(name, OptionNames(command));
      return read;
    }
    CommandArguments::Given given{option, {}};
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        read.error = std::string(name) + " takes no value";
        return read;
      }
    } else if (equals != std::string::npos) {
      given.value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, "--" included, and stepping i keeps the
      // loop from reading it again.
      given.value = args[++i];
    } else {
      read.error = std::string(name) + " takes a value (" + std::string(option->value) + ")";
      return read;
    }
    // Reading goes on after a request for help, so a later argument can still set error.
    if (option == &kHelpOption) read.help = true;
    read.options.push_back(std::move(given));
  }
  return read;
}

// Gives "quorvantixel check-wheel [WHEEL] [options]" where the argument is optional, and just
// "quorvantixel samples" where both tables are empty.
std::string CommandSynopsis(const CommandSpec& command) {
  std::string text = std::string(kProgramName) + ' ' + std::string(command.name);
  for (const ArgumentSpec& argument : command.arguments) {
    text += argument.optional ? " [" : " ";
    text += argument.name;
    if (argument.optional) text += ']';
  }
  if (!command.options.empty()) text += " [options]";
  return text;
}

std::string CommandUsage(const CommandSpec& command) {
  std::string text = "  " + CommandSynopsis(command) + "\n";
  std::string_view description = command.description;
  // Depends on a line end closing the description, which UsageFits proves at build time. Without
  // one, end + 1 would wrap to 0, nothing would be removed and the loop would not end.
  while (!description.empty()) {
    const size_t end = description.find('\n');
    text += std::string(kIndent, ' ') + std::string(description.substr(0, end + 1));
    description.remove_prefix(end + 1);
  }
  for (const OptionSpec& option : command.options) text += OptionLine(option);
  return text;
}

std::string CompanionUsage() {
  std::string text;
  for (const CommandSpec& command : kCommands) text += CommandUsage(command);
  text += "  quorvantixel COMMAND --help, or quorvantixel help COMMAND\n" + std::string(kIndent, ' ') +
          "shows the usage of that command alone.\n";
  return text;
}

// Returns the status so that a caller can report and leave in one statement; BadArgument of the
// check command ignores it and returns false instead.
ExitStatus CommandLineError(std::ostream& err, const CommandSpec& command, std::string_view message) {
  // The message is wrapped, so that no line of it runs past a terminal's 80 columns.
  err << Wrapped(std::string(kProgramName) + ' ' + std::string(command.name) + ": " + std::string(message))
      << "Try '" << kProgramName << ' ' << command.name << " --help' for its usage.\n";
  return ExitStatus::UsageError;
}

}  // namespace qv
