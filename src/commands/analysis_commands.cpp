#include "commands/analysis_commands.h"

#include <array>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>

#include "analysis/analysis_run.h"
#include "analysis/prediction.h"
#include "analysis/ratings_report.h"
#include "commands/analysis_setup.h"
#include "core/program_files.h"
#include "core/program_name.h"
#include "core/text_lines.h"
#include "core/text_value.h"
#include "methods/catalogue.h"
#include "platform/error_report.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/streamed_report.h"

namespace qv {

namespace {

// What the fields of the screens take: "Amount of numbers:" and "Best: " two digits, "Minimum
// hits:" one digit 1..9, "Starting Method:" one letter A..J, "Predict for:" up to 8 characters
// from the blank to "Z", a method slot up to 3 characters from "0" to "Z".
constexpr size_t kTwoDigits = 2;
constexpr size_t kMethodCodeLength = 3;

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool AllBetween(std::string_view text, char low, char high) {
  for (char c : text)
    if (c < low || c > high) return false;
  return true;
}

// Up to `digits` decimal digits, as the screens' number fields take them (no sign).
std::optional<int> Digits(std::string_view text, size_t digits) {
  if (text.size() > digits || !AllBetween(text, '0', '9')) return std::nullopt;
  return ParseNumber<int>(text);
}

class AnalysisCommand {
 public:
  AnalysisCommand(std::string_view name, const CommandContext& context)
      : name_(name),
        predict_(name == kPredictCommand),
        out_(context.out),
        err_(context.err),
        directory_(context.directory) {}

  ExitStatus Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return ExitStatus::UsageError;
    const AnalysisSetup setup = LoadAnalysisSetup(directory_, results_, overrides_);
    if (!setup.ok()) {
      err_ << "quorvantixel " << name_ << ": " << EscapedText(results_) << ": " << RefusalText(setup) << "\n";
      return ExitStatus::Unusable;
    }
    if (!setup.predictForMatched)
      err_ << "quorvantixel " << name_ << ": no drawing's date begins with "
           << EscapedText(*overrides_.predictFor) << "; the next drawing is predicted\n";

    const Files files(directory_);
    // The reports go here: what an earlier copy stopped while writing them left goes first.
    files.TidyUp();
    AnalysisTables tables;
    PredictionList list;
    QuickPickGenerator generator;
    StreamedReport analysis(files, ReportFileName(ReportId::Analysis));
    ComputeAnalysis(setup.store, setup.options, tables, list, generator, analysis, AnalysisHooks{});
    analysis.Commit();
    if (!predict_) {
      Print(RatingsPrintout(tables, EscapedText(setup.store.resultsFileName)));
      return ExitStatus::Done;
    }
    ReportText prediction;
    const int32_t lines = WritePrediction(setup.store, setup.options, tables, list, generator, prediction);
    const std::string text = PredictionFileText(prediction.text(), lines);
    NewFile predictionFile = files.Create(ReportFileName(ReportId::Prediction), Settling::Report);
    predictionFile.Write(text);
    predictionFile.Commit();
    Print(PrintoutHeading("PREDICTIONS for file " + EscapedText(setup.store.resultsFileName)) + text +
          "\r\n\r\n");
    return ExitStatus::Done;
  }

 private:
  // The printout on standard output, with the line ends of this system, and a line wider than a
  // terminal (the combined pick of many numbers) wrapped as a printer of 80 columns would break it.
  void Print(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    out_ << WrappedLines(lines);
  }

  // The options of the table: analyze has the first five of predict's.
  bool ReadArguments(const CommandArguments& args) {
    if (args.Flag(OptionId::ShowNumbers)) overrides_.showNumbersWhileAnalysing = true;
    if (const auto amount = args.Value(OptionId::Amount)) {
      overrides_.amountOfNumbers = Digits(*amount, kTwoDigits);
      if (!overrides_.amountOfNumbers) return Usage("--amount takes a number of at most two digits");
    }
    if (const auto given = args.Value(OptionId::MinHits)) {
      const auto hits = Digits(*given, 1);
      if (!hits || *hits < 1) return Usage("--min-hits takes a digit 1 to 9");
      overrides_.minimumHits = hits;
    }
    if (const auto start = args.Value(OptionId::Start)) {
      const std::string upper = UpperCase(*start);
      if (upper.size() != 1 || FindFamily(upper[0]) == nullptr)
        return Usage(std::string("--start takes a method letter ") + kFirstFamily + " to " + kLastFamily);
      overrides_.startingMethod = upper[0];
    }
    if (const auto target = args.Value(OptionId::For)) {
      const std::string upper = UpperCase(*target);
      if (upper.size() > static_cast<size_t>(kPredictForLength) || !AllBetween(upper, ' ', 'Z'))
        return Usage("--for takes the beginning of a drawing's date (at most 8 characters) or next");
      overrides_.predictFor = upper;
    }
    if (predict_) {
      if (const auto best = args.Value(OptionId::Best)) {
        overrides_.bestMethodCount = Digits(*best, kTwoDigits);
        if (!overrides_.bestMethodCount) return Usage("--best takes a number of at most two digits");
      }
      if (const auto methods = args.Value(OptionId::Methods); methods && !TakeMethods(UpperCase(*methods)))
        return false;
    }
    if (args.plain.size() != 1) return Usage(std::string(name_) + " takes one RESULTS file");
    results_ = args.plain[0];
    return true;
  }

  // Method codes separated by commas, one a slot, as Choose Methods takes them; a code the
  // screen would refuse is refused here.
  bool TakeMethods(std::string_view list) {
    std::vector<MethodNumber> methods;
    while (!list.empty()) {
      const size_t comma = list.find(',');
      const std::string_view code = list.substr(0, comma);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      const MethodNumber method = ChosenMethodFromCode(code);
      if (code.size() > kMethodCodeLength || !AllBetween(code, '0', 'Z') || method.family == ' ')
        return Usage("--methods takes method codes such as A12, separated by commas");
      methods.push_back(method);
    }
    if (methods.size() > static_cast<size_t>(kChosenMethodSlots))
      return Usage("--methods takes at most 10 methods");
    overrides_.chosenMethods = methods;
    return true;
  }

  bool Usage(const std::string& message) {
    CommandLineError(err_, *FindCommand(name_), message);
    return false;
  }

  std::string_view name_;
  bool predict_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path directory_;
  std::string results_;
  OptionOverrides overrides_;
};

}  // namespace

ExitStatus RunAnalyzeCommand(const CommandArguments& args, const CommandContext& context) {
  return AnalysisCommand(kAnalyzeCommand, context).Run(args);
}

ExitStatus RunPredictCommand(const CommandArguments& args, const CommandContext& context) {
  return AnalysisCommand(kPredictCommand, context).Run(args);
}

}  // namespace qv
