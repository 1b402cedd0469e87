/*
 * Checks tickets from one file against drawings of a results file and prints the figures as text
 * or JSON. A CheckCommand serves one run: ReadArguments turns the command line into members, and
 * the later steps of Run read their choices from those, so it has to succeed first. The tickets
 * are read before the results, Drawings picks which drawings count, and CheckTickets compares the
 * two. Nothing reaches standard output until all of that has worked; a failure ends the run with a
 * message on the error stream and a status.
 */
#include "commands/check_command.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "commands/analysis_setup.h"
#include "commands/companion_commands.h"
#include "core/message_texts.h"
#include "core/text_lines.h"
#include "core/text_value.h"
#include "results/ticket_check.h"
#include "results/ticket_check_report.h"
#include "results/ticket_reading.h"

namespace qv {

namespace {

// A file with exactly this many tickets is still accepted. The message in Run spells the number
// out, so the two have to change together.
constexpr size_t kMostTickets = 100'000;

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

class CheckCommand {
 public:
  explicit CheckCommand(const CommandContext& context)
      : out_(context.out), err_(context.err), directory_(context.directory), input_(context.input) {}

  ExitStatus Run(const CommandArguments& args) {
    if (!ReadArguments(args)) return ExitStatus::UsageError;

    const CommandInput input = ReadCommandInput(directory_, tickets_, input_);
    if (!input.error.empty()) return Unusable(EscapedText(tickets_) + ": " + input.error);
    const TicketReading reading = ReadTickets(input.text, index_);
    if (!reading.ok()) {
      std::string where = EscapedText(tickets_);
      if (reading.errorLine > 0) where += ", line " + std::to_string(reading.errorLine);
      return Unusable(where + ": " + reading.error);
    }
    if (reading.tickets.size() > kMostTickets)
      return Unusable(EscapedText(tickets_) + ": holds more than 100000 tickets");

    // The results file as the program reads it; a file too short to analyse still checks.
    const AnalysisSetup setup = LoadAnalysisSetup(directory_, results_);
    // NotEnoughData is let through, so the store may be short or even empty from here on; the next
    // two tests refuse what cannot be compared at all.
    if (!setup.ok() && setup.message != message::NotEnoughData)
      return Unusable(EscapedText(results_) + ": " + std::string(MessageText(setup.message)));
    const DrawingStore& store = setup.store;
    if (store.drawingCount == 0) return Unusable(EscapedText(results_) + ": holds no drawings");
    if (store.picksPerDrawing == 0) return Unusable(EscapedText(results_) + ": holds dates without numbers");
    // Only --date can leave this empty: the store has at least one drawing by now, and without a
    // date at least the latest is chosen. That is why the message names date_.
    const std::vector<int> drawings = Drawings(store);
    if (drawings.empty())
      return Unusable(EscapedText(results_) + ": holds no drawing dated " + EscapedText(date_));

    std::vector<std::vector<int>> numbers;
    numbers.reserve(reading.tickets.size());
    for (const Ticket& t : reading.tickets) numbers.push_back(t.numbers);
    const TicketCheck check = CheckTickets(numbers, store, drawings);
    TicketCheckInput report;
    report.ticketsFile = tickets_;
    report.resultsFile = results_;
    // The report points at reading and check, locals of this method, so its text has to be made
    // before Run returns.
    report.reading = &reading;
    report.check = &check;
    report.prizes = prizes_;
    report.costCents = cost_;
    out_ << (json_ ? TicketCheckJson(report) : TicketCheckText(report)) << std::flush;
    return ExitStatus::Done;
  }

 private:
  bool ReadArguments(const CommandArguments& args) {
    json_ = args.Flag(OptionId::Json);
    all_ = args.Flag(OptionId::All);
    int chosen = all_ ? 1 : 0;  // --last, --date and --all: at most one
    if (const auto value = args.Value(OptionId::Last)) {
      // What is not a number becomes 0 and is refused together with 0 and negative counts.
      const int n = ParseNumber<int>(*value).value_or(0);
      if (n < 1) return BadArgument("--last takes a count of 1 or more drawings");
      last_ = std::min(n, static_cast<int>(kMaxDrawings));
      ++chosen;
    }
    if (const auto value = args.Value(OptionId::Date)) {
      // An empty date_ means that --date was not given, so "--date=" has to be refused here;
      // Drawings would otherwise fall back to the latest drawing.
      if (value->empty()) return BadArgument("--date takes the date of a drawing");
      date_ = *value;
      ++chosen;
    }
    if (const auto value = args.Value(OptionId::Index)) {
      // index_ stays 0 when the option is absent, so a given 0 is refused rather than passed on as
      // if nothing had been said.
      index_ = ParseNumber<int>(*value).value_or(0);
      if (index_ < 1) return BadArgument("--index takes the number of a printout, counted from 1");
    }
    if (const auto value = args.Value(OptionId::Prizes)) {
      prizes_ = ReadPrizes(*value);
      if (!prizes_) return BadArgument("--prizes takes counts matched and amounts, as 3=10,4=100,6=jackpot");
    }
    if (const auto value = args.Value(OptionId::Cost)) {
      cost_ = ReadAmount(*value);
      if (!cost_) return BadArgument("--cost takes the amount a ticket costs, as 2 or 2.50");
    }
    if (chosen > 1) return BadArgument("give one of --last, --date and --all");
    if (args.plain.size() != 2) return BadArgument("check takes TICKETS and RESULTS");
    tickets_ = args.plain[0];
    results_ = args.plain[1];
    return true;
  }

  // The drawings to check, oldest first: every one, the latest N, or those of a date (the ones
  // dated so, else the ones whose date begins so, in any case).
  std::vector<int> Drawings(const DrawingStore& store) const {
    std::vector<int> drawings;
    const int count = store.drawingCount;
    if (!date_.empty()) {
      for (int d = 1; d <= count; ++d)
        if (SameText(store.dates[static_cast<size_t>(d)], date_)) drawings.push_back(d);
      // Beginnings are tried only when no date matches as a whole. With 1/1 given, and no drawing
      // dated just that, 1/1/91 and 1/12/91 both match.
      if (drawings.empty())
        for (int d = 1; d <= count; ++d) {
          const std::string& date = store.dates[static_cast<size_t>(d)];
          if (date.size() >= date_.size() && SameText(std::string_view(date).substr(0, date_.size()), date_))
            drawings.push_back(d);
        }
      return drawings;
    }
    // With 50 drawings and --last 3 the first is 50 - 3 + 1 = 48, giving 48, 49 and 50. A count
    // larger than the file would go below 1, hence the max.
    const int first = all_ ? 1 : std::max(1, count - last_ + 1);
    for (int d = first; d <= count; ++d) drawings.push_back(d);
    return drawings;
  }

  bool BadArgument(const std::string& message) {
    CommandLineError(err_, *FindCommand(kCheckCommand), message);
    return false;
  }
  ExitStatus Unusable(const std::string& message) {
    err_ << Wrapped("quorvantixel check: " + message);
    return ExitStatus::Unusable;
  }

  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path directory_;
  std::istream* input_;
  std::string tickets_, results_, date_;
  int last_ = 1;
  bool all_ = false;
  int index_ = 0;
  std::optional<PrizeTable> prizes_;
  std::optional<int64_t> cost_;
  bool json_ = false;
};

}  // namespace

ExitStatus RunCheckCommand(const CommandArguments& args, const CommandContext& context) {
  return CheckCommand(context).Run(args);
}

}  // namespace qv
