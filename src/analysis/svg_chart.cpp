/*
 * Builds SVG charts as text: scales turn values into coordinates, small functions write single
 * elements, and axes and labels are put together from those. Callers join the returned pieces and
 * wrap them with Svg. All coordinates pass through Number and all captions through Escape, so the
 * markup stays well formed. Nothing is kept between calls; each function depends on its arguments
 * alone.
 */
#include "analysis/svg_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::svg {

namespace {

constexpr double kTickLength = 4;
constexpr double kLabelGap = 3;
constexpr double kFontSize = 13;
// Rounding slack for tick values computed by repeated multiples of a step.
constexpr double kSlack = 1e-9;

std::string ClassAttribute(std::string_view cls) {
  return cls.empty() ? std::string() : " class=\"" + Escape(cls) + "\"";
}

std::string_view AnchorName(Anchor a) {
  switch (a) {
    case Anchor::Start: return "start";
    case Anchor::Middle: return "middle";
    case Anchor::End: return "end";
  }
  return "start";
}

std::string PointList(const std::vector<Point>& points) {
  std::string s;
  for (const Point& p : points) {
    if (!s.empty()) s += ' ';
    s += Number(p.x) + ',' + Number(p.y);
  }
  return s;
}

}  // namespace

double LinearScale::operator()(double value) const {
  // A range of one value would divide by zero, so everything falls on the start. The ends may also
  // run backwards, as a y axis needs: 0..10 on 200..0 puts 5 at 100. Values outside the range are
  // extended, not clamped.
  if (high == low) return from;
  return from + (value - low) / (high - low) * (to - from);
}

double BandScale::Width() const {
  return count > 0 ? (to - from) / count : 0;
}

double BandScale::Start(int i) const {
  return from + Width() * i;
}

std::vector<double> NiceTicks(double low, double high, int most) {
  // The step divides by most - 1, so at least two ticks are needed.
  most = std::max(most, 2);
  // Written as a negation so that a NaN bound also ends here.
  if (!(high > low)) return {low};
  // The step is the first of 1, 2, 5 or 10 times a power of ten that is not below the raw step, so
  // there are at most `most` ticks. For 3..47 and 5 ticks the raw step is 11, the step 20 and the
  // ticks 20 and 40.
  const double raw = (high - low) / (most - 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw * (1 - kSlack)) {
      step = m * power;
      break;
    }
  }
  std::vector<double> ticks;
  const double first = std::ceil(low / step - kSlack) * step;
  for (int k = 0;; ++k) {
    // Each tick is computed from the first one, as adding the step again and again would pile up
    // rounding errors.
    const double v = first + k * step;
    if (v > high + step * kSlack) break;
    // A tick that rounding left just beside zero becomes exactly zero.
    ticks.push_back(std::abs(v) < step * kSlack ? 0.0 : v);
  }
  return ticks;
}

