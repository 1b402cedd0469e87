#include "results/ticket_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "analysis/backtest_stats.h"

namespace qv {

namespace {

constexpr int kNumberSlots = 128;                // the stored numbers a game can draw, and more
constexpr int kLargestTicketNumber = 999;        // the readers give numbers up to 999
constexpr int kCountsRead = 10;                  // the counts of numbers matched a prize may name: 0..10
constexpr int64_t kMostCents = 100'000'000'000;  // a prize or a cost of at most 1 000 000 000
// The terms of a count's distribution below this share of its largest term are left out:
// they change no chance the check shows.
constexpr double kNegligible = 1e-18;

// A ticket as a set of stored numbers.
struct HeldSet {
  std::array<bool, kNumberSlots> held{};
};

int Stored(int number) {
  return number == 0 ? GameModel::kStoredZero : number;
}

// A count's distribution over offset .. offset + p.size() - 1; the terms left out are negligible.
struct CountWindow {
  int64_t offset = 0;
  std::vector<double> p{1.0};
};

// The binomial distribution of n trials of chance q, around its mode.
CountWindow BinomialWindow(int64_t n, double q) {
  CountWindow w;
  if (n <= 0 || q <= 0) return w;
  if (q >= 1) {
    w.offset = n;
    return w;
  }
  const int64_t mode =
      std::clamp<int64_t>(static_cast<int64_t>(std::floor(static_cast<double>(n + 1) * q)), 0, n);
  const auto nd = static_cast<double>(n);
  const auto md = static_cast<double>(mode);
  const double logMode = std::lgamma(nd + 1) - std::lgamma(md + 1) - std::lgamma(nd - md + 1) +
                         md * std::log(q) + (nd - md) * std::log1p(-q);
  const double top = std::exp(logMode);
  const double odds = q / (1 - q);
  std::vector<double> below, above;
  double term = top;
  for (int64_t k = mode; k > 0; --k) {  // P(k - 1) = P(k) * k / ((n - k + 1) * odds)
    term *= static_cast<double>(k) / (static_cast<double>(n - k + 1) * odds);
    if (term < top * kNegligible) break;
    below.push_back(term);
  }
  term = top;
  for (int64_t k = mode; k < n; ++k) {  // P(k + 1) = P(k) * (n - k) / (k + 1) * odds
    term *= static_cast<double>(n - k) / static_cast<double>(k + 1) * odds;
    if (term < top * kNegligible) break;
    above.push_back(term);
  }
  w.offset = mode - static_cast<int64_t>(below.size());
  w.p.assign(below.rbegin(), below.rend());
  w.p.push_back(top);
  w.p.insert(w.p.end(), above.begin(), above.end());
  return w;
}

// The distribution of the sum of two independent counts, its negligible ends left out again so
// that a sum of many counts stays as narrow as its spread.
CountWindow Sum(const CountWindow& a, const CountWindow& b) {
  CountWindow s;
  s.offset = a.offset + b.offset;
  s.p = SumOf(a.p, b.p);
  const double top = *std::max_element(s.p.begin(), s.p.end());
  size_t first = 0, last = s.p.size();
  while (first + 1 < last && s.p[first] < top * kNegligible) ++first;
  while (last - 1 > first && s.p[last - 1] < top * kNegligible) --last;
  s.p = std::vector<double>(s.p.begin() + static_cast<std::ptrdiff_t>(first),
                            s.p.begin() + static_cast<std::ptrdiff_t>(last));
  s.offset += static_cast<int64_t>(first);
  return s;
}

double AtLeastInWindow(const CountWindow& w, int64_t x) {
  if (x <= w.offset) return 1;
  double tail = 0;
  for (int64_t j = x - w.offset; j < static_cast<int64_t>(w.p.size()); ++j)
    tail += w.p[static_cast<size_t>(j)];
  return std::clamp(tail, 0.0, 1.0);
}

double Choose(int n, int k) {
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

using DrawingCounts = std::vector<std::vector<double>>;  // [k][c]: the chance that c tickets match k

// The same counts in a game with repeats: a drawing matters only by which of the tickets'
// numbers (or none of them) falls at each position, each of them with chance 1 / N, none with
// (N - u) / N; every such sequence is counted.
std::optional<DrawingCounts> ExactCountsWithRepeats(const GameModel& game,
                                                    const std::vector<uint32_t>& tickets, int u,
                                                    double mostWork) {
  const int picks = std::clamp<int>(game.picks, 0, kMaxPositions);
  const int outcomes = game.Outcomes();
  double sequences = 1;
  for (int p = 0; p < picks; ++p) sequences *= u + 1;
  if (outcomes < u || sequences * static_cast<double>(tickets.size() * static_cast<size_t>(picks)) > mostWork)
    return std::nullopt;
  DrawingCounts counts(static_cast<size_t>(picks) + 1, std::vector<double>(tickets.size() + 1, 0.0));
  std::vector<size_t> matching(static_cast<size_t>(picks) + 1);
  std::array<int, kMaxPositions> at{};  // at each position, one of the u numbers, or u for none
  const double one = 1.0 / outcomes;
  const double none = static_cast<double>(outcomes - u) / outcomes;
  for (auto left = static_cast<int64_t>(sequences); left > 0; --left) {
    double chance = 1;
    for (int p = 0; p < picks; ++p) chance *= at[static_cast<size_t>(p)] == u ? none : one;
    std::fill(matching.begin(), matching.end(), 0);
    for (uint32_t t : tickets) {
      size_t matched = 0;
      for (int p = 0; p < picks; ++p) {
        const int v = at[static_cast<size_t>(p)];
        matched += v < u && ((t >> v) & 1) != 0;
      }
      ++matching[matched];
    }
    for (size_t k = 0; k < matching.size(); ++k) counts[k][matching[k]] += chance;
    for (int p = 0; p < picks && ++at[static_cast<size_t>(p)] > u; ++p) at[static_cast<size_t>(p)] = 0;
  }
  return counts;
}

// The counts of one drawing, exactly: for each k, the distribution of how many tickets match
// exactly k numbers of a drawing made by chance. In a lotto a drawing matters only by the
// numbers of the tickets it holds, so every set of at most P of those numbers is counted, with
// the chance that a drawing holds exactly that set of them. Nothing when the count would take
// too long (more than 20 numbers on the tickets, or too many tickets for them).
std::optional<DrawingCounts> ExactDrawingCounts(const GameModel& game, const std::vector<HeldSet>& sets) {
  constexpr int kMostUnion = 20;
  constexpr double kMostWork = 5e6;  // sets of numbers times tickets: a few milliseconds
  const int picks = std::clamp<int>(game.picks, 0, kMaxPositions);
  std::vector<int> numbers;  // the stored numbers the tickets hold
  for (int n = 0; n < kNumberSlots; ++n)
    if (std::any_of(sets.begin(), sets.end(),
                    [&](const HeldSet& h) { return h.held[static_cast<size_t>(n)]; }))
      numbers.push_back(n);
  const int u = static_cast<int>(numbers.size());
  const int outcomes = game.Outcomes();
  if (u > kMostUnion) return std::nullopt;
  std::vector<uint32_t> tickets;
  for (const HeldSet& h : sets) {
    uint32_t bits = 0;
    for (int i = 0; i < u; ++i)
      if (h.held[static_cast<size_t>(numbers[static_cast<size_t>(i)])]) bits |= uint32_t{1} << i;
    tickets.push_back(bits);
  }
  if (game.repeats) return ExactCountsWithRepeats(game, tickets, u, kMostWork);
  if (picks > outcomes) return std::nullopt;
  double subsets = 0;
  for (int j = 0; j <= std::min(picks, u); ++j) subsets += Choose(u, j);
  if (subsets * static_cast<double>(sets.size()) > kMostWork) return std::nullopt;
  // The chance that a drawing holds exactly a given j of the u numbers: the hypergeometric chance
  // of j, shared among the C(u, j) sets of j.
  const std::vector<double> ofSize = Hypergeometric(outcomes, u, picks);
  std::vector<double> eachOfSize(static_cast<size_t>(picks) + 1, 0.0);
  for (int j = 0; j <= std::min(picks, u); ++j)
    eachOfSize[static_cast<size_t>(j)] = ofSize[static_cast<size_t>(j)] / Choose(u, j);

  DrawingCounts counts(static_cast<size_t>(picks) + 1, std::vector<double>(tickets.size() + 1, 0.0));
  std::vector<size_t> matching(static_cast<size_t>(picks) + 1);
  for (uint32_t drawn = 0; drawn < (uint32_t{1} << u); ++drawn) {
    const int j = std::popcount(drawn);
    if (j > picks) continue;
    std::fill(matching.begin(), matching.end(), 0);
    for (uint32_t t : tickets) ++matching[static_cast<size_t>(std::popcount(t & drawn))];
    for (size_t k = 0; k < matching.size(); ++k) counts[k][matching[k]] += eachOfSize[static_cast<size_t>(j)];
  }
  return counts;
}

// The distribution of the sum of `times` independent counts of distribution `one`, by squaring;
// nothing when the products of terms it takes would pass `budget`, which it spends.
std::optional<CountWindow> SumOfMany(const CountWindow& one, int64_t times, double& budget) {
  CountWindow sum;
  CountWindow power = one;
  auto add = [&](const CountWindow& a, const CountWindow& b, CountWindow& into) {
    budget -= static_cast<double>(a.p.size()) * static_cast<double>(b.p.size());
    if (budget < 0) return false;
    into = Sum(a, b);
    return true;
  };
  for (int64_t left = times; left > 0; left >>= 1) {
    if ((left & 1) != 0 && !add(sum, power, sum)) return std::nullopt;
    if (left > 1 && !add(power, power, power)) return std::nullopt;
  }
  return sum;
}

}  // namespace

std::vector<double> MatchChance(const GameModel& game, int inGame) {
  const int outcomes = game.Outcomes();
  if (game.repeats) return Binomial(game.picks, outcomes > 0 ? static_cast<double>(inGame) / outcomes : 0.0);
  return Hypergeometric(outcomes, inGame, game.picks);
}

TicketCheck CheckTickets(const std::vector<std::vector<int>>& tickets, const DrawingStore& store,
                         const std::vector<int>& drawings) {
  TicketCheck check;
  check.game = GameOf(store);
  const GameModel& game = check.game;
  const int picks = std::clamp<int>(game.picks, 0, kMaxPositions);
  check.tickets = static_cast<int>(tickets.size());

  std::vector<HeldSet> sets(tickets.size());
  std::vector<int64_t> withInGame(kNumberSlots + 1, 0);  // tickets by their numbers of the game
  for (size_t t = 0; t < tickets.size(); ++t) {
    TicketNote note;
    note.ticket = static_cast<int>(t);
    int inGame = 0;
    std::array<bool, kLargestTicketNumber + 1> seen{};
    for (int n : tickets[t]) {
      if (n < 0 || n > kLargestTicketNumber || seen[static_cast<size_t>(n)]) continue;
      seen[static_cast<size_t>(n)] = true;
      ++note.distinct;
      const int stored = Stored(n);
      // A number the game never draws stays out of the set: no drawing holds it.
      if (stored >= kNumberSlots || !game.Draws(stored)) {
        note.outside.push_back(n);
        continue;
      }
      sets[t].held[static_cast<size_t>(stored)] = true;
      ++inGame;
    }
    ++withInGame[static_cast<size_t>(inGame)];
    if (!note.outside.empty() || note.distinct > picks) check.notes.push_back(note);
  }

  for (int d : drawings) {
    CheckedDrawing c;
    c.drawing = d;
    c.date = store.dates[static_cast<size_t>(d)];
    c.byMatched.assign(static_cast<size_t>(picks) + 1, 0);
    std::array<uint8_t, kMaxPositions> drawn{};
    for (int p = 1; p <= picks; ++p) {
      drawn[static_cast<size_t>(p - 1)] = store.Number(p, d);
      c.numbers.push_back(game.Drawn(store.Number(p, d)));
    }
    for (size_t t = 0; t < sets.size(); ++t) {
      int matched = 0;
      for (int p = 0; p < picks; ++p) matched += sets[t].held[drawn[static_cast<size_t>(p)] % kNumberSlots];
      ++c.byMatched[static_cast<size_t>(matched)];
      if (matched > c.best) {
        c.best = matched;
        c.bestTickets.clear();
      }
      if (matched == c.best) c.bestTickets.push_back(static_cast<int>(t));
    }
    check.checked.push_back(std::move(c));
  }

  const auto drawingCount = static_cast<int64_t>(drawings.size());
  for (int k = 0; k <= picks; ++k) {
    MatchedRow row;
    row.numbers = k;
    for (const CheckedDrawing& c : check.checked) row.observed += c.byMatched[static_cast<size_t>(k)];
    CountWindow chance;
    for (int m = 0; m <= kNumberSlots; ++m) {
      const int64_t holding = withInGame[static_cast<size_t>(m)];
      if (holding == 0) continue;
      const double q = MatchChance(game, m)[static_cast<size_t>(k)];
      row.expected += static_cast<double>(holding * drawingCount) * q;
      chance = Sum(chance, BinomialWindow(holding * drawingCount, q));
    }
    row.atLeastAsMany = AtLeastInWindow(chance, row.observed);
    check.matched.push_back(row);
  }

  // Where it can be had quickly, the chance of at least as many counted exactly, the tickets of
  // one drawing together: tickets that share numbers match together.
  if (const auto exact = ExactDrawingCounts(game, sets); exact && drawingCount > 0) {
    constexpr double kMostProducts = 3e7;  // a few tens of milliseconds for every count together
    double budget = kMostProducts;
    std::vector<double> tails;
    for (const MatchedRow& row : check.matched) {
      CountWindow one;
      one.p = (*exact)[static_cast<size_t>(row.numbers)];
      const auto all = SumOfMany(one, drawingCount, budget);
      if (!all) break;
      tails.push_back(AtLeastInWindow(*all, row.observed));
    }
    if (tails.size() == check.matched.size()) {
      for (size_t k = 0; k < tails.size(); ++k) check.matched[k].atLeastAsMany = tails[k];
      check.exactChance = true;
    }
  }
  return check;
}

std::optional<int64_t> ReadAmount(std::string_view text) {
  int64_t whole = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    if (whole * 100 > kMostCents) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  int64_t cents = whole * 100;
  if (i < text.size()) {
    if (text[i] != '.' || text.size() - i < 2 || text.size() - i > 3) return std::nullopt;
    int64_t part = 0;
    for (size_t j = i + 1; j < text.size(); ++j) {
      if (text[j] < '0' || text[j] > '9') return std::nullopt;
      part = part * 10 + (text[j] - '0');
    }
    cents += text.size() - i == 2 ? part * 10 : part;
  }
  return cents;
}

std::optional<PrizeTable> ReadPrizes(std::string_view text) {
  PrizeTable table;
  table.amount.assign(kCountsRead + 1, std::nullopt);
  if (text.empty()) return std::nullopt;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals > 2) return std::nullopt;
    int k = 0;
    for (char c : item.substr(0, equals)) {
      if (c < '0' || c > '9') return std::nullopt;
      k = k * 10 + (c - '0');
    }
    if (k > kCountsRead || table.amount[static_cast<size_t>(k)] || table.jackpot == k) return std::nullopt;
    const std::string_view value = item.substr(equals + 1);
    if (value == "jackpot") {
      if (table.jackpot >= 0) return std::nullopt;
      table.jackpot = k;
    } else {
      const auto cents = ReadAmount(value);
      if (!cents) return std::nullopt;
      table.amount[static_cast<size_t>(k)] = *cents;
    }
    if (comma == std::string_view::npos) return table;
    text.remove_prefix(comma + 1);
  }
}

