#include "wheel/wheel_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

struct Built {
  std::string report;
  WheelOutcome outcome;
};

// With no numbers given, the wheel uses 1 to v. Otherwise `numbers` must hold at least v entries;
// they go into slots 1 to v, so entry 0 lands in slot 1.
Built BuildReport(int v, int p, int g, const std::vector<int>& numbers = {}, int interruptAfter = -1) {
  WheelInput in;
  in.numberCount = v;
  in.picks = p;
  in.guarantee = g;
  for (int j = 1; j <= v; ++j)
    in.numbers[static_cast<size_t>(j)] =
        static_cast<uint8_t>(numbers.empty() ? j : numbers[static_cast<size_t>(j - 1)]);
  // The wheel report as the wheel run writes it: the heading, an empty line, the engine's lines.
  ReportText sink;
  sink.Line(WheelHeading(v, p, g));
  sink.Line("");
  int polls = 0;
  // The count is raised before it is compared, so 20 answers true at the twentieth poll and the
  // default -1 never matches, which lets the wheel run to its end.
  const WheelOutcome outcome = BuildWheel(in, sink, [&] { return ++polls == interruptAfter; });
  return {sink.text(), outcome};
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The coverage counted the slow way: every choice of m numbers against every ticket.
std::vector<WheelCoverageRow> BruteForceCoverage(const std::vector<uint32_t>& tickets, int n, int picks) {
  std::vector<WheelCoverageRow> rows;
  for (int m = 1; m <= std::min(picks, n); ++m) {
    WheelCoverageRow row;
    row.drawn = m;
    row.guaranteed = m;
    // Each s is a set of drawn numbers, one bit per number, and tickets are masks over the same
    // bits. All 2^n masks are tried, so n must stay below 32 and small in practice: 18 numbers
    // already mean 262144 masks for each m.
    for (uint32_t s = 0; s < (uint32_t{1} << n); ++s) {
      if (std::popcount(s) != m) continue;
      int best = 0;
      for (uint32_t t : tickets) best = std::max(best, std::popcount(t & s));
      ++row.cases;
      // A draw counts for every k up to its best hit: best = 2 raises atLeast[0], [1] and [2]. So
      // atLeast[0] equals cases, and the values never rise as k grows.
      for (int k = 0; k <= best; ++k) ++row.atLeast[static_cast<size_t>(k)];
      // Starts at m, the most a draw of m numbers can hit, and falls to the worst draw's best
      // ticket.
      row.guaranteed = std::min(row.guaranteed, best);
    }
    rows.push_back(row);
  }
  return rows;
}

void ExpectSameRows(const std::vector<WheelCoverageRow>& got, const std::vector<WheelCoverageRow>& want) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
  // on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("m = " + std::to_string(want[i].drawn));
    EXPECT_EQ(got[i].drawn, want[i].drawn);
    EXPECT_EQ(got[i].cases, want[i].cases);
    EXPECT_EQ(got[i].guaranteed, want[i].guaranteed);
    for (int k = 0; k <= want[i].drawn; ++k)
      EXPECT_EQ(got[i].atLeast[static_cast<size_t>(k)], want[i].atLeast[static_cast<size_t>(k)])
          << "k = " << k;
  }
}

