#include "results/ticket_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "analysis/backtest_stats.h"

namespace qv {
namespace {

using Tickets = std::vector<std::vector<int>>;
using Drawing = std::vector<int>;

DrawingStore StoreOf(const std::vector<Drawing>& drawings, int largest, bool repeats) {
  DrawingStore store;
  store.resultsFileName = "test.txt";
  store.drawingCount = static_cast<int16_t>(drawings.size());
  store.picksPerDrawing = static_cast<uint8_t>(drawings.empty() ? 0 : drawings[0].size());
  store.largestNumber = static_cast<uint8_t>(largest);
  store.repeatsInDrawings = repeats;
  for (size_t d = 0; d < drawings.size(); ++d) {
    store.dates[d + 1] = std::to_string(d + 1) + "/1/93";
    for (size_t p = 0; p < drawings[d].size(); ++p)
      store.numbers[p + 1][d + 1] = static_cast<uint8_t>(drawings[d][p]);
  }
  return store;
}

std::vector<int> AllDrawings(const DrawingStore& store) {
  std::vector<int> all;
  for (int d = 1; d <= store.drawingCount; ++d) all.push_back(d);
  return all;
}

// Every drawing of 3 of 1..8: the 56 sets without repeats, or the 512 sequences with them.
std::vector<Drawing> EveryDrawing(bool repeats) {
  std::vector<Drawing> all;
  for (int a = 1; a <= 8; ++a)
    for (int b = repeats ? 1 : a + 1; b <= 8; ++b)
      for (int c = repeats ? 1 : b + 1; c <= 8; ++c) all.push_back({a, b, c});
  return all;
}

// The numbers of a drawing a ticket matches, counted the plain way: the positions whose number
// the ticket holds.
int Matched(const std::vector<int>& ticket, const Drawing& drawing) {
  int matched = 0;
  for (int n : drawing) matched += std::find(ticket.begin(), ticket.end(), n) != ticket.end();
  return matched;
}

// The expectation for one drawing, against the average over every drawing the game can make
// (each equally likely): tickets of 1, 3 and 5 numbers, one with a number the game never draws
// and one naming a number twice.
TEST(TicketCheckTest, ExpectationIsTheAverageOverEveryDrawing) {
  const Tickets tickets = {{7}, {1, 2, 3}, {2, 4, 6, 8, 1}, {1, 2, 9}, {5, 5, 6}};
  for (const bool repeats : {false, true}) {
    const std::vector<Drawing> every = EveryDrawing(repeats);
    std::vector<double> average(4, 0.0);
    for (const Drawing& drawing : every) {
      const DrawingStore one = StoreOf({drawing}, 8, repeats);
      const TicketCheck check = CheckTickets(tickets, one, {1});
      for (size_t t = 0; t < tickets.size(); ++t) {
        // The check's own count is the plain one (9 is no number of the game; 5 counts once).
        const int matched = Matched(tickets[t], drawing);
        average[static_cast<size_t>(matched)] += 1.0 / static_cast<double>(every.size());
      }
      for (int k = 0; k <= 3; ++k) {
        int64_t plain = 0;
        for (const auto& ticket : tickets) plain += Matched(ticket, drawing) == k;
        ASSERT_EQ(check.matched[static_cast<size_t>(k)].observed, plain) << "repeats " << repeats;
      }
    }
    const DrawingStore first = StoreOf({every.front()}, 8, repeats);
    const TicketCheck check = CheckTickets(tickets, first, {1});
    ASSERT_EQ(check.matched.size(), 4u);
    for (int k = 0; k <= 3; ++k)
      EXPECT_NEAR(check.matched[static_cast<size_t>(k)].expected, average[static_cast<size_t>(k)], 1e-12)
          << "repeats " << repeats << ", " << k << " matched";
  }
}

TEST(TicketCheckTest, CountsMatchesAsTheBackTestCountsHits) {
  struct Case {
    const char* what;
    bool repeats;
    Drawing drawing;
    std::vector<int> ticket;
    int matched;
  };
  const Case cases[] = {
      {"a lotto: the numbers shared", false, {3, 10, 7}, {7, 3, 1, 2}, 2},
      {"a digit game: a number drawn twice counts twice", true, {2, 2, 3}, {2, 3}, 3},
      {"a digit game: a number named twice counts once", true, {2, 5, 9}, {2, 2}, 1},
      {"a drawn 0 (stored 99) is matched by a ticket's 0", true, {99, 1, 2}, {0, 1}, 2},
  };
  for (const Case& c : cases) {
    const DrawingStore store = StoreOf({c.drawing}, 10, c.repeats);
    const TicketCheck check = CheckTickets({c.ticket}, store, {1});
    ASSERT_EQ(check.checked.size(), 1u);
    EXPECT_EQ(check.checked[0].best, c.matched) << c.what;
    EXPECT_EQ(check.checked[0].byMatched[static_cast<size_t>(c.matched)], 1) << c.what;
  }
}

TEST(TicketCheckTest, EachDrawingsBestTicketsAndCounts) {
  const DrawingStore store = StoreOf({{1, 2, 3}, {4, 5, 6}, {1, 5, 8}}, 8, false);
  const TicketCheck check = CheckTickets({{1, 2, 4}, {5, 6, 8}, {4, 5, 6}}, store, {1, 3});
  ASSERT_EQ(check.checked.size(), 2u);
  EXPECT_EQ(check.checked[0].date, "1/1/93");
  EXPECT_EQ(check.checked[0].best, 2);
  EXPECT_EQ(check.checked[0].bestTickets, (std::vector<int>{0}));
  EXPECT_EQ(check.checked[0].byMatched, (std::vector<int64_t>{2, 0, 1, 0}));
  EXPECT_EQ(check.checked[1].best, 2);
  EXPECT_EQ(check.checked[1].bestTickets, (std::vector<int>{1}));
  EXPECT_EQ(check.checked[1].byMatched, (std::vector<int64_t>{0, 2, 1, 0}));
  // Over both drawings: 2 ticket-drawings matched 0, 2 matched 1, 2 matched 2.
  std::vector<int64_t> observed;
  for (const MatchedRow& row : check.matched) observed.push_back(row.observed);
  EXPECT_EQ(observed, (std::vector<int64_t>{2, 2, 2, 0}));
}

TEST(TicketCheckTest, TicketsNoDrawingCanMatchInFull) {
  const DrawingStore store = StoreOf({{1, 2, 3}}, 8, false);
  const TicketCheck check = CheckTickets({{1, 2, 3}, {1, 2, 9}, {1, 2, 3, 4}, {4, 4, 5}}, store, {1});
  ASSERT_EQ(check.notes.size(), 2u);
  EXPECT_EQ(check.notes[0].ticket, 1);
  EXPECT_EQ(check.notes[0].outside, (std::vector<int>{9}));
  EXPECT_EQ(check.notes[1].ticket, 2);
  EXPECT_TRUE(check.notes[1].outside.empty());
  EXPECT_EQ(check.notes[1].distinct, 4);
}

// The chance of at least as many for one ticket: the binomial tail over the drawings.
TEST(TicketCheckTest, ChanceOfAtLeastAsManyForOneTicket) {
  std::vector<Drawing> drawings;
  for (int d = 0; d < 40; ++d) drawings.push_back({1 + d % 8, 1 + (d + 3) % 8, 1 + (d + 5) % 8});
  const DrawingStore store = StoreOf(drawings, 8, false);
  const TicketCheck one = CheckTickets({{1, 2, 3}}, store, AllDrawings(store));
  EXPECT_TRUE(one.exactChance);
  for (const MatchedRow& row : one.matched) {
    const double q = Hypergeometric(8, 3, 3)[static_cast<size_t>(row.numbers)];
    EXPECT_NEAR(row.atLeastAsMany, AtLeast(Binomial(40, q), static_cast<int>(row.observed)), 1e-12)
        << row.numbers;
  }
}

// Tickets that share numbers match together: the exact chance against every pair of drawings of
// 3 of 1..8, without and with repeats (each pair of a game with repeats shows one, as the game is
// read from the drawings), for pairs that give several observed counts.
TEST(TicketCheckTest, ChanceOfAtLeastAsManyCountsTheTicketsOfADrawingTogether) {
  const Tickets tickets = {{1, 2, 3}, {1, 2, 4}, {1, 5, 6}, {7, 8}};
  const std::vector<std::pair<bool, std::vector<Drawing>>> cases = {
      {false, {{1, 2, 3}, {1, 2, 4}}}, {false, {{5, 6, 7}, {3, 4, 8}}}, {false, {{1, 2, 5}, {1, 7, 8}}},
      {true, {{1, 1, 2}, {7, 7, 7}}},  {true, {{3, 5, 8}, {2, 2, 6}}},
  };
  for (const auto& [repeats, pair] : cases) {
    // For every drawing the game can make, the tickets that match it in exactly k numbers.
    std::vector<std::array<int, 4>> counts;
    for (const Drawing& drawing : EveryDrawing(repeats)) {
      std::array<int, 4> c{};
      for (const auto& t : tickets) ++c[static_cast<size_t>(Matched(t, drawing))];
      counts.push_back(c);
    }
    const DrawingStore store = StoreOf(pair, 8, repeats);
    const TicketCheck check = CheckTickets(tickets, store, {1, 2});
    ASSERT_TRUE(check.exactChance) << "repeats " << repeats;
    for (const MatchedRow& row : check.matched) {
      const auto k = static_cast<size_t>(row.numbers);
      int64_t atLeast = 0;
      for (const auto& a : counts)
        for (const auto& b : counts) atLeast += a[k] + b[k] >= row.observed;
      EXPECT_NEAR(row.atLeastAsMany,
                  static_cast<double>(atLeast) / static_cast<double>(counts.size() * counts.size()), 1e-12)
          << "repeats " << repeats << ", k " << k << ", observed " << row.observed;
    }
  }
}

// With more numbers on the tickets than the exact count takes, the ticket-drawings are taken as
// independent: the sum of the binomial counts of the tickets of each size.
TEST(TicketCheckTest, ChanceOfAtLeastAsManyOverManyNumbers) {
  std::vector<Drawing> drawings;
  for (int d = 0; d < 30; ++d) drawings.push_back({1 + d % 30, 1 + (d + 7) % 30, 1 + (d + 19) % 30});
  const DrawingStore store = StoreOf(drawings, 30, false);
  const Tickets tickets = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {21, 22, 23}};
  const TicketCheck check = CheckTickets(tickets, store, AllDrawings(store));
  EXPECT_FALSE(check.exactChance);
  for (const MatchedRow& row : check.matched) {
    const auto k = static_cast<size_t>(row.numbers);
    const CountDistribution sum =
        SumOf(Binomial(60, Hypergeometric(30, 10, 3)[k]), Binomial(30, Hypergeometric(30, 3, 3)[k]));
    EXPECT_NEAR(row.atLeastAsMany, AtLeast(sum, static_cast<int>(row.observed)), 1e-12) << row.numbers;
  }
}

TEST(TicketCheckTest, PrizesAndAmounts) {
  const auto table = ReadPrizes("3=10,4=100,5=5000.50,6=jackpot");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->amount[3], 1000);
  EXPECT_EQ(table->amount[5], 500050);
  EXPECT_EQ(table->jackpot, 6);
  EXPECT_FALSE(table->amount[6]);
  for (const char* bad : {"", "3", "3=", "=10", "3=10,3=20", "11=5", "3=1.234", "3=-1", "3=ten", "3=10,",
                          "6=jackpot,5=jackpot"})
    EXPECT_FALSE(ReadPrizes(bad)) << bad;
  EXPECT_EQ(ReadAmount("2"), 200);
  EXPECT_EQ(ReadAmount("2.5"), 250);
  EXPECT_EQ(ReadAmount("0.05"), 5);
  EXPECT_EQ(AmountText(int64_t{250}), "2.50");
  EXPECT_EQ(AmountText(int64_t{1200}), "12");
  EXPECT_EQ(AmountText(int64_t{7}), "0.07");
  EXPECT_EQ(AmountText(int64_t{-1438}), "-14.38");
  EXPECT_EQ(AmountText(-1437.6), "-14.38");

  // Two drawings, two tickets: one ticket-drawing matched 3 (the jackpot), one matched 2.
  const DrawingStore store = StoreOf({{1, 2, 3}, {4, 5, 6}}, 8, false);
  const TicketCheck check = CheckTickets({{1, 2, 3}, {5, 6, 7}}, store, {1, 2});
  const PrizeOutcome o = PrizesOf(check, *ReadPrizes("2=1.5,3=jackpot"), 200);
  EXPECT_EQ(o.won, 150);
  EXPECT_EQ(o.jackpots, 1);
  EXPECT_EQ(o.cost, 800);
  EXPECT_NEAR(o.expectedWon, check.matched[2].expected * 150, 1e-9);
  EXPECT_NEAR(o.expectedJackpots, check.matched[3].expected, 1e-12);
}

}  // namespace
}  // namespace qv
