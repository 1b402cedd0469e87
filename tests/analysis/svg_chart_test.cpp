/*
 * Tests the building blocks of SVG charts, from numbers to finished markup. Scales turn values
 * into coordinates, tick and ceiling functions choose round axis values, and box functions join a
 * band with a scale to place a bar. The element functions then write such coordinates as strings,
 * which axes, groups and the outer picture put together. The markup is compared character by
 * character, so a change in attribute order or rounding shows up here.
 */
#include "analysis/svg_chart.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::svg {
namespace {

TEST(SvgScales, MapValuesOntoCoordinates) {
  // The arguments are the domain and then the range: 2.5 is a quarter of 0..10 and lands at 50 +
  // 100 / 4 = 75.
  const LinearScale x{0, 10, 50, 150};
  EXPECT_DOUBLE_EQ(x(0), 50);
  EXPECT_DOUBLE_EQ(x(10), 150);
  EXPECT_DOUBLE_EQ(x(2.5), 75);
  EXPECT_DOUBLE_EQ(x(-1), 40);             // outside the domain it goes on linearly
  const LinearScale up{0, 200, 300, 100};  // a y axis: larger values higher on the page
  EXPECT_DOUBLE_EQ(up(0), 300);
  EXPECT_DOUBLE_EQ(up(50), 250);
  // A domain without length cannot be divided by, so each value maps to the start of the range.
  const LinearScale empty{5, 5, 10, 20};
  EXPECT_DOUBLE_EQ(empty(5), 10);
  EXPECT_DOUBLE_EQ(empty(7), 10);

  const BandScale bands{4, 0, 100};
  EXPECT_DOUBLE_EQ(bands.Width(), 25);
  EXPECT_DOUBLE_EQ(bands.Start(0), 0);
  EXPECT_DOUBLE_EQ(bands.Start(3), 75);
  EXPECT_DOUBLE_EQ(bands.Middle(1), 37.5);
  // Zero bands must give width 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ((BandScale{0, 0, 100}.Width()), 0);
}

// Ticks are multiples of the step, not steps counted from the low end: 6..200 starts at 50. The
// step grows until the ticks fit the limit; there a step of 25 would give eight where seven are
// allowed, so 50 is taken. An empty or reversed domain gives its low end alone.
TEST(SvgTicks, AreRoundStepsWithinTheDomain) {
  struct Case {
    double low, high;
    int most;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0, 10, 6, {0, 2, 4, 6, 8, 10}},
      {0, 7, 5, {0, 2, 4, 6}},
      {3.7, 8.6, 7, {4, 5, 6, 7, 8}},
      {0, 200, 5, {0, 50, 100, 150, 200}},
      {0, 1, 3, {0, 0.5, 1}},
      {6, 200, 7, {50, 100, 150, 200}},
      {-3, 3, 4, {-2, 0, 2}},
      {0, 0.3, 4, {0, 0.1, 0.2, 0.3}},  // 0.1 steps summed stay exact enough to reach 0.3
      {5, 5, 4, {5}},
      {5, 1, 4, {5}},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = NiceTicks(c.low, c.high, c.most);
    ASSERT_EQ(got.size(), c.ticks.size()) << c.low << ".." << c.high;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.ticks[i], 1e-9) << c.low << ".." << c.high;
    EXPECT_LE(static_cast<int>(got.size()), std::max(c.most, 2));
  }
}

// The leading digits go up to the next value of a fixed series, so 101 becomes 120 and 8.1 becomes
// 10, while a value already in it, such as 2.5, stays. Zero and negative values give 1, so an axis
// from 0 to the ceiling has a length.
TEST(SvgTicks, CeilingIsTheNextRoundNumber) {
  const std::pair<double, double> cases[] = {{0, 1},     {-4, 1},    {1, 1},      {3, 3},     {23, 25},
                                             {40, 40},   {101, 120}, {0.37, 0.4}, {2.5, 2.5}, {7, 8},
                                             {266, 300}, {8.1, 10},  {1.25, 1.5}};
  for (const auto& [value, ceiling] : cases) EXPECT_DOUBLE_EQ(NiceCeiling(value), ceiling) << value;
}

