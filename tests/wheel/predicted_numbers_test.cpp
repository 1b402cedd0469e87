#include "wheel/predicted_numbers.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

PredictionReading Report(std::vector<int> combined, std::vector<int> method) {
  PredictionReading r;
  r.heading = "Best Numbers for 1/2/93";
  r.methods.push_back({"A12", std::move(method), 3});
  r.hasCombined = true;
  r.combined.numbers = std::move(combined);
  return r;
}

// The numbers as the player would type them: in the order of the report, each once, 1..99,
// at most 18.
TEST(PredictedNumbersTest, TakenAsThePlayerWouldTypeThem) {
  std::vector<int> twenty;
  for (int n = 40; n > 20; --n) twenty.push_back(n);
  const auto many = WheelNumbersFromPrediction(Report(twenty, {}), "", 6);
  ASSERT_TRUE(many.ok()) << many.error;
  EXPECT_EQ(many.numbers.size(), 18u);
  EXPECT_EQ(many.numbers.front(), 40);
  EXPECT_EQ(many.beyond, (std::vector<int>{22, 21}));
  EXPECT_EQ(many.taken, "the combined pick");

  // A digit game's method may name a number twice; a method may name one above 99.
  const auto method = WheelNumbersFromPrediction(Report({}, {7, 3, 7, 120, 9, 3, 1}), "a12", 3);
  ASSERT_TRUE(method.ok()) << method.error;
  EXPECT_EQ(method.numbers, (std::vector<int>{7, 3, 9, 1}));
  EXPECT_EQ(method.outside, (std::vector<int>{120}));
  EXPECT_EQ(method.taken, "method A12");
}

TEST(PredictedNumbersTest, ReportsThatGiveTooFew) {
  EXPECT_EQ(WheelNumbersFromPrediction(Report({1, 2, 3}, {}), "", 3).error,
            "the combined pick gives 3 numbers to wheel: a wheel of 3 a ticket needs at least 4");
  EXPECT_EQ(WheelNumbersFromPrediction(Report({1, 1, 2, 2}, {}), "", 2).error,
            "the combined pick gives 2 numbers to wheel: a wheel of 2 a ticket needs at least 3");
  EXPECT_EQ(WheelNumbersFromPrediction(Report({1, 2, 3}, {}), "B5", 2).error, "holds no line of method B5");
  PredictionReading none = Report({}, {});
  none.hasCombined = false;
  EXPECT_EQ(WheelNumbersFromPrediction(none, "", 2).error,
            "holds no combined pick (\"By all above methods\")");
}

}  // namespace
}  // namespace qv
