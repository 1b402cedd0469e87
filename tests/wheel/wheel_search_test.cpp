#include "wheel/wheel_search.h"

#include <gtest/gtest.h>

// The test of a search short of threads limits a forked child's memory: POSIX only.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <random>

#include "wheel/wheel_check.h"

namespace qv {
namespace {

struct Triple {
  int v, p, g;
};

std::vector<uint8_t> OneTo(int v) {
  std::vector<uint8_t> numbers;
  for (int n = 1; n <= v; ++n) numbers.push_back(static_cast<uint8_t>(n));
  return numbers;
}

// A ticket of p numbers of 0..v-1 at random.
uint32_t RandomTicket(std::mt19937& random, int v, int p) {
  uint32_t ticket = 0;
  while (std::popcount(ticket) < p) ticket |= uint32_t{1} << (random() % static_cast<unsigned>(v));
  return ticket;
}

int RandomMember(std::mt19937& random, uint32_t set) {
  for (unsigned skip = random() % static_cast<unsigned>(std::popcount(set)); skip > 0; --skip) set &= set - 1;
  return std::countr_zero(set);
}

// Every move, removal and addition keeps the count of uncovered ways what a recount from the
// tickets gives, and a move changes it by what was foretold, weighted or not (the weights all
// 1 on a fresh cover).
TEST(WheelCoverTest, TheKeptCountIsTheRecountAfterRandomChanges) {
  for (const Triple t : {Triple{8, 3, 2}, Triple{10, 4, 2}, Triple{9, 5, 3}, Triple{12, 6, 4},
                         Triple{11, 6, 5}, Triple{10, 5, 1}, Triple{13, 7, 4}}) {
    SCOPED_TRACE(std::to_string(t.v) + "/" + std::to_string(t.p) + "/" + std::to_string(t.g));
    std::mt19937 random(static_cast<unsigned>(t.v * 100 + t.p * 10 + t.g));
    std::vector<uint32_t> tickets;
    for (int i = 0; i < 6; ++i) tickets.push_back(RandomTicket(random, t.v, t.p));
    WheelCover cover(t.v, t.p, t.g, tickets);
    ASSERT_EQ(cover.Uncovered(), cover.Recount());
    for (int change = 0; change < 300; ++change) {
      const int size = static_cast<int>(cover.tickets().size());
      const unsigned kind = random() % 10;
      if (kind == 0 && size > 1) {
        cover.RemoveTicket(static_cast<int>(random() % static_cast<unsigned>(size)));
      } else if (kind == 1) {
        cover.AddTicket(RandomTicket(random, t.v, t.p));
      } else {
        const int ticket = static_cast<int>(random() % static_cast<unsigned>(size));
        const uint32_t held = cover.tickets()[static_cast<size_t>(ticket)];
        const int out = RandomMember(random, held);
        const int in = RandomMember(random, ((uint32_t{1} << t.v) - 1) & ~held);
        const int before = cover.Uncovered();
        const int foretold = cover.ChangeOfMove(ticket, out, in);
        EXPECT_EQ(cover.WeightedChangeOfMove(ticket, out, in), foretold);
        cover.Move(ticket, out, in);
        EXPECT_EQ(cover.Uncovered() - before, foretold);
        EXPECT_EQ(std::popcount(cover.tickets()[static_cast<size_t>(ticket)]), t.p);
      }
      ASSERT_EQ(cover.Uncovered(), cover.Recount()) << "after change " << change;
    }
    // The list of uncovered ways holds each once, each truly uncovered.
    for (int i = 0; i < cover.Uncovered(); ++i) {
      const uint32_t way = cover.UncoveredWay(i);
      EXPECT_EQ(std::popcount(way), t.p);
      for (uint32_t ticket : cover.tickets()) EXPECT_LT(std::popcount(ticket & way), t.g);
    }
  }
}

TEST(WheelCoverTest, WeightsCountInTheWeightedChange) {
  // Two tickets of 5/3/2 that leave ways uncovered; a move that covers a way gains its weight.
  WheelCover cover(5, 3, 2, {0b00111});
  ASSERT_GT(cover.Uncovered(), 0);
  const uint32_t way = cover.UncoveredWay(0);  // holds at most one of 0, 1, 2: it is {3, 4, x}
  const int in = std::countr_zero(way & ~uint32_t{0b00111});
  const int out = std::countr_zero(uint32_t{0b00111} & ~way);
  const int64_t plain = cover.WeightedChangeOfMove(0, out, in);
  cover.AddWeight(way);
  cover.AddWeight(way);
  EXPECT_EQ(cover.WeightedChangeOfMove(0, out, in), plain - 2);
}

TEST(WheelSearchTest, TheCountingBound) {
  // 18/6/5: each ticket covers itself and the 6 x 12 tickets one number away, of 18564 ways.
  EXPECT_EQ(WheelCountingBound(18, 6, 5), 255);
  EXPECT_EQ(WheelCountingBound(12, 6, 4), 4);  // 924 ways, 262 a ticket
  EXPECT_EQ(WheelCountingBound(4, 2, 1), 2);   // 6 pairs, 5 meet a ticket
  EXPECT_EQ(WheelCountingBound(7, 6, 5), 1);   // any two 6-sets of 7 numbers share 5
  EXPECT_EQ(WheelWays(18, 9), 48620u);
}

TEST(WheelSearchTest, TheGreedyStartIsTheWheelingSystemsWheel) {
  EXPECT_EQ(GreedyWheelTickets(OneTo(12), 6, 4).size(), 8u);
  EXPECT_EQ(GreedyWheelTickets(OneTo(10), 6, 5).size(), 16u);
  EXPECT_EQ(GreedyWheelTickets(OneTo(4), 2, 1), (std::vector<uint32_t>{0b1100, 0b0011}));
  // The numbers in any order: the bit sets are over them in rising order.
  const std::vector<uint8_t> given = {40, 3, 25, 7, 31, 12, 19, 2};
  const std::vector<uint32_t> tickets = GreedyWheelTickets(given, 4, 3);
  std::vector<uint8_t> rising = given;
  std::sort(rising.begin(), rising.end());
  EXPECT_TRUE(WheelReportKeepsPromise(WheelReportText(rising, 4, 3, tickets), 8, 4, 3));
}

TEST(WheelSearchTest, TheProofRefusesAWheelThatBreaksItsPromise) {
  const std::vector<uint8_t> numbers = OneTo(12);
  std::vector<uint32_t> tickets = GreedyWheelTickets(numbers, 6, 4);
  const std::string whole = WheelReportText(numbers, 6, 4, tickets);
  EXPECT_TRUE(WheelReportKeepsPromise(whole, 12, 6, 4));
  // The report's text as check-wheel reads it: heading, ticket lines in order, closing lines.
  EXPECT_TRUE(whole.starts_with("   Wheel 12 numbers to pick 6, guarantee 4\r\n\r\n1:   1  2  3"));
  EXPECT_TRUE(whole.ends_with("\r\n\r\nTotal 924 combinations checked\r\n"));
  EXPECT_FALSE(WheelReportKeepsPromise(whole, 12, 6, 3));  // another promise
  EXPECT_FALSE(WheelReportKeepsPromise(whole, 13, 6, 4));
  tickets.pop_back();
  EXPECT_FALSE(WheelReportKeepsPromise(WheelReportText(numbers, 6, 4, tickets), 12, 6, 4));
  EXPECT_FALSE(WheelReportKeepsPromise("", 12, 6, 4));
}

WheelSearchResult SearchBySteps(Triple t, uint64_t seed, int threads, uint64_t steps) {
  WheelSearchLimits limits;
  limits.seconds = 0;
  limits.steps = steps;
  limits.threads = threads;
  limits.seed = seed;
  limits.stopAt = WheelCountingBound(t.v, t.p, t.g);
  return SearchWheel(t.v, t.p, t.g, GreedyWheelTickets(OneTo(t.v), t.p, t.g), limits);
}

#ifndef _WIN32
// Where no more threads can be started (here the memory a process may map runs out), the search
// runs on those it has, says how many, and still returns a wheel that keeps its promise.
TEST(WheelSearchTest, FewerThreadsThanAskedWhenNoMoreCanStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more memory than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs more memory than the limit leaves";
#endif
#endif
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // Room for a few threads' stacks beyond what the process maps already.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t room =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (48u << 20);
    const rlimit limit{room, room};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    const Triple t{10, 6, 4};
    const WheelSearchResult r = SearchBySteps(t, 1, 64, 2'000);
    const bool keeps = WheelReportKeepsPromise(WheelReportText(OneTo(10), 6, 4, r.tickets), 10, 6, 4);
    const int said[2] = {r.threads, keeps ? 1 : 0};
    ::_exit(::write(pipeFds[1], said, sizeof said) == sizeof said ? 0 : 4);
  }
  ::close(pipeFds[1]);
  int said[2] = {0, 0};
  const ssize_t n = ::read(pipeFds[0], said, sizeof said);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_EQ(n, static_cast<ssize_t>(sizeof said));
  EXPECT_GE(said[0], 1);
  EXPECT_LT(said[0], 64);
  EXPECT_EQ(said[1], 1);
}
#endif

TEST(WheelSearchTest, TheSeedAndTheStepsGiveTheSameWheel) {
  const Triple t{12, 6, 4};
  const WheelSearchResult a = SearchBySteps(t, 7, 3, 40'000);
  const WheelSearchResult b = SearchBySteps(t, 7, 3, 40'000);
  EXPECT_EQ(a.tickets, b.tickets);
  EXPECT_EQ(a.thread, b.thread);
  EXPECT_EQ(a.way, b.way);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.byThread, b.byThread);
  // Each thread stops at its budget, past it by at most the cost of its last move.
  EXPECT_GE(a.steps, 3u * 40'000u);
  EXPECT_LE(a.steps, 3u * 41'000u);
  // The search works: the 8 tickets of the greedy wheel come down to the smallest known 6.
  EXPECT_EQ(a.tickets.size(), 6u);
  EXPECT_FALSE(a.way.empty());
  EXPECT_TRUE(WheelReportKeepsPromise(WheelReportText(OneTo(12), 6, 4, a.tickets), 12, 6, 4));
  // Another seed walks another way (a different wheel of the same size, most likely; the
  // size is what matters).
  EXPECT_EQ(SearchBySteps(t, 8, 3, 40'000).tickets.size(), 6u);
}

// Every thread's wheel, whatever ways of moving found it.
TEST(WheelSearchTest, EveryWheelFoundKeepsItsPromise) {
  for (const Triple t : {Triple{10, 6, 5}, Triple{9, 4, 3}, Triple{11, 5, 3}, Triple{8, 3, 1},
                         Triple{14, 3, 2}, Triple{12, 5, 4}}) {
    SCOPED_TRACE(std::to_string(t.v) + "/" + std::to_string(t.p) + "/" + std::to_string(t.g));
    const WheelSearchResult found = SearchBySteps(t, 1, 8, 20'000);
    const size_t greedy = GreedyWheelTickets(OneTo(t.v), t.p, t.g).size();
    ASSERT_EQ(found.byThread.size(), 8u);
    size_t smallest = greedy;
    for (const std::vector<uint32_t>& wheel : found.byThread) {
      EXPECT_LE(wheel.size(), greedy);
      EXPECT_GE(wheel.size(), static_cast<size_t>(WheelCountingBound(t.v, t.p, t.g)));
      EXPECT_TRUE(WheelReportKeepsPromise(WheelReportText(OneTo(t.v), t.p, t.g, wheel), t.v, t.p, t.g));
      smallest = std::min(smallest, wheel.size());
    }
    EXPECT_EQ(found.tickets.size(), smallest);
  }
}

// Each structured way of moving, taken alone, keeps a wheel its group maps onto itself (every
// ticket's image under each generator is a ticket), proved, and below the greedy wheel.
TEST(WheelSearchTest, EachStructuredSearchKeepsItsWheelUnderItsGroup) {
  using Map = std::function<int(int)>;
  struct Case {
    Triple t;
    std::string way;
    std::vector<Map> generators;
  };
  const Triple t{16, 5, 4};
  const std::vector<Case> cases = {
      {t, "a wheel kept under two halves of 8 turned together", {[](int x) {
         return x / 8 * 8 + (x % 8 + 1) % 8;
       }}},
      {t, "a wheel kept under a cycle of 15", {[](int x) { return x < 15 ? (x + 1) % 15 : x; }}},
      {t, "a wheel kept under a cycle of 16", {[](int x) { return (x + 1) % 16; }}},
      {t,
       "a wheel kept under x to ax+b mod 13, a of order 2",
       {[](int x) { return x < 13 ? (x + 1) % 13 : x; }, [](int x) { return x < 13 ? (13 - x) % 13 : x; }}},
      {t, "a wheel kept under the two halves swapped", {[](int x) { return (x + 8) % 16; }}},
      {{15, 5, 4}, "a wheel kept under three thirds of 5 turned together", {[](int x) {
         return x / 5 * 5 + (x % 5 + 1) % 5;
       }}},
      {{17, 5, 4}, "a wheel kept under two sevens turned together", {[](int x) {
         return x < 14 ? x / 7 * 7 + (x % 7 + 1) % 7 : x;
       }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const std::vector<uint32_t> greedy = GreedyWheelTickets(OneTo(c.t.v), c.t.p, c.t.g);
    const std::vector<std::string> ways = WheelSearchWays(c.t.v, greedy.size());
    ASSERT_NE(std::find(ways.begin(), ways.end(), c.way), ways.end());
    WheelSearchLimits limits;
    limits.seconds = 0;
    limits.steps = 1'000'000;
    limits.way = c.way;
    limits.stopAt = WheelCountingBound(c.t.v, c.t.p, c.t.g);
    const WheelSearchResult found = SearchWheel(c.t.v, c.t.p, c.t.g, greedy, limits);
    EXPECT_EQ(found.way, c.way);
    const std::vector<uint32_t>& wheel = found.tickets;
    EXPECT_LT(wheel.size(), greedy.size());
    EXPECT_TRUE(
        WheelReportKeepsPromise(WheelReportText(OneTo(c.t.v), c.t.p, c.t.g, wheel), c.t.v, c.t.p, c.t.g));
    for (const Map& generator : c.generators)
      for (uint32_t ticket : wheel) {
        uint32_t image = 0;
        for (int x = 0; x < c.t.v; ++x)
          if ((ticket >> x) & 1) image |= uint32_t{1} << generator(x);
        EXPECT_TRUE(std::binary_search(wheel.begin(), wheel.end(), image));
      }
  }
}

// One thread takes every way of moving in turn: on 16/5/4 the descent with weights alone stays
// above 150 tickets, where the turn of the two halves finds 112, and a thread of all the ways
// finds it in the same steps.
TEST(WheelSearchTest, OneThreadTakesEveryWayOfMoving) {
  const Triple t{16, 5, 4};
  const uint64_t steps = 6'000'000;
  const WheelSearchResult all = SearchBySteps(t, 1, 1, steps);
  WheelSearchLimits limits;
  limits.seconds = 0;
  limits.steps = steps;
  limits.way = "a descent with weights";
  limits.stopAt = WheelCountingBound(t.v, t.p, t.g);
  const WheelSearchResult descent =
      SearchWheel(t.v, t.p, t.g, GreedyWheelTickets(OneTo(t.v), t.p, t.g), limits);
  EXPECT_EQ(descent.way, "a descent with weights");
  EXPECT_GT(descent.tickets.size(), 150u);
  EXPECT_LE(all.tickets.size(), 112u);
  EXPECT_TRUE(WheelReportKeepsPromise(WheelReportText(OneTo(t.v), t.p, t.g, all.tickets), t.v, t.p, t.g));
}

// The slow cooling alone on one thread, in turns of a million steps: it goes on cooling where the
// last turn left off, at temperatures measured in the moves' rises, and brings 12/6/5 down to
// 38 tickets in 30 million steps. (At temperatures in ways rather than rises it stays at 39.)
TEST(WheelSearchTest, TheSlowCoolingCoolsOverItsTurns) {
  const Triple t{12, 6, 5};
  WheelSearchLimits limits;
  limits.seconds = 0;
  limits.steps = 30'000'000;
  limits.way = "annealing that cools slowly";
  limits.stopAt = WheelCountingBound(t.v, t.p, t.g);
  const std::vector<uint32_t> greedy = GreedyWheelTickets(OneTo(t.v), t.p, t.g);
  const std::vector<std::string> ways = WheelSearchWays(t.v, greedy.size());
  ASSERT_NE(std::find(ways.begin(), ways.end(), limits.way), ways.end());
  const WheelSearchResult found = SearchWheel(t.v, t.p, t.g, greedy, limits);
  EXPECT_EQ(found.way, limits.way);
  EXPECT_LE(found.tickets.size(), 38u);
  EXPECT_TRUE(WheelReportKeepsPromise(WheelReportText(OneTo(t.v), t.p, t.g, found.tickets), t.v, t.p, t.g));
}

TEST(WheelSearchTest, AWheelAtTheBoundOrOfEveryCombinationIsNotSearched) {
  // 4/2/1: the greedy wheel's 2 tickets are the fewest possible.
  const WheelSearchResult atBound = SearchBySteps({4, 2, 1}, 1, 4, 1'000'000);
  EXPECT_EQ(atBound.tickets.size(), 2u);
  EXPECT_EQ(atBound.steps, 0u);
  EXPECT_EQ(atBound.thread, -1);
  // Guarantee equal to the picks: every combination is a ticket.
  const WheelSearchResult full = SearchBySteps({6, 3, 3}, 1, 2, 1'000'000);
  EXPECT_EQ(full.tickets.size(), 20u);
  EXPECT_EQ(full.steps, 0u);
}

TEST(WheelSearchTest, ASearchThatReachesTheBoundStopsTheThreadsAfterIt) {
  // 12/4/2: the bound is 3, and three tickets without a common number make it (4 numbers
  // drawn among three tickets put 2 on one); the greedy wheel has 6.
  const WheelSearchResult found = SearchBySteps({12, 4, 2}, 1, 4, 50'000'000);
  EXPECT_EQ(found.tickets.size(), 3u);
  EXPECT_EQ(found.thread, 0);
  EXPECT_LT(found.steps, 50'000'000u);
}

}  // namespace
}  // namespace qv
