#pragma once
// The numbers to wheel taken from a prediction report, as the player would type them on the
// wheel parameter screen: the combined pick ("By all above methods"), or one method's line, in
// the order of the report; a number named twice is typed once, and at most 18 fit the wheel.

#include <string>
#include <string_view>
#include <vector>

#include "results/ticket_reading.h"

namespace qv {

struct PredictedWheelNumbers {
  std::string error;         // set when the report gives no numbers to wheel
  std::string taken;         // what they are: "the combined pick", "method A12"
  std::vector<int> numbers;  // the numbers to wheel, at most 18
  std::vector<int> beyond;   // the numbers after the 18th, left out
  std::vector<int> outside;  // numbers the wheel cannot take (above 99, or 0), left out
  bool ok() const { return error.empty(); }
};

// The numbers of `method` (a code such as A12, in any case; empty for the combined pick) for a
// wheel of `picks` numbers a ticket, which needs at least picks + 1 of them.
PredictedWheelNumbers WheelNumbersFromPrediction(const PredictionReading& report, std::string_view method,
                                                 int picks);

}  // namespace qv
