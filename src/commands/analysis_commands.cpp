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
#include "core/message_texts.h"
#include "core/program_files.h"
#include "core/program_name.h"
#include "methods/catalogue.h"
#include "platform/error_report.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/streamed_report.h"

namespace qv {

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;

// What the fields of the screens take: "Amount of numbers:" and "Best: " two digits, "Minimum
// hits:" one digit 1..9, "Starting Method:" one letter A..J, "Predict for:" up to 8 characters
// from the blank to "Z", a method slot up to 3 characters from "0" to "Z".
constexpr size_t kTwoDigits = 2;
constexpr size_t kPredictForLength = 8;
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
  if (text.empty() || text.size() > digits || !AllBetween(text, '0', '9')) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

class AnalysisCommand {
 public:
  AnalysisCommand(std::string_view name, std::ostream& out, std::ostream& err,
                  std::filesystem::path directory)
      : name_(name),
        predict_(name == kPredictCommand),
        out_(out),
        err_(err),
        directory_(std::move(directory)) {}

  int Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return kUsageErrorStatus;
    const AnalysisSetup setup = LoadAnalysisSetup(directory_, results_, overrides_);
    if (!setup.ok()) {
      err_ << "quorvantixel " << name_ << ": " << MessageText(setup.message) << "\n";
      return kRefused;
    }
    if (!setup.predictForMatched)
      err_ << "quorvantixel " << name_ << ": no drawing's date begins with " << *overrides_.predictFor
           << "; the next drawing is predicted\n";

    const Files files(directory_);
    AnalysisTables tables;
    PredictionList list;
    QuickPickGenerator generator;
    StreamedReport analysis(files, ReportFileName(ReportId::Analysis));
    ComputeAnalysis(setup.store, setup.options, tables, list, generator, analysis, AnalysisHooks{});
    analysis.Commit();
    if (!predict_) {
      Print(RatingsPrintout(tables, setup.store.resultsFileName));
      return kDone;
    }
    ReportText prediction;
    const int32_t lines = WritePrediction(setup.store, setup.options, tables, list, generator, prediction);
    const std::string text = PredictionFileText(prediction.text(), lines);
    NewFile predictionFile = files.Create(ReportFileName(ReportId::Prediction), Settling::Report);
    predictionFile.Write(text);
    predictionFile.Commit();
    Print(PrintoutHeading("PREDICTIONS for file " + setup.store.resultsFileName) + text + "\r\n\r\n");
    return kDone;
  }

 private:
  // The printout on standard output, with the line ends of this system.
  void Print(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    out_ << lines;
  }

  bool ReadArguments(const CommandArguments& args) {
    for (const CommandArguments::Given& given : args.options) {
      const std::string_view option = given.option->name;
      if (!given.option->value.empty() && !given.value) return Usage(std::string(option) + " takes a value");
      if (!TakeOption(option, given.value.value_or(""))) return false;
    }
    if (args.plain.size() != 1) return Usage(std::string(name_) + " takes one RESULTS file");
    results_ = args.plain[0];
    return true;
  }

  bool TakeOption(std::string_view option, const std::string& value) {
    const std::string upper = UpperCase(value);
    if (option == "--amount") {
      overrides_.amountOfNumbers = Digits(value, kTwoDigits);
      return overrides_.amountOfNumbers || Usage("--amount takes a number of at most two digits");
    }
    if (option == "--min-hits") {
      const auto hits = Digits(value, 1);
      if (!hits || *hits < 1) return Usage("--min-hits takes a digit 1 to 9");
      overrides_.minimumHits = hits;
      return true;
    }
    if (option == "--start") {
      if (upper.size() != 1 || upper[0] < 'A' || upper[0] > 'J')
        return Usage("--start takes a method letter A to J");
      overrides_.startingMethod = upper[0];
      return true;
    }
    if (option == "--show-numbers") {
      overrides_.showNumbersWhileAnalysing = true;
      return true;
    }
    if (option == "--for") {
      if (upper.size() > kPredictForLength || !AllBetween(upper, ' ', 'Z'))
        return Usage("--for takes the beginning of a drawing's date (at most 8 characters) or next");
      overrides_.predictFor = upper;
      return true;
    }
    if (option == "--best") {
      overrides_.bestMethodCount = Digits(value, kTwoDigits);
      return overrides_.bestMethodCount || Usage("--best takes a number of at most two digits");
    }
    return TakeMethods(upper);  // --methods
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

int RunAnalysisCommand(std::string_view name, const CommandArguments& args, std::ostream& out,
                       std::ostream& err, const std::filesystem::path& directory) {
  try {
    return AnalysisCommand(name, out, err, directory).Run(args);
  } catch (const IoError& e) {
    err << IoErrorReport(e) << "\n";
    return kRefused;
  } catch (const std::exception& e) {
    err << "quorvantixel " << name << ": stopped: " << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace qv
