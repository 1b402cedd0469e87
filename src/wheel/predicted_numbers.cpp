/*
 * Turns a prediction report into the list of numbers to wheel. It first picks the source line, the
 * combined pick or one method's, and then sorts its numbers into those wheeled, those beyond the
 * limit and those out of range. Problems come back in the error text of the result.
 */
#include "wheel/predicted_numbers.h"

#include <algorithm>
#include <cctype>

#include "wheel/wheel_engine.h"

namespace qv {

namespace {

constexpr int kLargestWheelNumber = 99;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

PredictedWheelNumbers WheelNumbersFromPrediction(const PredictionReading& report, std::string_view method,
                                                 int picks) {
  PredictedWheelNumbers out;
  const std::vector<int>* given = nullptr;
  if (method.empty()) {
    out.taken = "the combined pick";
    if (report.hasCombined) given = &report.combined.numbers;
  } else {
    const std::string code = Upper(method);
    out.taken = "method " + code;
    // The search runs to the end, so of several lines with the same code the last one counts.
    for (const PredictedNumbers& line : report.methods)
      if (Upper(line.method) == code) given = &line.numbers;
    if (given == nullptr) {
      out.error = "holds no line of method " + code;
      return out;
    }
  }
  if (given == nullptr) {
    out.error = "holds no combined pick (\"By all above methods\")";
    return out;
  }
  for (int n : *given) {
    if (n < 1 || n > kLargestWheelNumber) {
      out.outside.push_back(n);
      continue;
    }
    // Repeats are dropped before the limit is tested, so a number already wheeled never shows up
    // among those beyond it.
    if (std::find(out.numbers.begin(), out.numbers.end(), n) != out.numbers.end()) continue;
    if (out.numbers.size() == static_cast<size_t>(kWheelMaxNumbers))
      out.beyond.push_back(n);
    else
      out.numbers.push_back(n);
  }
  // A wheel needs more numbers than a ticket holds: with 6 picks, 6 numbers are refused and 7
  // pass. The lists stay filled beside the error.
  if (static_cast<int>(out.numbers.size()) <= picks)
    out.error = out.taken + " gives " + std::to_string(out.numbers.size()) +
                (out.numbers.size() == 1 ? " number" : " numbers") + " to wheel: a wheel of " +
                std::to_string(picks) + " a ticket needs at least " + std::to_string(picks + 1);
  return out;
}

}  // namespace qv
