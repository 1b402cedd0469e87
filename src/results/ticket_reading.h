#pragma once
// The tickets a player holds, read from the files the program and the player keep: a wheel
// report (wheel.lot, or a wheel command's report), a prediction report (predict.lot: each
// method's numbers and the combined pick "By all above methods"), the printed copy (lpt1.prn,
// each printout under its title lines) and a plain list (one ticket a line, the numbers apart by
// blanks, commas or dashes, '#' starting a comment). Copies an editor saved read alike: any
// spacing, trailing blanks, a byte-order mark, CR LF or LF, a final Ctrl-Z.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One line of numbers of a prediction report.
struct PredictedNumbers {
  std::string method;        // the method's code ("A12"); empty for the combined pick
  std::vector<int> numbers;  // in the order of the report
  int line = 0;              // the report line it starts on, counted from 1
};

struct PredictionReading {
  std::string error;  // set when the text holds no prediction report; errorLine names the line
  int errorLine = 0;

  std::string heading;  // "Best Numbers for after 12/19/26"
  std::vector<PredictedNumbers> methods;
  bool hasCombined = false;  // the report holds the line "By all above methods: "
  PredictedNumbers combined;
  bool printed = false;   // read from a printed copy
  int headingLine = 0;    // the line of the heading, counted from 1
  int printoutCount = 0;  // the predictions a printed copy holds
  int printoutIndex = 0;  // the one read, counted from 1

  bool ok() const { return error.empty(); }
};

// Reads a prediction report: the report itself, or from a printed copy the last prediction
// printed, or with index > 0 the index-th.
PredictionReading ReadPredictionReport(std::string_view text, int index = 0);

enum class TicketSource { Wheel, Prediction, List };

struct Ticket {
  std::string name;          // "ticket 7", "method A12", "the combined pick", "line 4"
  std::vector<int> numbers;  // as the file gives them
};

struct TicketReading {
  std::string error;  // set when the text cannot be read as tickets; errorLine names the line
  int errorLine = 0;

  TicketSource source = TicketSource::List;
  bool printed = false;
  int printoutCount = 0;  // the wheels and predictions of a printed copy, together
  int printoutIndex = 0;  // the one read, counted from 1
  std::vector<Ticket> tickets;

  bool ok() const { return error.empty(); }
};

// Reads the tickets of a wheel report, a prediction report, a printed copy (its last wheel or
// prediction, or with index > 0 the index-th of them, counted together) or a plain list.
TicketReading ReadTickets(std::string_view text, int index = 0);

}  // namespace qv
