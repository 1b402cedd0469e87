/*
 * Feeds whole texts to the two readers and compares what they return, with successes and errors
 * alike flattened to one string by the helper Shown. The sample reports are built in layers: a
 * bare wheel or prediction report, the same report wrapped as a printout, and several printouts
 * joined into one copy. One reader accepts wheels, predictions and plain lists and yields tickets;
 * the other accepts predictions only and keeps the methods and the combined pick apart. An index
 * of 0 leaves the choice of printout to the reader, which takes the last one that fits.
 */
#include "results/ticket_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Expects text with bare LF ends; a line that already ends in CR LF would get a second CR.
std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The tickets read, as "name: numbers | name: numbers", or "error at line N: message".
std::string Shown(const TicketReading& r) {
  // An error hides any tickets read before it, so a failing case is compared by its line and
  // message alone.
  if (!r.ok()) return "error at line " + std::to_string(r.errorLine) + ": " + r.error;
  std::string text;
  for (const Ticket& t : r.tickets) {
    if (!text.empty()) text += " | ";
    text += t.name + ":";
    for (int n : t.numbers) {
      text += ' ';
      text += std::to_string(n);
    }
  }
  return text;
}

// Has an indented heading, blank lines between the parts and a closing total, none of which may
// turn into a ticket.
constexpr std::string_view kWheel =
    "   Wheel 4 numbers to pick 2, guarantee 1\n"
    "\n"
    "1:   3  4\n"
    "2:   1  2\n"
    "\n"
    "Total 6 combinations checked\n";

// Method E27 runs over onto a second line that has no label, and the combined pick stands on the
// line below its heading, in an order that is not sorted.
constexpr std::string_view kPrediction =
    "Best Numbers for after 9/19/92\n"
    "\n"
    "By method E27:    2   8  12  17  31  44   5   6   7  10\n"
    "               11  13\n"
    "By method G7:     9  13  25\n"
    "\n"
    "By all above methods: \n"
    "13 2 9 \n"
    "\n"
    "Use Wheeling System to create tickets\n";

// A printout is a title line, a heading that tells its kind, the report itself and blank lines.
// Joining such strings gives a copy with several printouts.
const std::string kPrintout =
    "Quorvantixel version 2.5s\n\nPREDICTIONS for file LOTTO.TXT\n\n" + std::string(kPrediction) + "\n\n";
const std::string kWheelPrintout =
    "Quorvantixel version 2.5s\n\nWHEELING of numbers: \n\n" + std::string(kWheel) + "\n\n";
// Neither a wheel nor a prediction, so it serves as a printout that must be passed over, or that
// leaves nothing to read when it stands alone.
const std::string kAnalysisPrintout =
    "Quorvantixel version 2.5s\n\nANALYSIS RESULTS for file LOTTO.TXT\n\n\n Method #A2\n   Hit 3 on "
    "1/2/93\n\n\n";

// The ten numbers on the first line of E27 and the two on its continuation make one ticket of
// twelve, and the order of the report is kept.
constexpr std::string_view kPredictionTickets =
    "method E27: 2 8 12 17 31 44 5 6 7 10 11 13 | method G7: 9 13 25 | the combined pick: 13 2 9";

TEST(TicketReadingTest, EachSourceKind) {
  struct Case {
    const char* what;
    std::string text;
    // From 1 up it picks a printout by position; 0 means the last one.
    int index;
    TicketSource source;
    std::string shown;
  };
  const Case cases[] = {
      {"wheel report", std::string(kWheel), 0, TicketSource::Wheel, "ticket 1: 3 4 | ticket 2: 1 2"},
      {"wheel report, CR LF, Ctrl-Z", Crlf(kWheel) + "\x1a", 0, TicketSource::Wheel,
       "ticket 1: 3 4 | ticket 2: 1 2"},
      {"wheel report re-spaced", "Wheel  4 numbers  to pick 2 , guarantee 1  \n\n 1 :  03 04\n2: 1 2\n", 0,
       TicketSource::Wheel, "ticket 1: 3 4 | ticket 2: 1 2"},
      {"prediction report", std::string(kPrediction), 0, TicketSource::Prediction,
       std::string(kPredictionTickets)},
      {"prediction report, CR LF", Crlf(kPrediction), 0, TicketSource::Prediction,
       std::string(kPredictionTickets)},
      {"prediction re-spaced",
       "best numbers for after 9/19/92\nBy  method G7:9 13 25\nby all above methods:\n9\n", 0,
       TicketSource::Prediction, "method G7: 9 13 25 | the combined pick: 9"},
      {"an empty combined pick is no ticket",
       "Best Numbers for 1/2/93\n\nBy method A2:  1 2\n\nBy all above methods: \n\n", 0,
       TicketSource::Prediction, "method A2: 1 2"},
      {"printed prediction among printouts", kAnalysisPrintout + kPrintout + kAnalysisPrintout, 0,
       TicketSource::Prediction, std::string(kPredictionTickets)},
      {"the last printout", kPrintout + kWheelPrintout, 0, TicketSource::Wheel,
       "ticket 1: 3 4 | ticket 2: 1 2"},
      {"printout 1 by --index", kPrintout + kAnalysisPrintout + kWheelPrintout, 1, TicketSource::Prediction,
       std::string(kPredictionTickets)},
      {"plain list", "# my tickets\n3 12 19 27 33 41\n\n1,2,3,4,5,6  # birthdays\n07-14-21-28-35-42\r\n", 0,
       TicketSource::List, "line 2: 3 12 19 27 33 41 | line 4: 1 2 3 4 5 6 | line 5: 7 14 21 28 35 42"},
  };
  for (const Case& c : cases) {
    const TicketReading r = ReadTickets(c.text, c.index);
    EXPECT_EQ(Shown(r), c.shown) << c.what;
    EXPECT_EQ(r.source, c.source) << c.what;
  }
}