double NiceCeiling(double value) {
  // Zero, negative values and NaN have no usable logarithm; 1 gives the chart a height all the
  // same.
  if (!(value > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  // The multiples lie closer than in NiceTicks, to waste less room above the highest value: 13
  // gives 15, not 20.
  for (const double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
    if (m * power >= value * (1 - kSlack)) return m * power;
  return 10 * power;
}

std::string Number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                    std::clamp(decimals, 0, 6));
  // A value too long for the buffer in fixed notation, such as 1e80, ends up here.
  if (result.ec != std::errc()) return "0";
  const char* end = result.ptr;
  // Zeros are cut only behind a decimal point: 2.50 becomes 2.5 and 3.00 becomes 3, but 100
  // written without decimals stays 100.
  if (std::find(static_cast<const char*>(digits), end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  const std::string_view s(digits, static_cast<size_t>(end - digits));
  // A small negative value such as -0.001 at two decimals is cut down to "-0".
  return s == "-0" ? std::string("0") : std::string(s);
}

std::string Escape(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&#39;"; break;
      default:
        // Control characters other than tab and newline are dropped. The cast matters where char
        // is signed: bytes from 0x80 up would be negative and UTF-8 text would lose them.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') s += c;
    }
  }
  return s;
}

Box ColumnBox(const BandScale& x, const LinearScale& y, int i, double value, double base, double gap) {
  const double top = y(value), bottom = y(base);
  const double width = std::max(x.Width() - 2 * gap, 0.0);
  // SVG takes no negative sizes, so the smaller coordinate becomes the corner and the distance the
  // height, whichever way the scale runs and on whichever side of the base the value lies. On a
  // scale of 0..10 over 200..0, value 5 on base 0 gives y 100 and height 100.
  return {x.Start(i) + gap, std::min(top, bottom), width, std::abs(bottom - top)};
}

Box RowBox(const BandScale& y, const LinearScale& x, int i, double value, double base, double gap) {
  const double left = x(base), right = x(value);
  const double height = std::max(y.Width() - 2 * gap, 0.0);
  return {std::min(left, right), y.Start(i) + gap, std::abs(right - left), height};
}

std::string Rect(const Box& box, std::string_view cls, std::string_view title) {
  std::string s = "<rect x=\"" + Number(box.x) + "\" y=\"" + Number(box.y) + "\" width=\"" +
                  Number(box.width) + "\" height=\"" + Number(box.height) + "\"" + ClassAttribute(cls);
  if (title.empty()) return s + "/>";
  // Browsers show a title child as the tooltip of its shape.
  return s + "><title>" + Escape(title) + "</title></rect>";
}

std::string Line(Point a, Point b, std::string_view cls) {
  return "<line x1=\"" + Number(a.x) + "\" y1=\"" + Number(a.y) + "\" x2=\"" + Number(b.x) + "\" y2=\"" +
         Number(b.y) + "\"" + ClassAttribute(cls) + "/>";
}

std::string Text(Point at, std::string_view text, Anchor anchor, std::string_view cls) {
  std::string s = "<text x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) + "\"";
  // "start" is the default in SVG and is left out.
  if (anchor != Anchor::Start) s += " text-anchor=\"" + std::string(AnchorName(anchor)) + "\"";
  return s + ClassAttribute(cls) + ">" + Escape(text) + "</text>";
}

std::string Polyline(const std::vector<Point>& points, std::string_view cls) {
  return "<polyline points=\"" + PointList(points) + "\"" + ClassAttribute(cls) + "/>";
}

std::string Band(const std::vector<Point>& upper, const std::vector<Point>& lower, std::string_view cls) {
  if (upper.empty()) return {};
  std::string d = "M";
  for (size_t i = 0; i < upper.size(); ++i)
    d += (i == 0 ? "" : " L") + Number(upper[i].x) + ',' + Number(upper[i].y);
  // The lower edge is followed backwards so that the outline goes round the area instead of
  // crossing itself. Upper 0,1 and 2,1 with lower 0,3 and 2,3 give M0,1 L2,1 L2,3 L0,3 Z.
  for (auto p = lower.rbegin(); p != lower.rend(); ++p) d += " L" + Number(p->x) + ',' + Number(p->y);
  return "<path d=\"" + d + " Z\"" + ClassAttribute(cls) + "/>";
}

std::string Group(std::string_view cls, std::string_view content) {
  // The content is markup already and goes in unescaped; escaping it would turn its tags into
  // visible text.
  return "<g" + ClassAttribute(cls) + ">" + std::string(content) + "</g>";
}

std::string AxisX(const LinearScale& x, const std::vector<double>& ticks, double at, int decimals) {
  std::string s = Line({x.from, at}, {x.to, at}, "axis");
  for (const double t : ticks) {
    const double px = x(t);
    s += Line({px, at}, {px, at + kTickLength}, "axis");
    // The y of an SVG text is its baseline, so most of the font height is added to bring the label
    // below the tick: 4 + 3 + 10.4 = 17.4 under the axis.
    s += Text({px, at + kTickLength + kLabelGap + kFontSize * 0.8}, Number(t, decimals), Anchor::Middle,
              "tick");
  }
  return s;
}

std::string AxisY(const LinearScale& y, const std::vector<double>& ticks, double at, double gridTo,
                  int decimals) {
  std::string s = Line({at, y.from}, {at, y.to}, "axis");
  for (const double t : ticks) {
    const double py = y(t);
    // Passing gridTo equal to at leaves the grid lines out.
    if (gridTo != at) s += Line({at, py}, {gridTo, py}, "grid");
    s += Line({at - kTickLength, py}, {at, py}, "axis");
    // About a third of the font size moves the baseline down, so that the label is centred on its
    // tick.
    s +=
        Text({at - kTickLength - kLabelGap, py + kFontSize * 0.35}, Number(t, decimals), Anchor::End, "tick");
  }
  return s;
}

std::string BandLabels(const BandScale& x, const std::vector<std::string>& labels, int every, double at) {
  std::string s;
  // A step of 0 would keep the loop below from advancing.
  every = std::max(every, 1);
  for (int i = 0; i < x.count && i < static_cast<int>(labels.size()); i += every)
    if (!labels[static_cast<size_t>(i)].empty())
      s += Text({x.Middle(i), at + kFontSize * 0.8 + kLabelGap}, labels[static_cast<size_t>(i)],
                Anchor::Middle, "tick");
  return s;
}

std::vector<HistogramBin> Histogram(const std::vector<int>& values, int low, int high, int most) {
  if (high < low) std::swap(low, high);
  most = std::max(most, 1);
  // Integer division rounds towards zero, so negative values need their own formula to round down:
  // -7 at width 5 gives -10, not -5.
  auto floorTo = [](int v, int w) { return v >= 0 ? v / w * w : -((-v + w - 1) / w) * w; };
  const int width = [&] {
    // Tries the widths 1, 2, 5, 10, 20, 50 and so on until the bins are few enough. For 1..49 and
    // at most 10 bins, width 5 is the first to fit, with bins starting at 0, 5 up to 45.
    for (int power = 1;; power *= 10)
      for (const int m : {1, 2, 5})
        if ((high - floorTo(low, m * power)) / (m * power) + 1 <= most) return m * power;
  }();
  const int first = floorTo(low, width);
  std::vector<HistogramBin> bins;
  for (int b = first; b <= high; b += width) bins.push_back({b, b + width, 0});
  // Each bin takes its lower bound but not its upper one. A value above high still counts if the
  // last bin reaches that far; others outside the bins are passed over.
  for (const int v : values)
    if (v >= first && v < first + width * static_cast<int>(bins.size()))
      ++bins[static_cast<size_t>((v - first) / width)].count;
  return bins;
}

std::string Svg(double width, double height, std::string_view label, std::string_view content) {
  // With a viewBox and no fixed size the drawing scales to the space it is given. The role and
  // label let screen readers announce it as one image.
  return "<svg viewBox=\"0 0 " + Number(width) + " " + Number(height) + "\" role=\"img\" aria-label=\"" +
         Escape(label) + "\">" + std::string(content) + "</svg>";
}

double TextWidth(std::string_view text, double fontSize) {
  // An estimate of 0.6 font sizes per byte, so 10 letters at size 13 give 78. A UTF-8 character of
  // several bytes counts several times.
  return static_cast<double>(text.size()) * fontSize * 0.6;
}

}  // namespace qv::svg