TEST(WheelCheck, ReadsTheEnginesReports) {
  // The numbers are given out of order on purpose: the reading must return them sorted.
  const Built complete = BuildReport(7, 3, 2, {40, 3, 25, 7, 31, 12, 9});
  const WheelReportReading r = ReadWheelReport(complete.report);
  ASSERT_TRUE(r.ok()) << r.error << " at line " << r.errorLine;
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.numberCount, 7);
  EXPECT_EQ(r.picks, 3);
  EXPECT_EQ(r.guarantee, 2);
  EXPECT_EQ(r.tickets.size(), complete.outcome.ticketCount);
  EXPECT_EQ(r.numbers, (std::vector<uint8_t>{3, 7, 9, 12, 25, 31, 40}));
  EXPECT_FALSE(r.printed);

  // A full wheel has no total line; Unix line ends read the same.
  const Built full = BuildReport(5, 2, 2);
  std::string unix = full.report;
  std::erase(unix, '\r');
  const WheelReportReading f = ReadWheelReport(unix);
  ASSERT_TRUE(f.ok()) << f.error;
  EXPECT_TRUE(f.complete);
  // A guarantee equal to the picks needs every pair of the 5 numbers on a ticket: 5 * 4 / 2 = 10.
  EXPECT_EQ(f.tickets.size(), 10u);

  // An interrupted run has no closing lines.
  const Built cut = BuildReport(12, 6, 4, {}, 20);
  ASSERT_TRUE(cut.outcome.interrupted);
  const WheelReportReading c = ReadWheelReport(cut.report);
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_FALSE(c.complete);
  EXPECT_EQ(c.tickets.size(), cut.outcome.ticketCount);
}

TEST(WheelCheck, RefusesWhatIsNoWheelReport) {
  const std::string heading = "   Wheel 4 numbers to pick 2, guarantee 1";
  struct Case {
    std::string_view name;
    std::string text;
    int line;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"empty", "", 0, "is empty"},
      {"a results file", "3/24/93 3 10 7\r\n", 1,
       "is not a wheel report: its first line is not a wheel heading"},
      {"ten picks", Lines({"   Wheel 12 numbers to pick 10, guarantee 1", "", "1:   1  2"}), 1,
       "names a wheel the program does not build"},
      {"no more numbers than picks", Lines({"   Wheel 2 numbers to pick 2, guarantee 1", "", "1:   1  2"}), 1,
       "names a wheel the program does not build"},
      {"guarantee above picks", Lines({"   Wheel 4 numbers to pick 2, guarantee 3", "", "1:   1  2"}), 1,
       "names a wheel the program does not build"},
      {"no empty line", Lines({heading, "1:   1  2"}), 2,
       "is not a wheel report: no empty line after the heading"},
      {"no tickets", Lines({heading, "", ""}), 4, "holds no tickets"},
      {"only the heading", Lines({heading, ""}), 3, "holds no tickets"},
      {"one number short", Lines({heading, "", "1:   1"}), 3,
       "holds a line that is not ticket 1 of 2 numbers"},
      {"out of turn", Lines({heading, "", "1:   1  2", "3:   3  4"}), 4,
       "holds a line that is not ticket 2 of 2 numbers"},
      {"more after the total line",
       Lines({heading, "", "1:   1  2", "", "Total 6 combinations checked", "x"}), 6,
       "goes on after the closing lines of the wheel"},
      {"more numbers than the heading's", Lines({heading, "", "1:   1  2", "2:   3  4", "3:   5  6"}), 1,
       "has tickets holding 6 numbers, more than the 4 of its heading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WheelReportReading r = ReadWheelReport(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.errorLine, c.line);
  }
}

// Copies of a report as an editor or a mail program leaves them read as the report does.
TEST(WheelCheck, ReadsCopiesWithOtherSpacing) {
  const Built built = BuildReport(8, 4, 3, {40, 3, 25, 7, 31, 12, 9, 1});
  const WheelReportReading original = ReadWheelReport(built.report);
  ASSERT_TRUE(original.ok()) << original.error;
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text. Otherwise replacing a line end by blanks plus
    // the same line end would find its own result again and never finish.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  std::string unix = replaced(built.report, "\r\n", "\n");
  // One pass that turns two blanks into one leaves two where there were three or four, so the
  // first copy needs a second pass.
  const std::vector<std::pair<std::string_view, std::string>> copies = {
      {"one blank between fields", replaced(replaced(built.report, "  ", " "), "  ", " ")},
      {"trailing blanks and tabs", replaced(built.report, "\r\n", " \t \r\n")},
      {"tabs between fields", replaced(built.report, "   ", "\t")},
      {"leading zeros", replaced(replaced(built.report, "  3", " 03"), "Wheel 8", "Wheel 08")},
      {"byte-order mark and LF", "\xEF\xBB\xBF" + unix},
      {"a final Ctrl-Z", built.report + "\x1A"},
      {"blank lines before and after", "\r\n\r\n" + built.report + "\r\n\r\n"},
  };
  for (const auto& [name, text] : copies) {
    SCOPED_TRACE(name);
    const WheelReportReading r = ReadWheelReport(text);
    ASSERT_TRUE(r.ok()) << r.error << " at line " << r.errorLine;
    EXPECT_EQ(r.tickets, original.tickets);
    EXPECT_EQ(r.numbers, original.numbers);
    EXPECT_EQ(r.complete, original.complete);
    EXPECT_EQ(r.guarantee, 3);
  }
}