std::string AmountText(int64_t cents) {
  if (cents < 0) {
    std::string negative = "-";
    negative += AmountText(-cents);
    return negative;
  }
  std::string text = std::to_string(cents / 100);
  if (const int64_t part = cents % 100; part != 0) {
    text += part < 10 ? ".0" : ".";
    text += std::to_string(part);
  }
  return text;
}

std::string AmountText(double cents) {
  const double rounded = std::round(cents);
  if (rounded >= static_cast<double>(std::numeric_limits<int64_t>::max())) return "a great deal";
  return AmountText(static_cast<int64_t>(rounded));
}

PrizeOutcome PrizesOf(const TicketCheck& check, const PrizeTable& prizes, int64_t costCents) {
  PrizeOutcome out;
  for (const MatchedRow& row : check.matched) {
    const auto k = static_cast<size_t>(row.numbers);
    if (row.numbers == prizes.jackpot) {
      out.jackpots += row.observed;
      out.expectedJackpots += row.expected;
    } else if (k < prizes.amount.size() && prizes.amount[k]) {
      out.won += row.observed * *prizes.amount[k];
      out.expectedWon += row.expected * static_cast<double>(*prizes.amount[k]);
    }
  }
  out.cost = static_cast<int64_t>(check.tickets) * static_cast<int64_t>(check.checked.size()) * costCents;
  return out;
}

}  // namespace qv
