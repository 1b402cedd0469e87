/*
 * Lays out a finished ticket check as text or as one JSON object; the matching is done beforehand,
 * and PrizesOf is called here just for the money totals. Both renderers dereference the reading
 * and check pointers untested, so both must be set, and they must come from the same tickets,
 * because ticket indexes in the check pick names out of the reading. The text goes from the
 * heading through notes, drawings and table to the prizes, which appear when a prize table or a
 * cost was given. The text cuts long lists of tickets short and names them, while the JSON keeps
 * them whole and numbers them from 1.
 */
#include "results/ticket_check_report.h"

#include <cstdio>

#include "core/json_writer.h"
#include "core/text_lines.h"
#include "core/text_value.h"

namespace qv {

namespace {

constexpr size_t kNotesShown = 10;       // tickets no drawing can match in full, listed by name
constexpr size_t kBestTicketsShown = 6;  // a drawing's best tickets, listed by name
// Below this, three decimals could print 0.0004 as 0.000, which would read as impossible.
constexpr double kSmallestShownChance = 0.001;

// The arguments must fit the format as for printf. A result beyond 255 characters is cut; the
// longest use here, a table row of four columns, needs about 60.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Items after a first text, each kept whole and apart by `gap`, in lines of at most the width;
// the lines after the first are indented by `indent`.
std::string Lined(std::string first, const std::vector<std::string>& items, std::string_view gap,
                  size_t indent) {
  std::string out;
  std::string line = std::move(first);
  bool fresh = true;  // nothing of the items on the line yet
  for (const std::string& item : items) {
    // The gap counts only when something precedes the item on its line: a line of 78 takes a gap
    // of 1 and an item of 1 (80), but an item of 2 would make 81 and moves down.
    const size_t needed = (fresh ? 0 : gap.size()) + item.size();
    // A line that holds no item yet is not broken, so an item wider than the line is printed
    // over-long instead of leaving an empty line before it.
    if (!fresh && line.size() + needed > kTicketCheckWidth) {
      out += line + '\n';
      line.assign(indent, ' ');
      fresh = true;
    }
    if (!fresh) line += gap;
    line += item;
    fresh = false;
  }
  // With no items the first text still comes out as a line of its own.
  return out + line + '\n';
}

// For a printed copy the kind is put last, as in "printout 2 of 3 of a printed copy, a wheel
// report".
std::string SourceText(const TicketReading& r) {
  std::string what;
  switch (r.source) {
    case TicketSource::Wheel: what = "a wheel report"; break;
    case TicketSource::Prediction: what = "a prediction report"; break;
    case TicketSource::List: what = "a list of tickets"; break;
  }
  if (r.printed)
    what = "printout " + std::to_string(r.printoutIndex) + " of " + std::to_string(r.printoutCount) +
           " of a printed copy, " + what;
  return what;
}

// The upper end is the range itself whether or not 0 is drawn, so a digit game with range 9 reads
// 0..9.
std::string GameText(const GameModel& g) {
  std::string text = Plural(g.picks, "number", "numbers") + " a drawing of " + (g.zero ? "0" : "1") + ".." +
                     std::to_string(g.range);
  text += g.repeats ? ", a number may come twice" : ", all different";
  return text;
}

std::string NumbersText(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(n);
  }
  return text;
}

// The test is made before rounding: 0.0009 gives "<0.001", 0.001 gives "0.001", and 0.9996 rounds
// up to "1.000".
std::string Chance(double p) {
  return p < kSmallestShownChance ? "<0.001" : Format("%.3f", p);
}

// The index counts from 0 and is not checked, so it must lie within the reading's tickets.
std::string TicketName(const TicketCheckInput& in, int ticket) {
  return EscapedText(in.reading->tickets[static_cast<size_t>(ticket)].name);
}

std::string NotesText(const TicketCheckInput& in) {
  const TicketCheck& c = *in.check;
  std::string out;
  for (size_t i = 0; i < c.notes.size() && i < kNotesShown; ++i) {
    const TicketNote& n = c.notes[i];
    std::string line = TicketName(in, n.ticket) + " (" +
                       NumbersText(in.reading->tickets[static_cast<size_t>(n.ticket)].numbers) + ")";
    // Numbers outside the game take precedence: a ticket that also holds too many is told just the
    // first reason. A note without them is taken to mean too many distinct numbers.
    if (!n.outside.empty())
      line += " holds " + NumbersText(n.outside) + ", which the game never draws";
    else
      line += " holds " + std::to_string(n.distinct) + " numbers, more than a drawing's " +
              std::to_string(c.game.picks);
    out += Wrapped(line + ": no drawing can match it in full.", kTicketCheckWidth);
  }
  // The rest are counted, not named: 13 notes give ten sentences and a remainder of 3.
  if (c.notes.size() > kNotesShown)
    out += Plural(static_cast<int64_t>(c.notes.size() - kNotesShown), "more ticket", "more tickets") +
           " no drawing can match in full.\n";
  return out;
}

std::string DrawingText(const TicketCheckInput& in, const CheckedDrawing& d) {
  std::vector<std::string> numbers;
  for (int n : d.numbers) numbers.push_back(std::to_string(n));
  std::string out = Lined(EscapedText(d.date) + "  ", numbers, " ", 4);
  std::vector<std::string> best;
  // The semicolon depends on the full count, not on the names shown: with 8 best tickets all six
  // names carry one, and "and 2 more" follows.
  for (size_t i = 0; i < d.bestTickets.size() && i < kBestTicketsShown; ++i)
    best.push_back(TicketName(in, d.bestTickets[i]) + (i + 1 < d.bestTickets.size() ? ";" : ""));
  if (d.bestTickets.size() > kBestTicketsShown)
    best.push_back("and " + std::to_string(d.bestTickets.size() - kBestTicketsShown) + " more");
  out += Lined("  best: " + Plural(d.best, "number", "numbers") + ", ", best, " ", 4);
  std::vector<std::string> counts;
  // Counts with no ticket are left out of the text; the JSON keeps them, because there the
  // position alone tells k.
  for (size_t k = 0; k < d.byMatched.size(); ++k)
    if (d.byMatched[k] > 0) counts.push_back(std::to_string(k) + ": " + std::to_string(d.byMatched[k]));
  out += Lined("  tickets by numbers matched:  ", counts, "  ", 4);
  return out;
}

std::string TableText(const TicketCheck& c) {
  // Held in 64 bits so that drawings times tickets, below, is not multiplied as int, where large
  // inputs could overflow.
  const auto drawings = static_cast<int64_t>(c.checked.size());
  std::string out = Wrapped("Over " + Plural(drawings, "drawing", "drawings") + " and " +
                                Plural(c.tickets, "ticket", "tickets") + ": " +
                                Plural(drawings * c.tickets, "ticket-drawing", "ticket-drawings") + ".",
                            kTicketCheckWidth);
  // Headings and rows share one format so the columns stay aligned. That is why the figures are
  // turned into strings first; those temporaries live until the whole statement ends, so their
  // c_str() pointers hold through the call.
  constexpr const char* kColumns = "  %7s  %15s  %12s  %16s\n";
  out += Format(kColumns, "Numbers", "Ticket-drawings", "By chance", "Chance of at");
  out += Format(kColumns, "matched", "that matched", "(expected)", "least as many");
  for (const MatchedRow& row : c.matched)
    out += Format(kColumns, std::to_string(row.numbers).c_str(), std::to_string(row.observed).c_str(),
                  Format("%.3f", row.expected).c_str(), Chance(row.atLeastAsMany).c_str());
  // The wording follows the game's kind, as the expected counts do: positions drawn independently
  // when numbers may repeat, otherwise a draw without replacement.
  const std::string chance =
      c.game.repeats ? "binomial: each of the " + std::to_string(c.game.picks) +
                           " positions holds one of a ticket's numbers with the chance of its share of the " +
                           std::to_string(c.game.Outcomes()) + " numbers"
                     : "hypergeometric: " + std::to_string(c.game.picks) + " numbers drawn of " +
                           std::to_string(c.game.Outcomes());
  // This choice concerns the last column alone; the expected counts are exact either way.
  const std::string tail =
      c.exactChance
          ? "exact, every way the drawings can fall on the tickets' numbers counted, the tickets of a "
            "drawing together."
          : "with the ticket-drawings taken as independent; tickets that share numbers match "
            "together, so for a wheel read it as a guide.";
  out += Wrapped("By chance: the exact expectation (" + chance + "). Chance of at least as many: " + tail,
                 kTicketCheckWidth);
  return out;
}

std::string PrizesText(const TicketCheckInput& in) {
  const TicketCheck& c = *in.check;
  const auto drawings = static_cast<int64_t>(c.checked.size());
  std::string out;
  // With a cost but no prizes, an empty table without a jackpot lets PrizesOf still work out the
  // cost; its winnings are then not printed.
  const PrizeTable table = in.prizes.value_or(PrizeTable{});
  const PrizeOutcome o = PrizesOf(c, table, in.costCents.value_or(0));
  if (in.prizes) {
    std::string listed = "Prizes:";
    bool first = true;
    for (size_t k = 0; k < table.amount.size(); ++k) {
      const bool jackpot = static_cast<int>(k) == table.jackpot;
      // The jackpot's count may have no amount, so it must be let through here and told apart
      // before the amount is dereferenced. "3=10,6=jackpot" lists 3 numbers at 10 and 6 numbers as
      // the jackpot.
      if (!table.amount[k] && !jackpot) continue;
      listed += first ? " " : ", ";
      listed += Plural(static_cast<int64_t>(k), "number", "numbers") + " " +
                (jackpot ? std::string("the jackpot") : AmountText(*table.amount[k]));
      first = false;
    }
    out += Wrapped(listed + ".", kTicketCheckWidth);
    out += Wrapped("Won " + AmountText(o.won) + " over the drawings checked; chance gives " +
                       AmountText(o.expectedWon) + " on average.",
                   kTicketCheckWidth, 2);
    // Jackpots are counted, not paid into the sum above. Their expectation needs six decimals:
    // 10000 ticket-drawings of a 6 of 49 lotto expect about 0.000715 of them.
    if (table.jackpot >= 0)
      out += Wrapped("Jackpots won: " + std::to_string(o.jackpots) + "; chance gives " +
                         Format("%.6f", o.expectedJackpots) + " on average.",
                     kTicketCheckWidth, 2);
  }
  // The total covers every ticket on every drawing: 3 tickets on 10 drawings at 200 cents cost
  // 6000 cents, shown as 60.
  if (in.costCents) {
    out += Wrapped("Cost: " + Plural(c.tickets, "ticket", "tickets") + " on " +
                       Plural(drawings, "drawing", "drawings") + " at " + AmountText(*in.costCents) +
                       " a ticket: " + AmountText(o.cost) + ".",
                   kTicketCheckWidth, 2);
    if (in.prizes) {
      // Negative when the tickets cost more than they won. Both terms are whole cents, while
      // chance's figure beside it keeps fractions and so goes through the double form of
      // AmountText.
      const int64_t net = o.won - o.cost;
      out += Wrapped("Won less cost: " + AmountText(net) + "; chance gives " +
                         AmountText(o.expectedWon - static_cast<double>(o.cost)) +
                         (table.jackpot >= 0 ? " (jackpots apart)." : "."),
                     kTicketCheckWidth, 2);
    }
  }
  // Closes the section even when a cost alone was given.
  out += Wrapped(
      "What the tickets would have won on past drawings says nothing of the next drawing: every drawing "
      "is a new one, and no ticket is more likely to win than chance gives.",
      kTicketCheckWidth);
  return out;
}

}  // namespace

