#pragma once
// The chart kit of the HTML report: small pure functions from numbers to SVG elements. Scales
// map values to coordinates, ticks are round numbers, and every element is a string of SVG
// whose coordinates are written with one decimal at most, so the same numbers always give the
// same text. Styling is left to classes, which the report's style sheet colours for light and
// dark pages alike.

#include <string>
#include <string_view>
#include <vector>

namespace qv::svg {

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

// A linear map of the values low..high onto the coordinates from..to (to may be below from, as
// for a y axis that grows upwards). An empty domain maps every value to `from`.
struct LinearScale {
  double low = 0, high = 1;
  double from = 0, to = 1;
  double operator()(double value) const;
};

// count equal bands side by side over from..to, band i (0-based) starting at Start(i).
struct BandScale {
  int count = 1;
  double from = 0, to = 1;
  double Width() const;
  double Start(int i) const;
  double Middle(int i) const { return Start(i) + Width() / 2; }
};

// Round tick values (1, 2 or 5 times a power of ten apart) from the first multiple of the step
// at or above low to high, at most `most` of them (at least 2 asked for).
std::vector<double> NiceTicks(double low, double high, int most);
// A value rounded up to the next round number (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 or 10 times a
// power of ten): the top of an axis that must hold `value`, without much room above it. 1 for
// a value of 0 or less.
double NiceCeiling(double value);

// A number with at most `decimals` digits after the point, trailing zeros and a lone point
// dropped, never "-0"; a dot whatever the locale.
std::string Number(double value, int decimals = 1);

// Text made safe for an element's content or a quoted attribute: & < > " ' as character
// references; bytes below 0x20 other than tab and line end, which HTML does not allow, dropped.
std::string Escape(std::string_view text);

// The column of a value over band i: from the y of `base` to the y of `value`, narrowed by
// `gap` on each side. A value below the base gives the same column downwards.
Box ColumnBox(const BandScale& x, const LinearScale& y, int i, double value, double base = 0, double gap = 0);
// The same lying down: row i of a band scale running down the page, from x(base) to x(value).
Box RowBox(const BandScale& y, const LinearScale& x, int i, double value, double base = 0, double gap = 0);

enum class Anchor { Start, Middle, End };

// Elements. `cls` is the class attribute (none when empty); `title` becomes a <title> child, the
// tooltip a browser shows over the element and the text a screen reader reads.
std::string Rect(const Box& box, std::string_view cls, std::string_view title = {});
std::string Line(Point a, Point b, std::string_view cls);
std::string Text(Point at, std::string_view text, Anchor anchor, std::string_view cls);
// A polyline through the points, in their order.
std::string Polyline(const std::vector<Point>& points, std::string_view cls);
// A closed area between an upper and a lower edge given at the same x values, left to right:
// along the upper edge, back along the lower one.
std::string Band(const std::vector<Point>& upper, const std::vector<Point>& lower, std::string_view cls);
// A group of elements with a class.
std::string Group(std::string_view cls, std::string_view content);

// Axes: a base line, a short tick and a label at each tick value. The x axis lies at y = `at`
// from scale.from to scale.to with the labels under it; the y axis at x = `at` with the labels
// to its left, and, when gridTo differs from `at`, faint grid lines across to x = gridTo.
std::string AxisX(const LinearScale& x, const std::vector<double>& ticks, double at, int decimals = 0);
std::string AxisY(const LinearScale& y, const std::vector<double>& ticks, double at, double gridTo,
                  int decimals = 0);
// Labels under the bands of a band scale, every `every`-th band from the first (labels[i] for
// band i; an empty label is left out).
std::string BandLabels(const BandScale& x, const std::vector<std::string>& labels, int every, double at);

struct HistogramBin {
  int low = 0, high = 0;  // the values low..high - 1
  int count = 0;
  bool operator==(const HistogramBin&) const = default;
};
// Bins of one round width (1, 2 or 5 times a power of ten) side by side from a multiple of the
// width at or below low to past high, at most `most` bins, each with the count of the values in
// it.
std::vector<HistogramBin> Histogram(const std::vector<int>& values, int low, int high, int most);

// A whole chart: an <svg> of the given size in user units that scales to the width of its box,
// with an accessible name.
std::string Svg(double width, double height, std::string_view label, std::string_view content);

// About how wide a text is drawn at the report's chart font size (13 units, a sans-serif
// font): used to keep labels inside the chart.
double TextWidth(std::string_view text, double fontSize = 13);

}  // namespace qv::svg