// Trailing zeros are dropped, a value that rounds to zero loses its minus sign, and small or large
// values are written without an exponent.
TEST(SvgText, NumbersAndEscapes) {
  const std::tuple<double, int, std::string> numbers[] = {
      {12.34, 1, "12.3"}, {2.0, 1, "2"},   {-0.04, 1, "0"},     {1e-7, 3, "0"},
      {100, 0, "100"},    {0.5, 1, "0.5"}, {-7.25, 2, "-7.25"}, {1234567.891, 1, "1234567.9"},
  };
  for (const auto& [value, decimals, text] : numbers) EXPECT_EQ(Number(value, decimals), text) << value;

  EXPECT_EQ(Escape("plain 1/2/93"), "plain 1/2/93");
  EXPECT_EQ(Escape("a\"b'c&<d>"), "a&quot;b&#39;c&amp;&lt;d&gt;");
  EXPECT_EQ(Escape("&amp;"), "&amp;amp;");  // already escaped text is escaped again: it is text
  // The length of 8 takes in the zero that ends the literal, so a zero byte is tested too. XML 1.0
  // does not allow these control characters even when escaped; tab and line feed are allowed and
  // stay.
  EXPECT_EQ(Escape(std::string("x\x01y\x1b\tz\n", 8)), "xy\tz\n");
  EXPECT_EQ(Escape("Zürich"), "Zürich");  // bytes of UTF-8 pass
}

TEST(SvgBoxes, ColumnsAndRowsFromTheirBase) {
  const BandScale bands{4, 0, 100};
  const LinearScale y{0, 10, 200, 0};
  // Band 1 starts at 25 and the gap of 1 is taken off both sides, giving x 26 and width 23. The
  // column runs from the value 5 at y 100 down to the base 0 at y 200.
  EXPECT_EQ(ColumnBox(bands, y, 1, 5, 0, 1), (Box{26, 100, 23, 100}));
  EXPECT_EQ(ColumnBox(bands, y, 0, 10), (Box{0, 0, 25, 200}));
  EXPECT_EQ(ColumnBox(bands, y, 2, 0), (Box{50, 200, 25, 0}));
  // A value below the base hangs from it: the base is at y 100, -5 at y 150, so the box starts at
  // 100 and is 50 high.
  EXPECT_EQ(ColumnBox(bands, LinearScale{-10, 10, 200, 0}, 3, -5), (Box{75, 100, 25, 50}));  // downwards
  // Bands half a unit wide cannot hold a gap of 1 on each side, so the width stops at 0.
  EXPECT_EQ(ColumnBox(BandScale{100, 0, 50}, y, 0, 1, 0, 1), (Box{1, 180, 0, 20}));  // no negative width

  const BandScale rows{3, 40, 100};
  const LinearScale x{0, 50, 44, 144};
  EXPECT_EQ(RowBox(rows, x, 0, 25, 0, 2), (Box{44, 42, 50, 16}));
  EXPECT_EQ(RowBox(rows, x, 2, 50), (Box{44, 80, 100, 20}));
}