std::string TicketCheckText(const TicketCheckInput& in) {
  const TicketCheck& c = *in.check;
  std::string out = Wrapped("Checked " + Plural(c.tickets, "ticket", "tickets") + " of " +
                                EscapedText(in.ticketsFile) + " (" + SourceText(*in.reading) + ") against " +
                                EscapedText(in.resultsFile) + " (" + GameText(c.game) + ").",
                            kTicketCheckWidth);
  out += NotesText(in);
  for (const CheckedDrawing& d : c.checked) out += DrawingText(in, d);
  out += TableText(c);
  // The same condition guards the JSON's "prizes" object; change both together.
  if (in.prizes || in.costCents) out += PrizesText(in);
  return out;
}

std::string TicketCheckJson(const TicketCheckInput& in) {
  const TicketCheck& c = *in.check;
  std::string out;
  // The writer appends to `out`, and every Open needs its matching Close, with ']' for the arrays.
  Json j(out);
  j.Open();
  j.Key("file").Value(std::string_view(in.ticketsFile));
  j.Key("results").Value(std::string_view(in.resultsFile));
  j.Key("game").Open();
  j.Key("picks").Value(c.game.picks);
  j.Key("range").Value(c.game.range);
  j.Key("repeats").Value(c.game.repeats);
  j.Key("zero").Value(c.game.zero);
  j.Close();
  j.Key("tickets").Open('[');
  for (const Ticket& t : in.reading->tickets) {
    j.Open();
    j.Key("name").Value(std::string_view(t.name));
    j.Key("numbers").Numbers(t.numbers);
    j.Close();
  }
  j.Close(']');
  j.Key("not_in_full").Open('[');
  for (const TicketNote& n : c.notes) j.Value(n.ticket + 1);
  j.Close(']');
  j.Key("drawings").Value(static_cast<int>(c.checked.size()));
  j.Key("checked").Open('[');
  for (const CheckedDrawing& d : c.checked) {
    j.Open();
    j.Key("date").Value(std::string_view(d.date));
    j.Key("numbers").Numbers(d.numbers);
    j.Key("best").Value(d.best);
    std::vector<int> best;
    for (int t : d.bestTickets) best.push_back(t + 1);
    j.Key("best_tickets").Numbers(best);
    j.Key("by_matched").Open('[');
    // Zeros are written too, so the first entry is for k = 0 and the entry's place gives k.
    for (int64_t n : d.byMatched) j.Value(n);
    j.Close(']');
    j.Close();
  }
  j.Close(']');
  j.Key("at_least_as_many_exact").Value(c.exactChance);
  j.Key("matched").Open('[');
  for (const MatchedRow& row : c.matched) {
    j.Open();
    j.Key("numbers").Value(row.numbers);
    j.Key("observed").Value(row.observed);
    j.Key("expected").Value(row.expected);
    j.Key("at_least_as_many").Value(row.atLeastAsMany);
    j.Close();
  }
  j.Close(']');
  if (in.prizes || in.costCents) {
    const PrizeTable table = in.prizes.value_or(PrizeTable{});
    const PrizeOutcome o = PrizesOf(c, table, in.costCents.value_or(0));
    // Amounts leave as whole units, not cents: 1250 becomes 12.5.
    constexpr double kCents = 100;
    j.Key("prizes").Open();
    // Keys appear just for what was given, so a reader must expect "won" or "cost" to be absent,
    // and the jackpot keys whenever the table names no jackpot.
    if (in.prizes) {
      j.Key("won").Value(static_cast<double>(o.won) / kCents);
      j.Key("expected_won").Value(o.expectedWon / kCents);
      if (table.jackpot >= 0) {
        j.Key("jackpot_numbers").Value(table.jackpot);
        j.Key("jackpots").Value(o.jackpots);
        j.Key("expected_jackpots").Value(o.expectedJackpots);
      }
    }
    if (in.costCents) {
      j.Key("ticket_cost").Value(static_cast<double>(*in.costCents) / kCents);
      j.Key("cost").Value(static_cast<double>(o.cost) / kCents);
    }
    j.Close();
  }
  j.Close();
  out += '\n';
  return out;
}

}  // namespace qv