// A printed copy: the printer file's title lines above each wheel, other printouts around it.
std::string Printed(const std::string& title, const std::string& report) {
  return "Quorvantixel version 2.5s\r\n\r\n" + title + "\r\n\r\n" + report + "\r\n\r\n";
}

TEST(WheelCheck, ReadsTheWheelsOfAPrintedCopy) {
  const Built first = BuildReport(7, 3, 2);
  const Built second = BuildReport(9, 4, 3, {11, 12, 13, 14, 15, 16, 17, 18, 19});
  const Built cut = BuildReport(12, 6, 4, {}, 20);
  const Built full = BuildReport(5, 2, 2);
  const std::string printer = Printed("LOTTERY RESULTS in file LOTTO.TXT", "3/24/93 3 10 7\r\n") +
                              Printed("WHEELING of numbers: ", first.report) +
                              Printed("PREDICTIONS for file LOTTO.TXT", "  1  2  3\r\n") +
                              Printed("WHEELING of numbers: ", second.report) +
                              Printed("WHEELING of numbers: ", cut.report) +
                              Printed("WHEELING of numbers: ", full.report);
  struct Case {
    int index;
    const Built* wheel;
    bool complete;
  };
  // Index 0 asks for the last wheel, so it must give the same tickets as index 4 and report
  // wheelIndex 4. The results and predictions between the wheels must not shift the numbering.
  for (const Case& c : std::vector<Case>{
           {0, &full, true}, {1, &first, true}, {2, &second, true}, {3, &cut, false}, {4, &full, true}}) {
    SCOPED_TRACE(c.index);
    const WheelReportReading r = ReadWheelReport(printer, c.index);
    ASSERT_TRUE(r.ok()) << r.error << " at line " << r.errorLine;
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.wheelCount, 4);
    EXPECT_EQ(r.wheelIndex, c.index == 0 ? 4 : c.index);
    EXPECT_EQ(r.tickets, ReadWheelReport(c.wheel->report).tickets);
    EXPECT_EQ(r.complete, c.complete);
  }
  const WheelReportReading second2 = ReadWheelReport(printer, 2);
  EXPECT_EQ(second2.numbers, (std::vector<uint8_t>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
  // The line number is found independently of the reader, as one more than the line feeds before
  // the heading.
  const auto before = printer.begin() + static_cast<std::ptrdiff_t>(printer.find(WheelHeading(9, 4, 3)));
  const int headingLine = 1 + static_cast<int>(std::count(printer.begin(), before, '\n'));
  EXPECT_EQ(second2.headingLine, headingLine);
  const std::string report = WheelCheckReport(second2, WheelCoverage(second2.tickets, 9, 4), "lpt1.prn");
  EXPECT_NE(
      report.find("\nThe printed copy of wheel 2 of 4, from line " + std::to_string(headingLine) + ".\n"),
      std::string::npos)
      << report;

  const WheelReportReading none = ReadWheelReport(printer, 5);
  EXPECT_EQ(none.error, "holds 4 wheels, so there is no wheel 5");
  const WheelReportReading noWheel =
      ReadWheelReport(Printed("PREDICTIONS for file LOTTO.TXT", "  1  2  3\r\n"));
  EXPECT_EQ(noWheel.error, "is a printed copy that holds no wheel");
  EXPECT_EQ(noWheel.errorLine, 1);
  // In a printed copy a ticket out of turn is still refused with its line.
  std::string broken = Printed("WHEELING of numbers: ", first.report);
  broken.replace(broken.find("\r\n2:"), 4, "\r\n9:");
  const WheelReportReading bad = ReadWheelReport(broken);
  EXPECT_EQ(bad.error, "holds a line that is not ticket 2 of 3 numbers");
  EXPECT_EQ(bad.errorLine, 8);
}

TEST(WheelCheck, FullWheelCoversEveryCase) {
  const WheelReportReading r = ReadWheelReport(BuildReport(6, 3, 3).report);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto rows = WheelCoverage(r.tickets, 6, 3);
  ASSERT_EQ(rows.size(), 3u);
  // The ways to draw 1, 2 or 3 of 6 numbers. Every group of three is on a ticket, and every
  // smaller draw lies within such a group, so each draw is hit in full.
  const std::array<uint64_t, 3> cases{6, 15, 20};
  for (const WheelCoverageRow& row : rows) {
    EXPECT_EQ(row.cases, cases[static_cast<size_t>(row.drawn - 1)]);
    EXPECT_EQ(row.guaranteed, row.drawn);
    for (int k = 1; k <= row.drawn; ++k) EXPECT_EQ(row.atLeast[static_cast<size_t>(k)], row.cases);
  }
}

// Six numbers, three picks, guarantee 2, but only the tickets 1 2 3, 1 4 5 and 2 4 6: the
// drawn 3 5 6 find one number on the best ticket.
TEST(WheelCheck, HandMadeWheelShowsItsHole) {
  const std::string text = Lines({"   Wheel 6 numbers to pick 3, guarantee 2", "", "1:   1  2  3",
                                  "2:   1  4  5", "3:   2  4  6", "", "Total 20 combinations checked"});
  const WheelReportReading r = ReadWheelReport(text);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto rows = WheelCoverage(r.tickets, 6, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].cases, 20u);
  EXPECT_EQ(rows[2].atLeast[2], 19u);
  EXPECT_EQ(rows[2].atLeast[3], 3u);
  EXPECT_EQ(rows[2].guaranteed, 1);
  EXPECT_FALSE(WheelPromiseHolds(r, rows));

  EXPECT_EQ(WheelCheckReport(r, rows, "wheel.lot"),
            "wheel.lot: 6 numbers, 3 tickets of 3, promising 2 if 3 are drawn.\n"
            "For m of the drawn numbers among the wheeled ones, in every way they can fall:\n"
            "the share of the ways in which the best ticket holds at least k of them (cut\n"
            "down, not rounded, so that 100.0% means every way), and the least it holds.\n"
            "\n"
            "  m   cases least    k=1    k=2    k=3\n"
            "  1       6     1 100.0%\n"
            "  2      15     1 100.0%  60.0%\n"
            "  3      20     1 100.0%  95.0%  15.0%\n"
            "\n"
            "The promise does not hold: 2 if 3 are drawn is promised, 1 is sure.\n");
}

