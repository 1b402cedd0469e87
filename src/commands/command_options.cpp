#include "commands/command_options.h"

#include <array>
#include <ostream>

namespace qv {

namespace {

constexpr std::string_view kProgramName = "quorvantixel";

constexpr std::array<OptionSpec, 2> kProgramOptions = {{
    {"--help", "", ValueKind::None, "show this usage"},
    {"--version", "", ValueKind::None, "show the version"},
}};

constexpr OptionSpec kHelpOption = {"--help", "", ValueKind::None, "show this command's usage"};

// ---- import ----
constexpr std::array<ArgumentSpec, 2> kImportArguments = {{
    {"SOURCE", ValueKind::File},
    {"NAME", ValueKind::ResultsFile},
}};
constexpr std::array<OptionSpec, 9> kImportOptions = {{
    {"--numbers", "N", ValueKind::Number, "take the first N numbers after the date"},
    {"--columns", "A-B", ValueKind::Number, "the numbers are in columns A to B (counted from 1)"},
    {"--bonus", "NAME2", ValueKind::ResultsFile, "write the second pool (red ball, stars) as NAME2"},
    {"--date-format", "MDY", ValueKind::Choice, "dates are month/day/year (DMY: day/month/year)", "MDY DMY"},
    {"--split-digits", "", ValueKind::None, "read each digit as a number (471 is 4 7 1)"},
    {"--zero-as", "N", ValueKind::Number, "write every 0 as N (else a digit game's 0 is 10)"},
    {"--keep", "N", ValueKind::Number, "keep the most recent N drawings (1 to 200)"},
    {"--strict", "", ValueKind::None, "write nothing when a line of SOURCE is refused"},
    {"--force", "", ValueKind::None, "replace NAME (and NAME2) when it exists"},
}};

// ---- check-wheel ----
constexpr std::array<ArgumentSpec, 1> kCheckWheelArguments = {{
    {"WHEEL", ValueKind::WheelReport, true},
}};
constexpr std::array<OptionSpec, 1> kCheckWheelOptions = {{
    {"--index", "N", ValueKind::Number, "of a printed copy, the Nth wheel (else the last)"},
}};

// ---- analyze and predict ----
constexpr std::array<ArgumentSpec, 1> kAnalysisArguments = {{
    {"RESULTS", ValueKind::ResultsFile},
}};
// predict takes them all, analyze the first five.
constexpr std::array<OptionSpec, 7> kPredictOptions = {{
    {"--amount", "K", ValueKind::Number, "the amount of numbers each method names"},
    {"--min-hits", "M", ValueKind::Number, "the hits of a drawing that count (1 to 9)"},
    {"--start", "L", ValueKind::Choice, "the family the analysis starts with (A to J)",
     "A B C D E F G H I J"},
    {"--show-numbers", "", ValueKind::None, "the numbers of every hit shown in the report"},
    {"--for", "DATE", ValueKind::Text, "the drawing whose date begins with DATE, or next"},
    {"--best", "B", ValueKind::Number, "how many of the best-rated methods predict (0 to 99)"},
    {"--methods", "A12,B5,...", ValueKind::Text, "up to ten methods of one's own, as Choose Methods"},
}};
constexpr std::span<const OptionSpec> kAnalyzeOptions(kPredictOptions.data(), 5);

// ---- backtest ----
constexpr std::array<ArgumentSpec, 1> kBacktestArguments = {{
    {"RESULTS", ValueKind::ResultsFile},
}};
constexpr std::array<OptionSpec, 12> kBacktestOptions = {{
    {"--amount", "K", ValueKind::Number, "numbers each method predicts (saved: quorvant.cfg)"},
    {"--min-hits", "M", ValueKind::Number, "hits that make a method count (saved: quorvant.cfg)"},
    {"--best", "B", ValueKind::Number, "best methods the prediction uses (saved: quorvant.cfg)"},
    {"--range", "N", ValueKind::Number, "the game's numbers are 1..N (default: the largest)"},
    {"--trials", "R", ValueKind::Number, "fair histories to compare with (default 1000)"},
    {"--seed", "S", ValueKind::Number, "seed of the fair histories (default 1993)"},
    {"--from", "T", ValueKind::Number, "follow the advice from drawing T on (default 6)"},
    {"--threads", "N", ValueKind::Number, "threads to run on (default: every core)"},
    {"--json", "", ValueKind::None, "the figures as one JSON object"},
    {"--quiet", "", ValueKind::None, "no progress line on standard error"},
    {"--html", "FILE", ValueKind::NewFile, "also the figures as pictures: one HTML page, FILE"},
    {"--force", "", ValueKind::None, "replace FILE when it is not an earlier report"},
}};

// ---- wheel ----
constexpr std::array<ArgumentSpec, 1> kWheelArguments = {{
    {"NUMBERS", ValueKind::Number},
}};
constexpr std::array<OptionSpec, 9> kWheelOptions = {{
    {"--pick", "K", ValueKind::Number, "K numbers a ticket (2 to 9)"},
    {"--guarantee", "G", ValueKind::Number, "G of them on a ticket if K are drawn (1 to K)"},
    {"--seconds", "S", ValueKind::Number, "search for at most S seconds (default 10)"},
    {"--seed", "N", ValueKind::Number, "seed of the search (default 1)"},
    {"--threads", "N", ValueKind::Number, "search on N threads (default: one a core)"},
    {"--steps", "N", ValueKind::Number, "stop each thread after N steps, not by the time"},
    {"-o", "FILE", ValueKind::NewFile, "the wheel report to write (default best.lot)"},
    {"--force", "", ValueKind::None, "replace FILE when it exists"},
    {"--quiet", "", ValueKind::None, "no progress line on standard error"},
}};

constexpr std::array<CommandSpec, 7> kCommands = {{
    {"import", kImportArguments,
     "Makes the results file NAME in the current directory from a draw history\n"
     "SOURCE (a file, or - for standard input): comma, semicolon, tab or blank\n"
     "separated text, drawings in any order, a header row and extra columns\n"
     "allowed. Columns whose header names a bonus, a multiplier, the jackpot or\n"
     "the like are left out. Keeps the most recent 200 drawings, oldest first.\n",
     kImportOptions},
    {"check-wheel", kCheckWheelArguments,
     "Shows what the tickets of a wheel report cover (default: wheel.lot of the\n"
     "current directory; - for standard input; a printed copy such as lpt1.prn):\n"
     "for m drawn numbers among the wheeled ones, how often the best ticket\n"
     "holds at least k of them, and the least it holds. Exit status 3 when the\n"
     "wheel does not keep its promise.\n",
     kCheckWheelOptions},
    {"analyze", kAnalysisArguments,
     "Tests every method against the past drawings of the results file\n"
     "RESULTS as \"Analyze Methods\" does: writes analysis.lot and prints the\n"
     "methods ratings. An option not given is the one saved in quorvant.cfg,\n"
     "which stays as it is.\n",
     kAnalyzeOptions},
    {"predict", kAnalysisArguments,
     "Analyses as analyze does, then predicts as \"Predict!\" does with the\n"
     "best methods and the methods named: writes analysis.lot and predict.lot\n"
     "and prints the prediction.\n",
     kPredictOptions},
    {"backtest", kBacktestArguments,
     "Tests whether any method, or the program's own advice, did better than\n"
     "chance on RESULTS: the ratings beside those of R fair histories of the\n"
     "same game, and the prediction followed drawing by drawing beside its\n"
     "exact chance.\n",
     kBacktestOptions},
    {"wheel", kWheelArguments,
     "Searches for a wheel with fewer tickets than the wheeling system builds\n"
     "and the same promise: G if K are drawn. NUMBERS are up to 18 numbers of\n"
     "1..99, as 1-18 or 3,7,12,... The wheel found is proved as check-wheel\n"
     "counts and written as a wheel report.\n",
     kWheelOptions},
    {"samples",
     {},
     "Copies the sample results files and methods.txt installed with the program\n"
     "into the current directory, never over a file that is there.\n",
     {}},
}};

// The usage's layout: a command's lines are indented by six, an option's help starts in
// column 27, or on a line of its own when the option and its value are longer.
constexpr size_t kIndent = 6;
constexpr size_t kOptionColumn = 20;
constexpr size_t kLineWidth = 80;

constexpr size_t OptionWidth(const OptionSpec& option) {
  return option.name.size() + (option.value.empty() ? 0 : option.value.size() + 1);
}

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
      if (end == std::string_view::npos || kIndent + end > kLineWidth) return false;
      text.remove_prefix(end + 1);
    }
  }
  return true;
}
static_assert(UsageFits(),
              "a line of the usage is wider than 80 columns, or a description line lacks its end");