TEST(SvgElements, WriteTheirCoordinatesAndClasses) {
  EXPECT_EQ(Rect({1, 2.26, 3, 4}, "bar"), "<rect x=\"1\" y=\"2.3\" width=\"3\" height=\"4\" class=\"bar\"/>");
  EXPECT_EQ(
      Rect({0, 0, 1, 1}, "", "5 < 6 & \"x\""),
      "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"><title>5 &lt; 6 &amp; &quot;x&quot;</title></rect>");
  EXPECT_EQ(Line({0, 1}, {2, 3}, "axis"), "<line x1=\"0\" y1=\"1\" x2=\"2\" y2=\"3\" class=\"axis\"/>");
  EXPECT_EQ(Text({5, 6}, "<B12>", Anchor::End, "tick"),
            "<text x=\"5\" y=\"6\" text-anchor=\"end\" class=\"tick\">&lt;B12&gt;</text>");
  // Start is the SVG default for text-anchor, so it is not written; an empty class is left out as
  // well.
  EXPECT_EQ(Text({5, 6}, "a", Anchor::Start, ""), "<text x=\"5\" y=\"6\">a</text>");
  EXPECT_EQ(Polyline({{0, 1}, {10, 2.5}, {20, 3}}, "hits"),
            "<polyline points=\"0,1 10,2.5 20,3\" class=\"hits\"/>");
  EXPECT_EQ(Polyline({}, "hits"), "<polyline points=\"\" class=\"hits\"/>");
  // The second edge is walked backwards, from 10,6 to 0,5, so the outline closes around the area
  // instead of crossing it.
  EXPECT_EQ(Band({{0, 1}, {10, 2}}, {{0, 5}, {10, 6}}, "band"),
            "<path d=\"M0,1 L10,2 L10,6 L0,5 Z\" class=\"band\"/>");
  EXPECT_EQ(Band({}, {}, "band"), "");
  EXPECT_EQ(Group("g1", "<x/>"), "<g class=\"g1\"><x/></g>");
  EXPECT_EQ(Svg(520, 100.5, "a \"chart\"", "<x/>"),
            "<svg viewBox=\"0 0 520 100.5\" role=\"img\" aria-label=\"a &quot;chart&quot;\"><x/></svg>");
}

int Count(const std::string& s, std::string_view what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgAxes, OneTickAndLabelAValue) {
  const LinearScale x{0, 10, 50, 150};
  const std::string axis = AxisX(x, {0, 5, 10}, 200, 0);
  EXPECT_EQ(Count(axis, "<line"), 4);  // the base line and three ticks
  EXPECT_EQ(Count(axis, "<text"), 3);
  EXPECT_NE(axis.find("<text x=\"100\" y=\"217.4\" text-anchor=\"middle\" class=\"tick\">5</text>"),
            std::string::npos);

  const LinearScale y{0, 40, 200, 0};
  const std::string withGrid = AxisY(y, {0, 20, 40}, 48, 500, 0);
  EXPECT_EQ(Count(withGrid, "class=\"grid\""), 3);
  // With the right end equal to the left one there is no room for grid lines, so only the axis is
  // drawn.
  EXPECT_EQ(Count(AxisY(y, {0, 20, 40}, 48, 48, 0), "class=\"grid\""), 0);
  EXPECT_NE(withGrid.find(">20</text>"), std::string::npos);

  const BandScale bands{5, 0, 100};
  // Every second band is labelled, that is 0, 2 and 4.
  const std::string labels = BandLabels(bands, {"1", "2", "", "4", "5"}, 2, 10);
  EXPECT_EQ(Count(labels, "<text"), 2);  // bands 0 and 4; band 2 has an empty label
  EXPECT_NE(labels.find(">5</text>"), std::string::npos);
}

// A bin holds its low end but not its high end, so the last one must end above the largest value.
// Bin edges are multiples of the width: 57..64 in at most three bins takes width 5 from 55, since
// width 2 from 56 would need five. Negative lows round down, -3 to -5.
TEST(SvgHistogram, RoundBinsHoldEveryValueOnce) {
  struct Case {
    std::vector<int> values;
    int low, high, most;
    std::vector<HistogramBin> bins;
  };
  const Case cases[] = {
      {{0, 1, 1, 2, 9},
       0,
       9,
       10,
       {{0, 1, 1},
        {1, 2, 2},
        {2, 3, 1},
        {3, 4, 0},
        {4, 5, 0},
        {5, 6, 0},
        {6, 7, 0},
        {7, 8, 0},
        {8, 9, 0},
        {9, 10, 1}}},
      {{0, 1, 1, 2, 9}, 0, 9, 5, {{0, 2, 3}, {2, 4, 1}, {4, 6, 0}, {6, 8, 0}, {8, 10, 1}}},
      {{3, 4, 58}, 3, 58, 30, {}},  // 2 wide from 2: 29 bins
      {{57, 61, 64}, 57, 64, 3, {{55, 60, 1}, {60, 65, 2}}},
      {{-3, -1, 2}, -3, 2, 3, {{-5, 0, 2}, {0, 5, 1}}},  // 2 wide from -4 would take 4 bins
      {{7, 7}, 7, 7, 30, {{7, 8, 2}}},
  };
  for (const Case& c : cases) {
    const std::vector<HistogramBin> bins = Histogram(c.values, c.low, c.high, c.most);
    // An empty list in the table means that the bins are not compared one by one; the checks after
    // this still apply.
    if (!c.bins.empty()) {
      EXPECT_EQ(bins, c.bins) << c.low << ".." << c.high << " in " << c.most;
    }
    int total = 0;
    for (const HistogramBin& b : bins) total += b.count;
    EXPECT_EQ(total, static_cast<int>(c.values.size()));
    EXPECT_LE(bins.front().low, c.low);
    EXPECT_GT(bins.back().high, c.high);
  }
  EXPECT_EQ(Histogram({3, 4, 58}, 3, 58, 30).size(), 29u);
}

}  // namespace
}  // namespace qv::svg
