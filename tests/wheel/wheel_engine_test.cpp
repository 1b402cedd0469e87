#include "wheel/wheel_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wheel/wheel_seed_tables.h"

namespace qv {
namespace {

struct Recorded {
  std::vector<std::string> window;  // ticket lines
  std::vector<std::string> report;  // every line
  WheelOutcome outcome;
  int polls = 0;
};

// The ticket lines (window) and every line (report) of a run.
class RecordingSink : public ReportSink {
 public:
  explicit RecordingSink(Recorded& r) : r_(r) {}
  void Write(std::string_view text, ReportCopy copy) override {
    if (copy != ReportCopy::FileOnly) window_ += text;
    report_ += text;
  }
  void EndLine(ReportCopy copy) override {
    if (copy != ReportCopy::FileOnly) r_.window.push_back(std::exchange(window_, {}));
    r_.report.push_back(std::exchange(report_, {}));
  }

 private:
  Recorded& r_;
  std::string window_, report_;
};

WheelInput Input(int v, int p, int g, std::vector<int> numbers = {}) {
  WheelInput in;
  in.numberCount = v;
  in.picks = p;
  in.guarantee = g;
  for (int j = 1; j <= v; ++j)
    in.numbers[static_cast<size_t>(j)] =
        static_cast<uint8_t>(numbers.empty() ? j : numbers[static_cast<size_t>(j - 1)]);
  return in;
}

// Runs to the end, or until the key arrives after interruptAfter polls.
Recorded RunEngine(const WheelInput& in, WheelCounting counting = WheelCounting::Fast,
                   int interruptAfter = -1) {
  Recorded r;
  RecordingSink sink(r);
  r.outcome = BuildWheel(
      in, sink, [&] { return ++r.polls == interruptAfter; }, counting);
  return r;
}

std::vector<int> NumbersOf(const std::string& ticketLine) {
  std::istringstream s(ticketLine.substr(ticketLine.find(':') + 1));
  std::vector<int> out;
  for (int n; s >> n;) out.push_back(n);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// For every choice of picks of the wheeled positions some ticket holds guarantee of them.
// The numbers must be distinct.
::testing::AssertionResult GivesGuarantee(const WheelInput& in, const Recorded& r) {
  std::vector<uint32_t> tickets;
  for (const auto& line : r.window) {
    uint32_t set = 0;
    for (int n : NumbersOf(line))
      for (int j = 1; j <= in.numberCount; ++j)
        if (in.numbers[static_cast<size_t>(j)] == n) set |= uint32_t{1} << (j - 1);
    tickets.push_back(set);
  }
  const uint32_t limit = uint32_t{1} << in.numberCount;
  for (uint32_t choice = (uint32_t{1} << in.picks) - 1; choice < limit;) {
    bool held = false;
    for (uint32_t t : tickets)
      if (std::popcount(t & choice) >= in.guarantee) {
        held = true;
        break;
      }
    if (!held)
      return ::testing::AssertionFailure() << "no ticket holds " << in.guarantee << " of choice " << choice;
    const uint32_t low = choice & (~choice + 1), ripple = choice + low;  // next set of as many bits
    choice = ripple | (((choice ^ ripple) >> 2) / low);
  }
  return ::testing::AssertionSuccess();
}

TEST(TicketLine, NumberColonAndThreeColumnsPerNumber) {
  const uint8_t numbers[] = {3, 7, 12, 25, 31, 40};
  EXPECT_EQ(TicketLineText(12, numbers, 6), "12:   3  7 12 25 31 40");
  const uint8_t wide[] = {9, 99, 100, 255};
  EXPECT_EQ(TicketLineText(1, wide, 4), "1:   9 99100255");
  EXPECT_EQ(TotalLineText(48620), "Total 48620 combinations checked");
}

TEST(WheelEngine, SmallWheelsInFull) {
  struct Case {
    int v, p, g;
    std::vector<int> numbers;
    std::vector<std::string> report;
  };
  const std::vector<Case> cases = {
      // Guarantee equal to picks: every combination, no total line.
      {4, 2, 2, {}, {"1:   3  4", "2:   2  4", "3:   2  3", "4:   1  4", "5:   1  3", "6:   1  2", ""}},
      // The mirror of the first combination is the first two numbers.
      {4, 2, 1, {}, {"1:   3  4", "2:   1  2", "", "Total 6 combinations checked"}},
      // The numbers stay in slot order: positions 3 4 are 25 and 7, the mirror gives 40 3.
      {4, 2, 1, {40, 3, 25, 7}, {"1:   7 25", "2:   3 40", "", "Total 6 combinations checked"}},
      // A repeated number counts once for each equal pair: 2 2 1 meets 2 2 3 in four pairs
      // and is refused, although the two share only the number 2.
      {4, 3, 2, {1, 2, 2, 3}, {"1:   2  2  3", "", "Total 4 combinations checked"}},
  };
  for (const auto& c : cases)
    for (WheelCounting counting : {WheelCounting::Literal, WheelCounting::Fast}) {
      const Recorded r = RunEngine(Input(c.v, c.p, c.g, c.numbers), counting);
      EXPECT_EQ(r.report, c.report) << c.v << "/" << c.p << "/" << c.g;
      EXPECT_FALSE(r.outcome.interrupted);
    }
}

TEST(WheelEngine, TicketAndCombinationCounts) {
  struct Case {
    int v, p, g;
    int tickets;
    int combinations;
  };
  const Case cases[] = {
      {12, 6, 4, 8, 924},      // seven seed tickets and one found by the search
      {10, 6, 5, 16, 210},     // seed tickets alone
      {7, 3, 2, 5, 35},        //
      {18, 6, 5, 756, 18564},  // every candidate compared with all tickets kept before it
  };
  for (const auto& c : cases) {
    const WheelInput in = Input(c.v, c.p, c.g);
    const Recorded r = RunEngine(in);
    EXPECT_EQ(r.outcome.ticketCount, c.tickets) << c.v << "/" << c.p << "/" << c.g;
    EXPECT_EQ(r.outcome.combinationCount, c.combinations);
    ASSERT_EQ(r.report.size(), static_cast<size_t>(c.tickets) + 2);
    EXPECT_EQ(r.report.back(), "Total " + std::to_string(c.combinations) + " combinations checked");
    EXPECT_EQ(r.report[r.report.size() - 2], "");
    EXPECT_EQ(r.window, std::vector<std::string>(r.report.begin(), r.report.end() - 2));
    EXPECT_EQ(r.polls, c.combinations);
    EXPECT_TRUE(GivesGuarantee(in, r));
  }
}

// Triples on both sides of the cases left without the mirrored candidate (six picks and
// fewer than ten numbers; 6/5 from fifteen numbers; 5/4 from twelve and from seventeen
// numbers); each of these wheels comes out otherwise when the mirror is tried or not.
TEST(WheelEngine, MirroredCandidateOnlyWhereItHelps) {
  struct Case {
    int v, p, g;
    int tickets;
    std::string lastTicket;
  };
  const Case cases[] = {
      {9, 6, 4, 3, "3:   1  2  3  4  5  6"},      {9, 6, 5, 8, "8:   1  2  4  7  8  9"},
      {10, 6, 4, 3, "3:   2  3  4  8  9 10"},     {14, 6, 5, 185, "185:   1  2  3  8 10 14"},
      {15, 6, 5, 315, "315:   1  2  3  4  6 11"}, {11, 5, 4, 33, "33:   1  2  9 10 11"},
      {12, 5, 4, 54, "54:   1  2  3  4  8"},      {13, 5, 4, 77, "77:   1  2 11 12 13"},
      {16, 5, 4, 243, "243:   1  2  4 14 15"},    {17, 5, 4, 308, "308:   1  2  3  4 17"},
      {16, 6, 4, 38, "38:   1  4  5  8 11 13"},
  };
  for (const auto& c : cases) {
    const Recorded r = RunEngine(Input(c.v, c.p, c.g));
    EXPECT_EQ(r.outcome.ticketCount, c.tickets) << c.v << "/" << c.p << "/" << c.g;
    ASSERT_FALSE(r.window.empty());
    EXPECT_EQ(r.window.back(), c.lastTicket) << c.v << "/" << c.p << "/" << c.g;
  }
}

TEST(WheelEngine, SeedTicketsComeFirstInTheirStoredOrder) {
  const WheelInput in = Input(12, 6, 4, {50, 41, 33, 2, 17, 9, 60, 8, 22, 45, 13, 30});
  const Recorded r = RunEngine(in);
  ASSERT_GE(r.window.size(), 7u);
  for (int t = 1; t <= 7; ++t) {
    std::vector<int> expected;
    for (uint8_t pos : WheelSeedRow(1, t)) expected.push_back(in.numbers[pos]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NumbersOf(r.window[static_cast<size_t>(t - 1)]), expected) << "seed ticket " << t;
    EXPECT_EQ(r.window[static_cast<size_t>(t - 1)].substr(0, 3), std::to_string(t) + ": ");
  }
}

TEST(WheelEngine, FourteenNumbersCompleteTheSeedsOfTwelve) {
  const WheelInput in = Input(14, 6, 5);
  const Recorded r = RunEngine(in);
  EXPECT_GT(r.outcome.ticketCount, 38);
  EXPECT_EQ(r.outcome.combinationCount, 3003);
  EXPECT_TRUE(GivesGuarantee(in, r));
}

TEST(WheelEngine, EveryCompleteRunGivesItsGuarantee) {
  std::mt19937 random(11);
  for (int v = 3; v <= 13; ++v)
    for (int p = 2; p <= std::min(9, v - 1); ++p)
      for (int g = 1; g <= p; ++g) {
        std::vector<int> numbers(99);
        for (int i = 0; i < 99; ++i) numbers[static_cast<size_t>(i)] = i + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        numbers.resize(static_cast<size_t>(v));
        const WheelInput in = Input(v, p, g, numbers);
        EXPECT_TRUE(GivesGuarantee(in, RunEngine(in))) << v << "/" << p << "/" << g;
      }
  for (const WheelSeedUse& use : kWheelSeedUses) {
    const WheelInput in = Input(use.numberCount, use.picks, use.guarantee);
    EXPECT_TRUE(GivesGuarantee(in, RunEngine(in)))
        << int{use.numberCount} << "/" << int{use.picks} << "/" << int{use.guarantee};
  }
}

// The fast counting must give the very report of the literal pair count.
TEST(WheelEngine, FastCountingGivesTheLiteralReport) {
  std::mt19937 random(7);
  std::vector<WheelInput> inputs;
  for (int v = 3; v <= 13; ++v)
    for (int p = 2; p <= std::min(9, v - 1); ++p)
      for (int g = 1; g <= p; ++g) {
        std::vector<int> distinct(255), repeated;
        for (int i = 0; i < 255; ++i) distinct[static_cast<size_t>(i)] = i + 1;
        std::shuffle(distinct.begin(), distinct.end(), random);
        distinct.resize(static_cast<size_t>(v));
        for (int i = 0; i < v; ++i)
          repeated.push_back(std::uniform_int_distribution<int>(1, v / 2 + 1)(random));
        inputs.push_back(Input(v, p, g));
        inputs.push_back(Input(v, p, g, distinct));
        inputs.push_back(Input(v, p, g, repeated));
      }
  for (const WheelSeedUse& use : kWheelSeedUses) {
    if (use.numberCount > 16) continue;  // the literal count takes long there
    std::vector<int> withRepeat;
    for (int j = 1; j <= use.numberCount; ++j) withRepeat.push_back(j == 5 ? 1 : j);
    inputs.push_back(Input(use.numberCount, use.picks, use.guarantee));
    inputs.push_back(Input(use.numberCount, use.picks, use.guarantee, withRepeat));
  }
  inputs.push_back(Input(18, 6, 5, {}));
  for (const WheelInput& in : inputs) {
    const Recorded literal = RunEngine(in, WheelCounting::Literal);
    const Recorded fast = RunEngine(in, WheelCounting::Fast);
    ASSERT_EQ(Joined(fast.report), Joined(literal.report))
        << in.numberCount << "/" << in.picks << "/" << in.guarantee << " numbers from " << int{in.numbers[1]};
  }
}

TEST(WheelEngine, AWaitingKeyEndsTheRunAfterTheCombinationInProgress) {
  // 4/2/1: combination 1 writes tickets 1 and 2; the rest are refused.
  const Recorded first = RunEngine(Input(4, 2, 1), WheelCounting::Fast, 1);
  EXPECT_TRUE(first.outcome.interrupted);
  EXPECT_EQ(first.outcome.combinationCount, 1);
  EXPECT_EQ(first.report, (std::vector<std::string>{"1:   3  4", "2:   1  2"}));

  for (WheelCounting counting : {WheelCounting::Literal, WheelCounting::Fast}) {
    const Recorded whole = RunEngine(Input(12, 6, 4), counting);
    const Recorded cut = RunEngine(Input(12, 6, 4), counting, 500);
    EXPECT_TRUE(cut.outcome.interrupted);
    EXPECT_EQ(cut.polls, 500);
    EXPECT_EQ(cut.outcome.combinationCount, 500);
    ASSERT_FALSE(cut.report.empty());
    EXPECT_EQ(cut.report.back(), cut.window.back());  // no empty line, no total line
    EXPECT_EQ(cut.window,
              std::vector<std::string>(whole.window.begin(), whole.window.begin() + cut.window.size()));
  }
}

TEST(WheelEngine, ParametersWithoutAWheelWriteNothing) {
  const WheelInput cases[] = {Input(6, 6, 3), Input(6, 7, 3), Input(8, 4, 5), Input(8, 4, 0),
                              Input(12, 10, 5)};
  for (const WheelInput& in : cases) {
    const Recorded r = RunEngine(in);
    EXPECT_TRUE(r.report.empty());
    EXPECT_EQ(r.polls, 0);
  }
}

}  // namespace
}  // namespace qv