TEST(TicketReadingTest, WhatCannotBeRead) {
  struct Case {
    const char* what;
    std::string text;
    int index;
    std::string shown;
  };
  const Case cases[] = {
      {"nothing but comments", "# none yet\n\n", 0, "error at line 0: holds no tickets"},
      {"a word in a list", "1 2 3\n4 five 6\n", 0,
       "error at line 2: holds something that is not a number of 0 to 99 (one ticket a line, the numbers "
       "apart by "
       "blanks, commas or dashes)"},
      {"a number above 99 in a list", "1 2 300\n", 0,
       "error at line 1: holds something that is not a number of 0 to 99 (one ticket a line, the numbers "
       "apart by "
       "blanks, commas or dashes)"},
      {"no methods", "\n           No Methods were Chosen!\n", 0,
       "error at line 2: holds no method's numbers: \"No Methods were Chosen!\""},
      {"a prediction cut short", "Best Numbers for 1/2/93\n\nBy method A2:  1 2\n", 0,
       "error at line 3: ends before the line \"By all above methods:\""},
      {"a stray line", "Best Numbers for 1/2/93\n\nBy method A2:  1 2\nhello\n\nBy all above methods: \n1\n",
       0, "error at line 4: holds a line that is no part of a prediction report"},
      {"a printout too far", kPrintout + kWheelPrintout, 3,
       "error at line 0: holds 2 printed wheels and predictions, so there is no printout 3"},
      {"a printed copy of neither", kAnalysisPrintout, 0,
       "error at line 1: is a printed copy that holds no wheel and no prediction"},
      {"--index on a list", "1 2 3\n", 2,
       "error at line 0: is a list of tickets, not a printed copy: --index does not apply"},
      {"a broken wheel", "   Wheel 4 numbers to pick 2, guarantee 1\n\n1:   3  4\n2:   1\n", 0,
       "error at line 4: holds a line that is not ticket 2 of 2 numbers"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ReadTickets(c.text, c.index)), c.shown) << c.what;
}

TEST(PredictionReadingTest, MethodsAndTheCombinedPickOfAReportOrAPrintout) {
  const PredictionReading report = ReadPredictionReport(Crlf(kPrediction));
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_EQ(report.heading, "Best Numbers for after 9/19/92");
  ASSERT_EQ(report.methods.size(), 2u);
  EXPECT_EQ(report.methods[0].method, "E27");
  EXPECT_EQ(report.methods[0].numbers.size(), 12u);  // the continuation line belongs to E27
  EXPECT_EQ(report.methods[1].line, 5);
  EXPECT_EQ(report.combined.numbers, (std::vector<int>{13, 2, 9}));
  EXPECT_FALSE(report.printed);

  // Two printed predictions: the last by default, the first by its index.
  const std::string other =
      "Quorvantixel version 2.5s\n\nPREDICTIONS for file B.TXT\n\n"
      "Best Numbers for 5/5/95\n\nBy method A3:   1   2   3\n\nBy all above methods: \n\n\n";
  // The wheel in the middle must not count here: this reader finds 2 printouts and index 3 is out
  // of range, although the copy holds three.
  const std::string copy = kPrintout + kWheelPrintout + other;
  const PredictionReading last = ReadPredictionReport(copy);
  ASSERT_TRUE(last.ok()) << last.error;
  EXPECT_EQ(last.printoutCount, 2);
  EXPECT_EQ(last.methods.at(0).method, "A3");
  // The heading of the combined pick is there but no numbers follow. The two facts are kept apart,
  // so an empty pick differs from a missing one; the ticket reader makes no ticket of it.
  EXPECT_TRUE(last.hasCombined);
  EXPECT_TRUE(last.combined.numbers.empty());
  const PredictionReading first = ReadPredictionReport(copy, 1);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.combined.numbers, (std::vector<int>{13, 2, 9}));
  EXPECT_EQ(ReadPredictionReport(copy, 3).error, "holds 2 printed predictions, so there is no prediction 3");
  EXPECT_EQ(ReadPredictionReport(kWheelPrintout).error, "is a printed copy that holds no prediction");
  EXPECT_EQ(ReadPredictionReport(std::string(kWheel)).error,
            "is not a prediction report: no line \"Best Numbers for\" where it begins");
}

}  // namespace
}  // namespace qv