// A number typed in two slots is known only when a ticket holds it twice; then the heading
// counts one number more than there are, and the check is over the distinct numbers.
TEST(WheelCheck, ANumberATicketHoldsTwiceCountsOnce) {
  const WheelReportReading r =
      ReadWheelReport(Lines({"   Wheel 4 numbers to pick 2, guarantee 1", "", "1:   5  7", "2:   5  5",
                             "3:   7  9", "", "Total 6 combinations checked"}));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.numbers, (std::vector<uint8_t>{5, 7, 9}));
  EXPECT_EQ(r.checkedCount, 3);
  const auto rows = WheelCoverage(r.tickets, r.checkedCount, r.picks);
  EXPECT_TRUE(WheelPromiseHolds(r, rows));
  const std::string report = WheelCheckReport(r, rows, "wheel.lot");
  EXPECT_TRUE(report.starts_with("wheel.lot: 3 numbers, 3 tickets of 2, ")) << report;
  EXPECT_NE(report.find("The heading counts 4 numbers, the tickets hold 3 different ones: a number typed\n"
                        "twice counts once, and a number on no ticket is not checked.\n"),
            std::string::npos)
      << report;

  // Typed in two of twelve slots, 11 is on no ticket twice: the wheel reads as one of 12 numbers,
  // one of them on no ticket, and does not keep its promise over all 12; the check says that it
  // does over the 11 the tickets hold.
  const Built built = BuildReport(12, 6, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11});
  const WheelReportReading slots = ReadWheelReport(built.report);
  ASSERT_TRUE(slots.ok()) << slots.error;
  EXPECT_EQ(slots.numbers.size(), 11u);
  EXPECT_EQ(slots.checkedCount, 12);
  const auto over12 = WheelCoverage(slots.tickets, slots.checkedCount, slots.picks);
  ExpectSameRows(over12, BruteForceCoverage(slots.tickets, 12, slots.picks));
  EXPECT_FALSE(WheelPromiseHolds(slots, over12));
  EXPECT_TRUE(WheelPromiseHolds(slots, BruteForceCoverage(slots.tickets, 11, slots.picks)));
  const std::string checked = WheelCheckReport(slots, over12, "wheel.lot");
  EXPECT_NE(checked.find("The promise does not hold: 4 if 6 are drawn is promised, 3 is sure.\nOver the 11 "
                         "numbers the tickets hold, it holds: the promise of a wheel with a\nnumber typed in "
                         "two slots.\n"),
            std::string::npos)
      << checked;
  // A wheel that breaks its promise over the numbers it holds gets no such line.
  const WheelReportReading broken = ReadWheelReport(Lines(
      {"   Wheel 7 numbers to pick 3, guarantee 2", "", "1:   1  2  3", "2:   1  4  5", "3:   2  4  6"}));
  ASSERT_TRUE(broken.ok()) << broken.error;
  const std::string none = WheelCheckReport(broken, WheelCoverage(broken.tickets, 7, 3), "w");
  EXPECT_NE(none.find("The promise does not hold"), std::string::npos) << none;
  EXPECT_EQ(none.find("Over the"), std::string::npos) << none;
}

