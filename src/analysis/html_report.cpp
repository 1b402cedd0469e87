/*
 * Builds a back test's report as one HTML page held in a string and writes such a page to disk.
 * HtmlReport puts out the head with the mark and the style sheet, then the verdict and the facts,
 * then calls five section builders in page order. Each builder scales its data, gathers SVG
 * fragments and hands picture, legend and table to Section; they keep no state between calls. The
 * writing half creates a new file, or replaces an existing one that carries the mark. The mark
 * must therefore stay within the first kMarkWindow bytes of the page, or a later run would refuse
 * to replace its own report.
 */
#include "analysis/html_report.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>

#include "analysis/svg_chart.h"
#include "core/text_value.h"
#include "methods/catalogue.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "results/report_target.h"

namespace qv {

namespace {

using svg::Anchor;
using svg::BandScale;
using svg::Box;
using svg::Escape;
using svg::LinearScale;
using svg::Point;

// Every chart is drawn in user units 520 wide; the page scales it to its column. Its texts are
// 13 units high, 16 on a narrow screen (see the style sheet), and are placed for the larger.
constexpr double kWidth = 520;
constexpr double kLeft = 48;  // room for the y labels
constexpr double kRight = kWidth - 16;
// Serves to centre row labels on their bars. Label widths and line spacing use the larger font
// below, so that they still hold when a narrow screen enlarges the text. Both sizes repeat those
// in the style sheet and have to change with it.
constexpr double kFont = 13;
constexpr double kNarrowFont = 16;
// The title of an x axis stands this far under the axis, and the chart ends a little below it.
constexpr double kAxisTitleBelow = 40;
constexpr double kChartEndBelow = 46;
// Handed to svg::Histogram as the number of bins; the drawing code goes by the size of what comes
// back, not by this number.
constexpr int kHistogramBins = 30;
// A report is known by its mark within this many bytes of its start.
constexpr size_t kMarkWindow = 4096;

// Tenths of a percent as a percentage with one decimal: 123 -> "12.3", 7 -> "0.7".
std::string Tenths(int tenths) {
  // The divisor is 10.0 because integer division would lose the decimal: 123 / 10 is 12, 123 /
  // 10.0 is 12.3.
  return Fixed(tenths / 10.0, 1);
}

// A p-value as a player reads it: three decimals, "below 0.001" under that.
std::string PValue(double p) {
  // Three decimals would turn 0.0004 into 0.000, which reads as impossible. Exactly 0.001 is still
  // printed as a number.
  return p < 0.001 ? "below 0.001" : Fixed(p, 3);
}

// The element written whole: <tag>escaped text</tag>.
std::string Element(std::string_view tag, std::string_view text, std::string_view cls = {}) {
  // The tag and the class go into the markup unescaped, so they have to be names chosen by the
  // code, not text from a results file.
  std::string open = "<" + std::string(tag);
  if (!cls.empty()) open += " class=\"" + std::string(cls) + "\"";
  // The text is escaped here, so callers pass plain text; markup given to this function would show
  // up as characters on the page.
  return open + ">" + Escape(text) + "</" + std::string(tag) + ">";
}

// A table of already formatted cells (escaped here), the first row the heading.
std::string Table(std::string_view caption, const std::vector<std::string>& heading,
                  const std::vector<std::vector<std::string>>& rows) {
  // The table sits in a details element, folded until the reader opens it. Rows are not checked
  // against the heading: each must have its cells in the same number and order, or the columns
  // shift.
  std::string s = "<details><summary>The numbers of this chart</summary><div class=\"table-wrap\"><table>";
  s += Element("caption", caption);
  s += "<thead><tr>";
  for (const std::string& h : heading) s += "<th scope=\"col\">" + Escape(h) + "</th>";
  s += "</tr></thead><tbody>";
  for (const auto& row : rows) {
    s += "<tr>";
    for (const std::string& cell : row) s += "<td>" + Escape(cell) + "</td>";
    s += "</tr>";
  }
  return s + "</tbody></table></div></details>";
}

// A section of the page: title, caption, picture, legend (already HTML) and table.
std::string Section(std::string_view id, std::string_view title, std::string_view caption,
                    std::string_view picture, std::string_view legend, std::string_view table) {
  // The title and the caption are escaped by Element, while picture, legend and table are inserted
  // as they are. Those three must be finished HTML whose texts were escaped where they were built.
  std::string s = "<section id=\"" + std::string(id) + "\" class=\"chart\">";
  s += Element("h2", title);
  s += Element("p", caption, "caption");
  s += "<figure>" + std::string(picture) + "</figure>";
  s += legend;
  s += table;
  return s + "</section>";
}

// Labels next to a vertical mark at x, one under the other from y on: to its right, else to its
// left, else (too long for either side) across the mark, kept inside the chart.
std::string LabelsBeside(double x, double y, const std::vector<std::pair<std::string, std::string>>& labels) {
  // The widest label decides the side for all of them, so the lines stay aligned. It is measured
  // in the larger font, which makes the choice hold on narrow screens too.
  double widest = 0;
  for (const auto& label : labels) widest = std::max(widest, svg::TextWidth(label.first, kNarrowFont));
  Anchor anchor = Anchor::Start;
  double at = x + 6;
  // A mark at 500 with a label 100 wide would reach 606, past 520, so the text ends at 494
  // instead. At 260 with a label 300 wide neither side has room, and the text starts at 110,
  // centred on the mark.
  if (at + widest > kWidth) {
    if (x - 6 - widest >= 0) {
      anchor = Anchor::End;
      at = x - 6;
    } else {
      // The inner max keeps the upper bound from going negative for a label wider than the chart,
      // since std::clamp requires its bounds in order. Such a label starts at 0.
      at = std::clamp(x - widest / 2, 0.0, std::max(kWidth - widest, 0.0));
    }
  }
  std::string s;
  for (const auto& [text, cls] : labels) {
    s += svg::Text({at, y}, text, anchor, cls);
    y += kNarrowFont + 2;
  }
  return s;
}

std::string GameText(const BacktestResult& r) {
  return GameModelText(r.game) + " (as the file shows it: " + GameEvidenceText(r.game, r.drawings) + ")";
}

// --- 1. the best of all methods under chance ---

std::string BestOfAllSection(const BacktestResult& r) {
  const RatingsAgainstChance& b = r.ratings;
  const std::vector<int>& fair = b.bestScoreByTrial;
  const int trials = static_cast<int>(fair.size());
  // A family of 0 stands for no method. In that case the mark, its labels, the colouring of the
  // bars and the p-value in the caption are all left out.
  const bool scored = b.bestMethod.family != 0;
  const std::string tested = std::to_string(b.tested);  // 841 for a file of 100 drawings or more
  // The range starts from the file's own best and is widened by the fair scores. The file's mark
  // thus lies on the x axis even when it beats every fair history, and the range is defined when
  // there are no trials.
  int low = b.bestScore, high = b.bestScore;
  for (const int v : fair) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const std::vector<svg::HistogramBin> bins = svg::Histogram(fair, low, high, kHistogramBins);
  // Above the plot: three lines of the file's best from y = 18 on, two of the 95th percentile,
  // then the title of the y axis.
  const double top = 18 + 6 * (kNarrowFont + 2), bottom = top + 186, height = bottom + kChartEndBelow;
  // Starting at 1 leaves the y axis some height when no history was counted.
  int most = 1;
  for (const auto& bin : bins) most = std::max(most, bin.count);
  // Scores and bin edges are kept in tenths of a percent, while the axis runs in percent. Anything
  // placed with x has to be divided by 10.0 first, as the two marks below are.
  const LinearScale x{bins.front().low / 10.0, bins.back().high / 10.0, kLeft, kRight};
  const LinearScale y{0, svg::NiceCeiling(most), bottom, top};
  // Bars take their place from the bin's index, marks and ticks from their value. Both scales span
  // kLeft to kRight, and the bins must be equally wide for the two to line up.
  const BandScale band{static_cast<int>(bins.size()), kLeft, kRight};
  // A bin counts as beyond when its whole range is at or above the file's best. With a best of
  // 123, a bin from 120 to 125 stays plain although some of its histories may score 123 or more.
  // The table uses the same test, so its last column agrees with the colours.
  auto beyond = [&](const svg::HistogramBin& bin) { return scored && bin.low >= b.bestScore; };

  std::string body = svg::AxisY(y, svg::NiceTicks(0, y.high, 5), kLeft, kRight);
  std::string bars;
  for (size_t i = 0; i < bins.size(); ++i) {
    const auto& bin = bins[i];
    bars += svg::Rect(svg::ColumnBox(band, y, static_cast<int>(i), bin.count, 0, 0.5),
                      beyond(bin) ? "bar beyond" : "bar",
                      Tenths(bin.low) + " to " + Tenths(bin.high) + " %: " + std::to_string(bin.count));
  }
  body += svg::Group("bars", bars);
  body += svg::AxisX(x, svg::NiceTicks(x.low, x.high, 7), bottom, 1);
  body += svg::Text({(kLeft + kRight) / 2, bottom + kAxisTitleBelow}, "best score of a fair history (%)",
                    Anchor::Middle, "axis-title");
  body += svg::Text({kLeft, top - 8}, "fair histories", Anchor::Start, "axis-title");
  // Without trials there is no percentile to mark. The file's best has its labels at 18, 36 and
  // 54; this line starts at 62 with labels at 76 and 94, so the texts stay apart even when both
  // marks share one x.
  if (trials > 0) {
    const double p95x = x(b.bestOfAllP95 / 10.0);
    body += svg::Line({p95x, 18 + 2 * (kNarrowFont + 2) + 8}, {p95x, bottom}, "mark-chance");
    body += LabelsBeside(p95x, 18 + 3 * (kNarrowFont + 2) + 4,
                         {{"95 % of fair bests", "label muted"},
                          {"score below " + Tenths(b.bestOfAllP95) + " %", "label muted"}});
  }
  // Collected apart and added after the bars, because SVG paints in document order and the file's
  // mark has to lie on top of them.
  std::string mark;
  if (scored) {
    const double mx = x(b.bestScore / 10.0);
    mark += svg::Line({mx, 6}, {mx, bottom}, "mark");
    mark += LabelsBeside(
        mx, 18,
        {{"this file's best: " + MethodText(b.bestMethod) + " " + Tenths(b.bestScore) + " %", "label strong"},
         {std::to_string(b.bestAtLeastAsHigh) + " of " + std::to_string(trials) + " as high or higher",
          "label"},
         {"p = " + PValue(b.bestP), "label"}});
  }
  body += svg::Group("marks", mark);
  const std::string picture =
      svg::Svg(kWidth, height, "Histogram of the best score in each fair history", body);

  std::vector<std::vector<std::string>> rows;
  rows.reserve(bins.size());
  for (const auto& bin : bins)
    rows.push_back(
        {Tenths(bin.low) + " to " + Tenths(bin.high), std::to_string(bin.count), beyond(bin) ? "yes" : ""});
  const std::string table =
      Table("The best score of each fair history, counted by range",
            {"Best score (%)", "Fair histories", "At or beyond this file's best"}, rows);
  std::string caption;
  // Here bestMethod names no method, so the caption gives neither a code nor a score nor a
  // p-value.
  if (!scored) {
    caption = "No method of this file scored; the bars show what the best of " + tested + " scores in " +
              Plural(trials, "fair history", "fair histories") + ".";
  } else {
    caption = "The best of " + tested + " methods on pure chance: this file's best, " +
              MethodText(b.bestMethod) + " at " + Tenths(b.bestScore) + " %, is matched or beaten in " +
              std::to_string(b.bestAtLeastAsHigh) + " of " +
              Plural(trials, "fair history", "fair histories") + " (p = " + PValue(b.bestP) + ").";
  }
  std::string legend =
      "<ul class=\"legend\"><li><span class=\"swatch bar\"></span>fair histories, by their best "
      "score</li>";
  if (scored)
    legend += "<li><span class=\"swatch beyond\"></span>those as high as this file's best or higher</li>";
  legend += "</ul>";
  return Section("best-of-all", "The best of " + tested + " under chance", caption, picture, legend, table);
}

// --- 2. the top methods ---

std::string FamilyClass(char family) {
  // A letter missing from the catalogue gives family-x. The style sheet has no rule for that, so
  // such a bar keeps the plain bar colour.
  return "family-" + std::string(1, FindFamily(family) ? Lower(family) : 'x');
}

std::string TopMethodsSection(const BacktestResult& r) {
  const RatingsAgainstChance& t = r.ratings;
  // Takes the front of the list as it stands, and the table numbers the rows by position. The
  // methods must therefore arrive sorted, best first.
  const int n = std::min<int>(kTopMethodsShown, static_cast<int>(t.methods.size()));
  // The two quick-pick lines are shown independently of each other: the average by its flag, the
  // best when it names a method.
  const bool average = t.quickPickShown, best = t.quickPickBestMethod.family != 0;
  const bool bestOfAll = !t.bestScoreByTrial.empty();
  const std::string tested = std::to_string(t.tested);
  // An empty list still gets the height of one row, so the scales and the picture keep an extent.
  // The 58 units above the rows hold the labels of the three vertical lines. Twenty rows would put
  // the bottom at 58 + 340 = 398.
  const double rowHeight = 17, top = 58, bottom = top + rowHeight * std::max(n, 1);
  const double height = bottom + kChartEndBelow;
  // Gathers, in tenths of a percent, each value that will be drawn: the three vertical lines here,
  // the scores and their ticks in the loop. One left out could land to the right of the axis.
  int most = std::max({best ? t.quickPickBest : 0, average ? t.quickPickAverage : 0, t.bestOfAllP95});
  for (int i = 0; i < n; ++i)
    most = std::max(
        {most, t.methods[static_cast<size_t>(i)].score, t.methods[static_cast<size_t>(i)].chanceP95});
  const double left = 44, right = kWidth - 40;
  const LinearScale x{0, svg::NiceCeiling(most / 10.0), left, right};
  const BandScale rows{std::max(n, 1), top, bottom};

  std::string body;
  // The grid uses the same tick call as the x axis further down, so each grid line meets a
  // labelled tick. It comes first in the body in order to lie under the bars.
  for (const double tick : svg::NiceTicks(0, x.high, 6))
    body += svg::Line({x(tick), top}, {x(tick), bottom}, "grid");
  std::string bars, ticks, labels;
  int passing = 0;
  for (int i = 0; i < n; ++i) {
    const MethodAgainstChance& m = t.methods[static_cast<size_t>(i)];
    const std::string code = MethodText(m.method);
    // Only a method that passes the correction for all methods tested is marked.
    const bool passes = m.wySurvivor || m.holmSurvivor;
    // Adds 1 for a method that passes and 0 otherwise. The caption's count and the legend's entry
    // for outlined bars both rest on this sum.
    passing += passes;
    const Box box = svg::RowBox(rows, x, i, m.score / 10.0, 0, 2);
    bars += svg::Rect(box, "bar " + FamilyClass(m.method.family) + (passes ? " passes" : ""),
                      code + ": " + Tenths(m.score) + " %, this method alone 95 % under chance " +
                          Tenths(m.chanceP95) + " %" +
                          (passes ? ", passes the correction for all " + tested + " methods" : ""));
    // The tick reaches one unit above and below the bar, so it stands out whether it falls inside
    // the bar or beyond its end.
    const double tx = x(m.chanceP95 / 10.0);
    ticks += svg::Line({tx, box.y - 1}, {tx, box.y + box.height + 1}, "own95");
    // SVG places text by its baseline. Moving it down by 0.35 of the font size, about 4.5 units,
    // puts the letters roughly in the middle of the row.
    labels += svg::Text({left - 6, rows.Middle(i) + kFont * 0.35}, code, Anchor::End, "tick");
    labels += svg::Text({kWidth - 2, rows.Middle(i) + kFont * 0.35}, Tenths(m.score) + (passes ? " *" : ""),
                        Anchor::End, passes ? "value strong" : "value");
  }
  body += svg::Group("bars", bars) + svg::Group("ticks", ticks) + labels;
  // The three vertical lines start at 10, 26 and 44 and have their labels at 14, 32 and 50. Each
  // has a text line of its own, so the labels do not cover each other when the values are close.
  if (average) {
    const double ax = x(t.quickPickAverage / 10.0);
    body += svg::Line({ax, 10}, {ax, bottom}, "quick-average");
    body += LabelsBeside(ax, 14, {{"quick picks' average " + Tenths(t.quickPickAverage) + " %", "label"}});
  }
  if (best) {
    const double bx = x(t.quickPickBest / 10.0);
    body += svg::Line({bx, 26}, {bx, bottom}, "quick-best");
    body += LabelsBeside(
        bx, 32,
        {{"best quick pick " + MethodText(t.quickPickBestMethod) + " " + Tenths(t.quickPickBest) + " %",
          "label"}});
  }
  // The line that counts: what the best of all methods reaches under chance.
  if (bestOfAll) {
    const double cx = x(t.bestOfAllP95 / 10.0);
    body += svg::Line({cx, 44}, {cx, bottom}, "mark-chance");
    body += LabelsBeside(cx, 50,
                         {{"best of " + tested + " under chance (95th pct) " + Tenths(t.bestOfAllP95) + " %",
                           "label strong"}});
  }
  body += svg::AxisX(x, svg::NiceTicks(0, x.high, 6), bottom, 1);
  body +=
      svg::Text({(left + right) / 2, bottom + kAxisTitleBelow}, "score (%)", Anchor::Middle, "axis-title");
  const std::string picture = svg::Svg(kWidth, height, "Bars of the scores of the best-rated methods", body);

  // The legend names the families shown, as methods.txt does.
  std::string legend = "<ul class=\"legend\">";
  // The legend follows the order of the catalogue rather than the ranking, and a family without a
  // method among those shown gets no entry. The name may depend on the depth, so one letter can
  // list several names, each of them once.
  for (const FamilyEntry& entry : kCatalogue) {
    const char family = entry.letter;
    std::vector<std::string_view> names;
    for (int i = 0; i < n; ++i) {
      const MethodNumber& m = t.methods[static_cast<size_t>(i)].method;
      if (m.family != family) continue;
      const std::string_view name = FamilyName(m.family, m.depth);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) continue;
    std::string text = std::string(1, family) + "  ";
    for (size_t k = 0; k < names.size(); ++k) text += (k ? ", " : "") + std::string(names[k]);
    legend += "<li><span class=\"swatch " + FamilyClass(family) + "\"></span>" + Escape(text) + "</li>";
  }
  if (n > 0)
    legend +=
        "<li><span class=\"swatch own95\"></span>tick: this method alone, 95 % of its own fair scores</li>";
  if (bestOfAll)
    legend += "<li><span class=\"swatch best-of-all\"></span>dashed line: the best of " + tested +
              " methods under chance, 95th percentile</li>";
  if (passing > 0)
    legend += "<li><span class=\"swatch passes\"></span>* outlined: passes the correction for all " + tested +
              " methods</li>";
  legend += "</ul>";

  std::vector<std::vector<std::string>> tableRows;
  for (int i = 0; i < n; ++i) {
    const MethodAgainstChance& m = t.methods[static_cast<size_t>(i)];
    // The yes in the last column follows from either flag, the same rule that outlines a bar,
    // while the adjusted p printed beside it is wyP alone.
    tableRows.push_back({std::to_string(i + 1), MethodText(m.method),
                         std::string(FamilyName(m.method.family, m.method.depth)), Tenths(m.score),
                         Tenths(m.chanceP95), PValue(m.p), PValue(m.wyP),
                         m.wySurvivor || m.holmSurvivor ? "yes" : ""});
  }
  std::string yardstick;
  if (average) yardstick += "; the quick picks' average is " + Tenths(t.quickPickAverage) + " %";
  if (best) yardstick += ", their best " + Tenths(t.quickPickBest) + " %";
  const std::string table =
      Table("The best-rated methods" + yardstick,
            {"Rank", "Method", "Family", "Score (%)", "This method alone: 95 % under chance (%)", "Own p",
             "p for all " + tested + " (Westfall-Young)", "Passes the correction"},
            tableRows);
  // Stands when the list is empty; the table then has a heading and no rows.
  std::string caption = "No method of this file scored.";
  if (n > 0) {
    // The caption sets the two yardsticks apart because single ticks are passed by luck: at 5 %
    // each, 841 methods would give about 42 such passes. The number printed is the mean supplied
    // with the ratings, rounded to a whole.
    caption = "The " + Plural(n, "best-rated method", "best-rated methods") +
              ". The dashed line counts: the best of " + tested + " reaches " + Tenths(t.bestOfAllP95) +
              " % in 95 of 100 fair histories. A tick is one method alone (about " +
              svg::Number(t.chanceBelowFiveMean, 0) + " of " + tested + " pass theirs by chance). ";
    caption += passing == 0 ? "No bar passes the correction for all " + tested + "."
                            : Plural(passing, "bar passes", "bars pass") + " the correction for all " +
                                  tested + " (marked *).";
  }
  return Section("top-methods", "The top methods", caption, picture, legend, table);
}

// --- 3. the advice followed ---

std::string WalkForwardSection(const BacktestResult& r) {
  const std::vector<WalkForwardStep>& w = r.walkForward.steps;
  // The 56 units above the plot hold the key, whose three lines have their texts at 15, 33 and 51.
  const double top = 56, bottom = 250, height = bottom + kChartEndBelow;
  std::string body;
  std::vector<std::vector<std::string>> rows;
  std::string caption = "No drawing could be followed.";
  // Guards front and back below. With no steps the picture stays empty, the table has its heading
  // alone and the default caption is kept.
  if (!w.empty()) {
    int most = 1;
    for (const auto& s : w) most = std::max({most, s.pickHits.totalHits, s.pickHits.totalChanceHigh95});
    // The axis runs from the first step to the last, so the steps have to be in ascending order.
    // With a single step at drawing 57 it runs from 57 to 58, because equal ends would leave the
    // scale no width to divide by.
    const LinearScale x{static_cast<double>(w.front().drawing),
                        static_cast<double>(std::max(w.back().drawing, w.front().drawing + 1)), kLeft,
                        kRight};
    const LinearScale y{0, svg::NiceCeiling(most), bottom, top};
    // Each step adds one point to all four lists, so the two edges of the band match point for
    // point. The plotted values are running totals, not the hits of the single drawing, which
    // appear in the table alone.
    std::vector<Point> upper, lower, mean, hits;
    for (const auto& s : w) {
      const PickOnDrawing& p = s.pickHits;
      upper.push_back({x(s.drawing), y(p.totalChanceHigh95)});
      lower.push_back({x(s.drawing), y(p.totalChanceLow95)});
      mean.push_back({x(s.drawing), y(p.totalChanceMean)});
      hits.push_back({x(s.drawing), y(p.totalHits)});
      rows.push_back({std::to_string(s.drawing), s.date, std::to_string(p.hits), std::to_string(p.totalHits),
                      Fixed(p.totalChanceMean, 1),
                      std::to_string(p.totalChanceLow95) + " to " + std::to_string(p.totalChanceHigh95)});
    }
    body += svg::AxisY(y, svg::NiceTicks(0, y.high, 5), kLeft, kRight);
    // The band goes in before the two lines, which would otherwise be tinted by it.
    body += svg::Band(upper, lower, "band");
    body += svg::Polyline(mean, "chance-line");
    body += svg::Polyline(hits, "hits-line");
    body += svg::AxisX(x, svg::NiceTicks(x.low, x.high, 7), bottom, 0);
    body += svg::Text({(kLeft + kRight) / 2, bottom + kAxisTitleBelow}, "drawing of the file", Anchor::Middle,
                      "axis-title");
    // The key, top left, where the sums are still small.
    body += svg::Line({kLeft + 10, 10}, {kLeft + 34, 10}, "hits-line");
    body += svg::Text({kLeft + 40, 15}, "hits of the combined pick", Anchor::Start, "label");
    body += svg::Line({kLeft + 10, 28}, {kLeft + 34, 28}, "chance-line");
    body += svg::Text({kLeft + 40, 33}, "chance expectation", Anchor::Start, "label");
    body += svg::Rect({kLeft + 10, 40, 24, 12}, "band");
    body += svg::Text({kLeft + 40, 51}, "95 % range of chance", Anchor::Start, "label");
    // The caption takes its totals from the summary of the pick, not from the last step, so the
    // two have to cover the same drawings.
    const PickAgainstChance& total = r.walkForward.pick;
    caption = "The combined pick's hits added up over " +
              Plural(static_cast<int>(w.size()), "drawing", "drawings") + ": " + std::to_string(total.hits) +
              " where chance gives " + Fixed(total.chanceMean, 1) + " (95 % range " +
              std::to_string(total.chanceLow95) + " to " + std::to_string(total.chanceHigh95) +
              "); inside the band is what chance does.";
  }
  const std::string picture =
      svg::Svg(kWidth, height, "Cumulative hits of the combined pick beside chance", body);
  const std::string table =
      Table("The combined pick, drawing by drawing",
            {"Drawing", "Date", "Hits", "Hits so far", "Chance so far", "95 % range"}, rows);
  return Section("walk-forward", "The advice followed", caption, picture, "", table);
}

// --- 4. the numbers ---

std::vector<std::string> NumberLabels(int first, int count) {
  std::vector<std::string> labels;
  // Up to 20 numbers are all labelled, up to 60 at multiples of 5, more at multiples of 10, and
  // the first in each case. For 1 to 49 that gives 1, 5, 10 and so on to 45. The others get an
  // empty string, not a missing entry, because labels are matched to columns by position.
  const int every = count <= 20 ? 1 : count <= 60 ? 5 : 10;
  for (int v = first; v < first + count; ++v)
    labels.push_back(v == first || v % every == 0 ? std::to_string(v) : "");
  return labels;
}

std::string NumbersSection(const BacktestResult& r) {
  const NumberStatistics& ns = r.numbers;
  // The numbers of the game: 1..N, and 0 first where the file draws a 0.
  const int first = r.game.zero ? 0 : 1;
  // The counts are indexed by the number itself, with slot 0 for the number 0, so 50 slots reach
  // up to 49. Taking the smaller limit keeps the loops inside the list; an empty one gives last =
  // -1 and n = 0, and nothing is drawn.
  const int last = std::min<int>(r.game.range, static_cast<int>(ns.drawnCount.size()) - 1);
  const int n = std::max(last - first + 1, 0);
  // There is no bounds check here: v must lie between first and last. The loops keep to that, and
  // the caption tests extremeNumber against both ends before it asks for its count.
  auto drawn = [&](int v) { return ns.drawnCount[static_cast<size_t>(v)]; };
  // This list may be shorter than the counts; a number past its end is given 0.
  auto since = [&](int v) {
    return v < static_cast<int>(ns.drawingsSince.size()) ? ns.drawingsSince[static_cast<size_t>(v)] : 0;
  };
  const double top1 = 30, bottom1 = 200, top2 = 262, bottom2 = 382, height = bottom2 + 28;
  // Starting from the upper limit of the band keeps the whole band inside the upper panel, even
  // when no number was drawn that often. The 1s keep both y axes from having no height.
  int mostDrawn = std::max(1, ns.highCount95), mostSince = 1, outside = 0;
  for (int v = first; v <= last; ++v) {
    mostDrawn = std::max(mostDrawn, drawn(v));
    mostSince = std::max(mostSince, since(v));
    // A count equal to either limit is inside. The bar colours below repeat this test, and both
    // must stay alike for the caption's count to match the coloured bars.
    if (drawn(v) < ns.lowCount95 || drawn(v) > ns.highCount95) ++outside;
  }
  const BandScale x{std::max(n, 1), kLeft, kRight};
  const LinearScale y1{0, svg::NiceCeiling(mostDrawn), bottom1, top1};
  const LinearScale y2{0, svg::NiceCeiling(mostSince), bottom2, top2};
  // The plot is 456 units wide, so 70 numbers leave about 6.5 for each column. The gap shrinks to
  // keep the bars from getting too thin.
  const double gap = n > 60 ? 0.3 : 1;

  std::string body = svg::Text({kLeft, 14}, "times drawn", Anchor::Start, "panel-title");
  body += svg::AxisY(y1, svg::NiceTicks(0, y1.high, 5), kLeft, kRight);
  body +=
      svg::Rect({kLeft, y1(ns.highCount95), kRight - kLeft, y1(ns.lowCount95) - y1(ns.highCount95)}, "band");
  body += svg::Line({kLeft, y1(ns.expectedCount)}, {kRight, y1(ns.expectedCount)}, "chance-line");
  std::string bars1, bars2;
  std::vector<std::vector<std::string>> rows;
  for (int v = first; v <= last; ++v) {
    const int i = v - first;
    const bool out = drawn(v) < ns.lowCount95 || drawn(v) > ns.highCount95;
    // A number not drawn at all still takes its bar height from since(v). Its colour, its text and
    // its table cell say never drawn, so that the height is not read as the time since a real
    // drawing.
    const bool never = drawn(v) == 0;
    bars1 += svg::Rect(svg::ColumnBox(x, y1, i, drawn(v), 0, gap), out ? "bar outside" : "bar",
                       std::to_string(v) + ": drawn " + Plural(drawn(v), "time", "times"));
    bars2 += svg::Rect(svg::ColumnBox(x, y2, i, since(v), 0, gap), never ? "bar since never" : "bar since",
                       std::to_string(v) + ": " +
                           (never ? std::string("never drawn")
                                  : Plural(since(v), "drawing", "drawings") + " since last drawn"));
    rows.push_back({std::to_string(v), std::to_string(drawn(v)), Fixed(ns.expectedCount, 1),
                    std::to_string(ns.lowCount95) + " to " + std::to_string(ns.highCount95),
                    never ? "never drawn" : std::to_string(since(v))});
  }
  body += svg::Group("bars drawn", bars1);
  body += svg::Line({kLeft, bottom1}, {kRight, bottom1}, "axis");
  // One list serves both panels: they share the band scale x, so a number stands at the same place
  // in each.
  const std::vector<std::string> labels = NumberLabels(first, n);
  body += svg::BandLabels(x, labels, 1, bottom1);
  body += svg::Text({kLeft, top2 - 16}, "drawings since last drawn", Anchor::Start, "panel-title");
  body += svg::AxisY(y2, svg::NiceTicks(0, y2.high, 4), kLeft, kRight);
  body += svg::Group("bars since-last", bars2);
  body += svg::Line({kLeft, bottom2}, {kRight, bottom2}, "axis");
  body += svg::BandLabels(x, labels, 1, bottom2);
  const std::string picture =
      svg::Svg(kWidth, height, "How often each number was drawn and how long ago", body);

  std::string caption =
      "How often each number was drawn, against the band where chance puts a count 95 % of the time (" +
      std::to_string(ns.lowCount95) + " to " + std::to_string(ns.highCount95) +
      "): " + Plural(outside, "number lies", "numbers lie") +
      " outside it, and a few outside now and then is what chance gives; no number is due.";
  // The verdict's two tests of the counts, in the words of the picture.
  if (ns.extremeNumber >= first && ns.extremeNumber <= last)
    caption += " As a whole the counts are as uneven as in " + std::to_string(ns.fairAsUneven) + " of " +
               Plural(r.settings.trials, "fair history", "fair histories") +
               " (p = " + PValue(ns.chiSquareP) + "); furthest from chance is " +
               std::to_string(ns.extremeNumber) + ", drawn " +
               Plural(drawn(ns.extremeNumber), "time", "times") + " (p = " + PValue(ns.extremeP) +
               ", allowing for all " + std::to_string(n) + " numbers).";
  const std::string table = Table("Each number: times drawn, chance, and drawings since last drawn",
                                  {"Number", "Drawn", "Expected", "95 % range", "Since last drawn"}, rows);
  return Section("numbers", "The numbers", caption, picture, "", table);
}

// --- 5. hit dates ---

std::string HitClass(int hits) {
  // Kept within the seven classes of the style sheet: 0 becomes hits-1 and 9 becomes hits-7, which
  // the legend calls 7 or more.
  return "hits-" + std::to_string(std::clamp(hits, 1, 7));
}

std::string HitDatesSection(const BacktestResult& r) {
  const std::vector<HitDate>& h = r.hitDates;
  const int n = static_cast<int>(h.size());
  const double top = 16, bottom = 200, height = bottom + kChartEndBelow;
  int most = 1;
  for (const auto& d : h) most = std::max(most, d.methods);
  const BandScale x{std::max(n, 1), kLeft, kRight};
  const LinearScale y{0, svg::NiceCeiling(most), bottom, top};
  // A grey ground under the strips, since the colour for two hits is white and would vanish on the
  // white page.
  std::string body = svg::Rect({kLeft, top, kRight - kLeft, bottom - top}, "strip-ground");
  body += svg::AxisY(y, svg::NiceTicks(0, y.high, 5), kLeft, kLeft);
  std::string strips;
  std::vector<std::vector<std::string>> rows;
  // Indexed by the number of hits from 1 to 7; slot 0 stays unused.
  std::array<bool, 8> shown{};
  for (int i = 0; i < n; ++i) {
    const HitDate& d = h[static_cast<size_t>(i)];
    // A drawing's records hold so many methods; one whose every slot is taken was hit by more.
    const std::string count =
        std::to_string(d.methods) + (d.methods >= kHitSlotsPerDrawing ? " or more" : "");
    if (d.methods > 0) {
      // Clamped in the same way as in HitClass, so the legend lists just those colours that were
      // drawn.
      shown[static_cast<size_t>(std::clamp(d.mostHits, 1, 7))] = true;
      // With 300 drawings a strip has about 1.5 units, and the wider gap would take a large part
      // of it. Drawings without a method get no strip but keep their place on the axis and their
      // row in the table.
      strips += svg::Rect(svg::ColumnBox(x, y, i, d.methods, 0, n > 100 ? 0.15 : 0.5),
                          "strip " + HitClass(d.mostHits),
                          d.date + ": " + count + (d.methods == 1 ? " method" : " methods") + ", up to " +
                              Plural(d.mostHits, "number", "numbers"));
    }
    rows.push_back(
        {std::to_string(d.drawing), d.date, count, d.methods > 0 ? std::to_string(d.mostHits) : ""});
  }
  body += svg::Group("strips", strips);
  body += svg::Line({kLeft, bottom}, {kRight, bottom}, "axis");
  // A few dates under the strips, far enough apart never to run into each other.
  std::vector<std::string> labels(static_cast<size_t>(n));
  // Gives at most five dates: 100 drawings are labelled at 0, 20, 40, 60 and 80, 12 drawings at 0,
  // 3, 6 and 9. Dividing by 5.0 matters, as 12 / 5 would be cut to 2 before rounding up and yield
  // six. The max keeps the step from being 0, which would not advance the loop.
  const int every = std::max(1, static_cast<int>(std::ceil(n / 5.0)));
  for (int i = 0; i < n; i += every) labels[static_cast<size_t>(i)] = h[static_cast<size_t>(i)].date;
  body += svg::BandLabels(x, labels, 1, bottom);
  body += svg::Text({(kLeft + kRight) / 2, bottom + kAxisTitleBelow}, "drawings of the file, oldest first",
                    Anchor::Middle, "axis-title");
  const std::string picture =
      svg::Svg(kWidth, height, "Strips of the drawings by the methods that hit them", body);

  std::string legend = "<ul class=\"legend hit-legend\">";
  for (int k = 1; k <= 7; ++k)
    if (shown[static_cast<size_t>(k)])
      legend += "<li><span class=\"swatch " + HitClass(k) + "\"></span>" +
                Escape(k == 7 ? "7 or more numbers" : Plural(k, "number", "numbers")) + "</li>";
  legend += "</ul>";
  const std::string caption = "One strip per drawing, as high as the methods that hit it with at least " +
                              Plural(r.minimumHits, "number", "numbers") +
                              ", coloured by the most numbers one of them hit.";
  const std::string table = Table("The drawings and the methods that hit them",
                                  {"Drawing", "Date", "Methods", "Most numbers hit"}, rows);
  return Section("hit-dates", "Hit dates", caption, picture, legend, table);
}

// The class names are those the section builders write, so both sides change together. Order
// counts: a family rule has the same weight as the plain .bar rule and wins because it comes
// later, while pairs such as .bar.beyond win by their two classes. Family g takes --fg2 because
// --fg is the text colour. The 600px rule repeats .value, whose own font size would otherwise
// outrank the enlarged svg text.
constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--bg:#fff;--fg:#1b1b1b;--muted:#5b5b5b;--axis:#444;--grid:#e4e4e4;
--bar:#4a78c2;--beyond:#c0392b;--band:rgba(74,120,194,.2);--line:#1b1b1b;--chance:#6f6f6f;
--outside:#d07a1a;--since:#8a8fa0;--tick95:#111;--quick:#2e8b57;--strip-ground:#ececec;--strip-edge:#555;
--fa:#4e79a7;--fb:#f28e2b;--fc:#e15759;--fd:#76b7b2;--fe:#59a14f;--ff:#edc948;--fg2:#b07aa1;--fh:#ff9da7;--fi:#9c755f;--fj:#bab0ac;}
@media (prefers-color-scheme:dark){:root{--bg:#16181b;--fg:#e6e6e6;--muted:#a9a9a9;--axis:#bdbdbd;
--grid:#33373d;--bar:#7aa5e8;--beyond:#ff7a6b;--band:rgba(122,165,232,.25);--line:#f2f2f2;--chance:#a0a0a0;
--outside:#f0a848;--since:#8f95a8;--tick95:#f5f5f5;--quick:#5fd39a;--strip-ground:#555;--strip-edge:none;}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
main{max-width:46rem;margin:0 auto;padding:1rem}
h1{font-size:1.5rem;margin:.5rem 0;overflow-wrap:anywhere}
h2{font-size:1.2rem;margin:0 0 .3rem}
.verdict{font-size:1.1rem;font-weight:600;border-left:.3rem solid var(--bar);padding:.3rem .7rem;margin:1rem 0}
dl.facts{display:grid;grid-template-columns:max-content 1fr;gap:.1rem 1rem;margin:0 0 1rem}
dl.facts dt{color:var(--muted)}dl.facts dd{margin:0;overflow-wrap:anywhere}
section.chart{margin:2rem 0;padding-top:1rem;border-top:1px solid var(--grid)}
.caption{margin:0 0 .5rem;color:var(--muted)}
figure{margin:0}
svg{display:block;width:100%;height:auto;overflow:visible}
svg text{font:13px system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;fill:var(--fg)}
svg .tick{fill:var(--muted)}svg .value{fill:var(--muted);font-size:11px}
svg .axis-title,svg .panel-title{fill:var(--muted)}
svg .label{paint-order:stroke;stroke:var(--bg);stroke-width:3px;stroke-linejoin:round}
svg .strong{font-weight:700}svg .muted{fill:var(--muted)}
.axis{stroke:var(--axis);stroke-width:1}.grid{stroke:var(--grid);stroke-width:1}
.bar{fill:var(--bar)}.bar.beyond{fill:var(--beyond)}.bar.outside{fill:var(--outside)}
.bar.since{fill:var(--since)}.bar.never{fill:var(--outside)}
.band{fill:var(--band);stroke:none}
.chance-line{fill:none;stroke:var(--chance);stroke-width:1.5;stroke-dasharray:5 3}
.hits-line{fill:none;stroke:var(--line);stroke-width:2}
.mark{stroke:var(--beyond);stroke-width:2}.mark-chance{stroke:var(--chance);stroke-width:1.5;stroke-dasharray:4 3}
.own95{stroke:var(--tick95);stroke-width:2}
.bar.passes{stroke:var(--fg);stroke-width:2}
.swatch.best-of-all{border-left:.9em dashed var(--chance);height:.2em;vertical-align:.2em}
.swatch.passes{border:.15em solid var(--fg);width:.9em;border-left-width:.15em}
.quick-average{stroke:var(--quick);stroke-width:1.5;stroke-dasharray:5 3}.quick-best{stroke:var(--quick);stroke-width:2}
.swatch{display:inline-block;width:0;height:.9em;border-left:.9em solid;margin-right:.4em;vertical-align:-.1em}
.family-a{fill:var(--fa);border-color:var(--fa)}.family-b{fill:var(--fb);border-color:var(--fb)}
.family-c{fill:var(--fc);border-color:var(--fc)}.family-d{fill:var(--fd);border-color:var(--fd)}
.family-e{fill:var(--fe);border-color:var(--fe)}.family-f{fill:var(--ff);border-color:var(--ff)}
.family-g{fill:var(--fg2);border-color:var(--fg2)}.family-h{fill:var(--fh);border-color:var(--fh)}
.family-i{fill:var(--fi);border-color:var(--fi)}.family-j{fill:var(--fj);border-color:var(--fj)}
.strip-ground{fill:var(--strip-ground)}.strip{stroke:var(--strip-edge);stroke-width:.5}
.swatch.bar{border-color:var(--bar)}.swatch.beyond{border-color:var(--beyond)}
.hits-1{fill:#aaa;border-color:#aaa}.hits-2{fill:#fff;border-color:#fff}.hits-3{fill:#ff5;border-color:#ff5}
.hits-4{fill:#a50;border-color:#a50}.hits-5{fill:#00a;border-color:#00a}.hits-6{fill:#a00;border-color:#a00}
.hits-7{fill:#f55;border-color:#f55}
ul.legend{list-style:none;padding:0;margin:.5rem 0;display:flex;flex-wrap:wrap;gap:.2rem 1.2rem;font-size:.9rem}
.swatch.own95{border-left:.2em solid var(--tick95);margin-left:.35em;margin-right:.75em}
.hit-legend .swatch{outline:.25em solid #555}
@media (max-width:600px){svg text{font-size:16px}svg .value{font-size:13px}}
details{margin:.5rem 0}summary{cursor:pointer;color:var(--muted)}
.table-wrap{overflow-x:auto}
table{border-collapse:collapse;font-size:.85rem;font-variant-numeric:tabular-nums;margin:.3rem 0}
caption{text-align:left;color:var(--muted);padding:.2rem 0}
th,td{padding:.1rem .5rem;text-align:right;border-bottom:1px solid var(--grid)}
.verdict-tests td:first-child,.verdict-tests th:first-child{text-align:left}
footer{margin:2rem 0 1rem;color:var(--muted);font-size:.9rem}
@media print{
:root{--bg:#fff;--fg:#000;--muted:#333;--axis:#333;--grid:#ccc;--line:#000;--tick95:#000;--strip-ground:#ececec;
--strip-edge:#555}
body{-webkit-print-color-adjust:exact;print-color-adjust:exact}
main{max-width:none;padding:0}
section.chart{break-before:page;break-inside:avoid;border-top:none}
figure svg{max-height:17cm;margin:0 auto}
summary{display:none}
}
)css";

}  // namespace

std::string HtmlReport(const BacktestResult& r, const ReportStamp& stamp) {
  // The character set comes first because browsers look for it near the start of a page, and the
  // file name in the title may need it.
  std::string s = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
  // Written unescaped and ahead of the title and the style sheet, whose lengths vary, so that
  // IsEarlierReport finds it near the start whatever the file is called.
  s += kReportMark;
  s += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  s += "<meta name=\"color-scheme\" content=\"light dark\">";
  s += Element("title", "Back test of " + r.file + " - Quorvantixel");
  s += "<style>" + std::string(kStyle) + "</style></head>\n<body><main>";
  s += "<header>" + Element("h1", "Back test of " + r.file);
  s += Element("p", r.verdict, "verdict");
  // Without tests the whole table is left out rather than shown with a heading alone.
  if (!r.verdictTests.empty()) {
    s += "<div class=\"table-wrap\"><table class=\"verdict-tests\">";
    s += Element("caption",
                 "The tests of the verdict, corrected together by Holm's method: unusual when the "
                 "adjusted p is 0.05 or less");
    s += "<thead><tr><th scope=\"col\">Test</th><th scope=\"col\">p</th><th scope=\"col\">Adjusted "
         "p</th><th scope=\"col\">Unusual</th></tr></thead><tbody>";
    for (const VerdictTest& t : r.verdictTests)
      s += "<tr>" + Element("td", VerdictTestTitle(t.name)) + Element("td", PValue(t.p)) +
           Element("td", PValue(t.adjustedP)) + Element("td", t.unusual ? "yes" : "no") + "</tr>";
    s += "</tbody></table></div>";
  }
  s += "<dl class=\"facts\">";
  const BacktestSources& from = r.settings.sources;
  // Puts where an option's value came from in brackets after it, so a reader can tell the settings
  // of this run apart by their source.
  auto source = [](OptionSource o) { return " (" + std::string(SourceText(o)) + ")"; };
  // The order here is the order on the page. These are plain texts, escaped when the list is
  // written out below.
  std::vector<std::pair<std::string, std::string>> facts = {
      {"File", r.file + ", " + Plural(r.drawings, "drawing", "drawings")},
      {"Game", GameText(r)},
      {"Options", "amount of numbers " + std::to_string(r.amount) + source(from.amount) + ", minimum hits " +
                      std::to_string(r.minimumHits) + source(from.minimumHits) + ", best " +
                      std::to_string(r.best) + source(from.best) + ", followed from drawing " +
                      std::to_string(r.walkForward.from) + source(from.from)},
      {"Trials", Plural(r.settings.trials, "fair history", "fair histories") + source(from.trials) +
                     ", seed " + std::to_string(r.settings.seed) + source(from.seed)},
      {"Made", stamp.made},
      {"Program", "Quorvantixel version " + stamp.version},
  };
  // Each warning becomes a row of its own under the same term, after the fixed facts; with no
  // warnings nothing is added.
  for (const std::string& warning : r.warnings) facts.emplace_back("Warning", warning);
  for (const auto& [term, text] : facts) s += Element("dt", term) + Element("dd", text);
  s += "</dl></header>\n";
  s += BestOfAllSection(r) + "\n";
  s += TopMethodsSection(r) + "\n";
  s += WalkForwardSection(r) + "\n";
  s += NumbersSection(r) + "\n";
  s += HitDatesSection(r) + "\n";
  s += "<footer>" +
       Escape(
           "A back test looks only at past drawings. In a fair drawing every number has the same chance, and "
           "no "
           "method can beat it; nothing here is a promise about the next drawing.") +
       "</footer></main></body></html>\n";
  return s;
}

namespace {

// A path split into its folder and the bare name in it, since the calls on Files below take a name
// and not a path.
struct Target {
  Files files;
  std::string name;
};

Target TargetOf(const std::filesystem::path& path) {
  // A path without a folder has an empty parent, so report.html is looked up in the current
  // folder, while out/report.html gives the folder out and the name report.html.
  return {Files(path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")),
          path.filename().string()};
}

// True when what has the name is an earlier report: its mark near its start.
bool IsEarlierReport(const Files& files, const std::string& name) {
  // Opened as binary so that the bytes are compared as they are stored, without any translation of
  // line ends.
  std::ifstream in(files.PathFor(name), std::ios::binary);
  std::string head(kMarkWindow, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the window ends the read early, and gcount tells how much arrived; the
  // rest of the buffer is cut off. A file that cannot be opened yields 0 bytes, hence no mark and
  // the answer false.
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head.find(kReportMark) != std::string::npos;
}

}  // namespace

std::filesystem::path HtmlReportPath(const std::filesystem::path& path) {
  const Target t = TargetOf(path);
  // Swaps in the file name that PathFor gives but keeps the folder as the caller wrote it, so a
  // bare name comes back without a leading dot folder.
  return path.parent_path() / t.files.PathFor(t.name).filename();
}

bool MayWriteHtmlReport(const std::filesystem::path& path) {
  const Target t = TargetOf(path);
  // A name that is not taken may be written. One that is taken must pass both tests: no refusal
  // for the target, and the mark inside. This reserves nothing, so WriteHtmlReport asks again when
  // it comes to an existing file.
  if (!t.files.Resolve(t.name)) return true;
  return ReportTargetRefusal(t.files, t.name).empty() && IsEarlierReport(t.files, t.name);
}

ReportWrite WriteHtmlReport(const std::filesystem::path& path, std::string_view page,
                            const std::atomic<bool>* stop) {
  // A null stop means that the write cannot be cancelled.
  const auto stopped = [stop] { return stop != nullptr && stop->load(); };
  const Target t = TargetOf(path);
  if (!Files::IsPlainName(t.name)) return ReportWrite::Failed;
  if (!t.files.Resolve(t.name)) {
    // A new file takes the name only while nothing else has it.
    const int err = t.files.CreateNew(t.name, page, [&] { return !stopped(); });
    if (err == 0) return ReportWrite::Written;
    if (err == ECANCELED) return ReportWrite::Stopped;
    // EEXIST means that something took the name after Resolve found it unused. This is no failure
    // yet: the code goes on to the check for an existing file, which may be an earlier report.
    if (err != EEXIST) return ReportWrite::Failed;
  }
  // What has the name is not a report that may be replaced, so it is left untouched and the caller
  // is told.
  if (!MayWriteHtmlReport(path)) return ReportWrite::Exists;
  try {
    NewFile file = t.files.Create(t.name);
    file.Write(page);
    // Asked after the page is written and just before the commit, the last moment at which
    // stopping still leaves the earlier report in place.
    if (stopped()) return ReportWrite::Stopped;  // dropped uncommitted: the old file stays
    file.Commit();
  } catch (const IoError&) {
    // Turns errors of creating, writing and committing into a result. Exceptions of other types go
    // on to the caller.
    return ReportWrite::Failed;
  }
  return ReportWrite::Written;
}

}  // namespace qv