std::string OptionLine(const OptionSpec& option) {
  std::string line(kIndent, ' ');
  line += option.name;
  if (!option.value.empty()) line += ' ' + std::string(option.value);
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
  if (name == kHelpOption.name) return &kHelpOption;
  for (const OptionSpec& option : command.options)
    if (option.name == name) return &option;
  return nullptr;
}

bool CommandArguments::Has(std::string_view name) const {
  for (const Given& given : options)
    if (given.option->name == name) return true;
  return false;
}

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
    if (!arg.starts_with("--") && !shortOption) {
      read.plain.push_back(arg);
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec* option = FindOption(command, name);
    if (option == nullptr) {
      read.error = "unknown option " + std::string(name);
      return read;
    }
    CommandArguments::Given given{option, std::nullopt};
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        read.error = std::string(name) + " takes no value";
        return read;
      }
    } else if (equals != std::string::npos) {
      given.value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      given.value = args[++i];
    }
    if (option == &kHelpOption) read.help = true;
    read.options.push_back(std::move(given));
  }
  return read;
}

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
  text += "  quorvantixel COMMAND --help\n" + std::string(kIndent, ' ') +
          "shows the usage of that command alone.\n";
  return text;
}

int CommandLineError(std::ostream& err, const CommandSpec& command, std::string_view message) {
  err << kProgramName << ' ' << command.name << ": " << message << "\nUsage:\n" << CommandUsage(command);
  return 2;
}

}  // namespace qv