// For a few numbers and a small guarantee one ticket keeps the promise: the wheeling system's
// wheel of 8 numbers, 6 a ticket, 4 if 6 are drawn, leaves two numbers on no ticket. They are
// checked as wheeled numbers that no ticket holds, so the promise is tested over all 8.
TEST(WheelCheck, NumbersOnNoTicketAreCheckedWhenTheTicketsHoldNoMoreThanATicket) {
  const Built built = BuildReport(8, 6, 4);
  ASSERT_EQ(built.outcome.ticketCount, 1u);
  const WheelReportReading r = ReadWheelReport(built.report);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.numbers.size(), 6u);
  EXPECT_EQ(r.checkedCount, 8);
  const auto rows = WheelCoverage(r.tickets, r.checkedCount, r.picks);
  ExpectSameRows(rows, BruteForceCoverage(r.tickets, 8, r.picks));
  EXPECT_EQ(rows.back().cases, 28u);
  EXPECT_TRUE(WheelPromiseHolds(r, rows));
  const std::string report = WheelCheckReport(r, rows, "wheel.lot");
  EXPECT_TRUE(report.starts_with("wheel.lot: 8 numbers, 1 ticket of 6, promising 4 if 6 are drawn.\n"))
      << report;
  EXPECT_NE(report.find("The heading counts 8 numbers, the tickets hold 6 of them: the 2 others, on no\n"
                        "ticket, are checked as numbers that no ticket holds.\n"),
            std::string::npos)
      << report;

  // The same ticket does not give 5 if 6 are drawn over the 8 numbers.
  const WheelReportReading five =
      ReadWheelReport(Lines({"   Wheel 8 numbers to pick 6, guarantee 5", "", "1:   3  4  5  6  7  8"}));
  ASSERT_TRUE(five.ok()) << five.error;
  EXPECT_FALSE(WheelPromiseHolds(five, WheelCoverage(five.tickets, five.checkedCount, five.picks)));
}

// The program's own wheels, complete and interrupted, checked against the slow count.
TEST(WheelCheck, EngineWheelsMatchTheBruteForceCount) {
  struct Case {
    int v, p, g;
    int interruptAfter;
  };
  const std::vector<Case> cases = {
      {4, 2, 1, -1},  {7, 3, 2, -1},  {8, 4, 3, -1},  {9, 5, 3, -1},  {10, 6, 5, -1},  {12, 6, 4, -1},
      {14, 6, 5, -1}, {15, 5, 3, -1}, {11, 7, 6, -1}, {18, 6, 5, -1}, {12, 6, 4, 100}, {16, 5, 3, 50},
  };
  std::mt19937 random(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + "/" + std::to_string(c.p) + "/" + std::to_string(c.g));
    std::vector<int> numbers(49);
    for (int i = 0; i < 49; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    // Shuffling 1 to 49 and keeping the first v gives different numbers in no order, so n must
    // equal v below.
    std::shuffle(numbers.begin(), numbers.end(), random);
    numbers.resize(static_cast<size_t>(c.v));
    const Built built = BuildReport(c.v, c.p, c.g, numbers, c.interruptAfter);
    const WheelReportReading r = ReadWheelReport(built.report);
    ASSERT_TRUE(r.ok()) << r.error;
    const int n = static_cast<int>(r.numbers.size());
    ASSERT_EQ(n, c.v);
    const auto rows = WheelCoverage(r.tickets, n, r.picks);
    ExpectSameRows(rows, BruteForceCoverage(r.tickets, n, r.picks));
    // An interrupted wheel may lack the tickets its promise needs. Its coverage must still match
    // the slow count, but the guarantee is asked only of complete wheels.
    if (c.interruptAfter < 0) {
      EXPECT_GE(rows.back().guaranteed, c.g);  // the engine keeps its promise
    }
  }
}

// Random texts around real reports: the reader answers with a reading or an error and never
// more tickets than lines.
TEST(WheelCheck, RandomReportsNeverBreakTheReader) {
  const std::string base = BuildReport(8, 4, 3).report;
  // The fixed seed, with the draws used only through %, makes each run try the same texts, so a
  // failing round can be repeated.
  std::mt19937 random(1993);
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    // Cut anywhere, or after a line as an interrupted run does.
    size_t cut = random() % (base.size() + 1);
    if (random() % 2 == 0) cut = std::min(base.size(), base.find('\n', cut) + 1);
    std::string text = base.substr(0, cut);
    const int changes = static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !text.empty(); ++i)
      text[random() % text.size()] = static_cast<char>(random() % 256);
    const WheelReportReading r = ReadWheelReport(text);
    if (!r.ok()) continue;
    ++read;
    ASSERT_LE(r.numbers.size(), static_cast<size_t>(r.numberCount));
    const auto rows = WheelCoverage(r.tickets, static_cast<int>(r.numbers.size()), r.picks);
    // Whatever tickets survive the damage, a draw with at least k hits also has at least k - 1, so
    // the counts may not rise with k. This holds without knowing the right values.
    for (const WheelCoverageRow& row : rows)
      for (int k = 1; k <= row.drawn; ++k)
        EXPECT_LE(row.atLeast[static_cast<size_t>(k)], row.atLeast[static_cast<size_t>(k - 1)]);
  }
  // Without this floor, a reader that refused nearly every text would pass. More than 300 of the
  // 3000 rounds must reach the coverage checks.
  EXPECT_GT(read, 300);
}

// A number typed twice where the tickets hold no more numbers than a ticket: no wheel over the
// distinct numbers, so the heading's count is checked, as the coverage needs more numbers than picks.
TEST(WheelCheckTypedTwice, TicketsOfNoMoreNumbersThanATicketAreCheckedOverTheHeading) {
  const WheelReportReading r =
      ReadWheelReport(Lines({"   Wheel 4 numbers to pick 2, guarantee 1", "", "1:   1  4", "2:   1  1"}));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.typedTwice);
  EXPECT_EQ(r.numbers.size(), 2u);
  EXPECT_EQ(r.checkedCount, 4);
}

}  // namespace
}  // namespace qv
