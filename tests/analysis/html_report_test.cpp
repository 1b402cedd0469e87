#include "analysis/html_report.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "methods/catalogue.h"
#include "platform/files.h"
#include "screen/colours.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

int Count(std::string_view s, std::string_view what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The part of the page of one chart.
std::string_view SectionOf(std::string_view page, std::string_view id) {
  const size_t start = page.find("<section id=\"" + std::string(id) + "\"");
  if (start == std::string_view::npos) return {};
  // With no closing tag the length is still huge, and substr cuts it at the end of the page. The
  // result is a view into the page, so the page must outlive it.
  return page.substr(start, page.find("</section>", start) - start);
}

// The result of a back test of a file of `drawings` drawings of 6 of 1..49, every figure made
// up but consistent.
BacktestResult Result(int drawings, int trials = 100, int methods = 35) {
  BacktestResult r;
  r.file = "LOTTO.TXT";
  r.drawings = drawings;
  r.game = {6, 49, false, false, true};
  r.amount = 6;
  r.minimumHits = 3;
  r.best = 10;
  r.settings.trials = trials;
  r.settings.seed = 7;
  r.verdict = "No method did better than chance on this file.";
  RatingsAgainstChance& a = r.ratings;
  for (int i = 0; i < trials; ++i) a.bestScoreByTrial.push_back(30 + i % 30);
  a.tested = drawings >= 100 ? 841 : 400;
  a.bestMethod = {'B', 12};
  a.bestScore = 50;
  a.bestAtLeastAsHigh = trials / 3;
  // One is added above and below, so the probability cannot come out as 0: 100 trials give (33 +
  // 1) / 101 = 0.337, a single trial 1 / 2.
  a.bestP = (trials / 3 + 1.0) / (trials + 1);
  a.bestOfAllP95 = 57;
  // The score falls by one per method, so the first 30 are the best. The letters go round A..J
  // while the depth rises: A2, B3 .. J11, A12, so those 30 hold each family three times.
  for (int i = 0; i < methods; ++i)
    a.methods.push_back({{static_cast<char>('A' + i % 10), static_cast<uint8_t>(2 + i)}, 60 - i, 3, 0.4, 55});
  a.quickPickShown = true;
  a.quickPickAverage = 20;
  a.quickPickBestMethod = {'J', 7};
  a.quickPickBest = 48;
  r.walkForward.from = 6;
  int total = 0;
  // Drawing 6 is the first followed, so 40 drawings give 35 steps. The totals run on: at drawing
  // 40 there are 34 hits against a mean of 35 * 0.73 = 25.55 and a range of 17 to 35.
  for (int d = 6; d <= drawings; ++d) {
    total += d % 3;
    const double mean = (d - 5) * 0.73;
    WalkForwardStep step;
    step.drawing = d;
    step.date = std::to_string(d) + "/1/93";
    step.pickHits.hits = d % 3;
    step.pickHits.totalHits = total;
    step.pickHits.totalChanceMean = mean;
    step.pickHits.totalChanceLow95 = static_cast<int>(mean * 0.7);
    // The 2 keeps the range open at the start, where the mean of 0.73 would otherwise give 0 to 0.
    step.pickHits.totalChanceHigh95 = static_cast<int>(mean * 1.3) + 2;
    r.walkForward.steps.push_back(step);
  }
  r.walkForward.drawings = static_cast<int>(r.walkForward.steps.size());
  r.walkForward.pick = {total, 6 * r.walkForward.drawings, (drawings - 5) * 0.73, 1, 2, 0.5, 0, 0};
  r.numbers.drawnCount.assign(50, 0);
  r.numbers.drawingsSince.assign(50, drawings);
  for (int v = 1; v <= 49; ++v) {
    // 13 is the one number outside the band: v % 7 gives 0..6, so the others get 1..7 and touch
    // both ends of it without leaving it.
    r.numbers.drawnCount[static_cast<size_t>(v)] = v == 13 ? 0 : 1 + v % 7;
    r.numbers.drawingsSince[static_cast<size_t>(v)] = v == 13 ? drawings : v % 11;
  }
  r.numbers.expectedCount = 4.9;
  r.numbers.lowCount95 = 1;
  r.numbers.highCount95 = 7;
  // Every fourth drawing has no method and the rest have d % 40, which is 0 only where d % 4 is 0
  // too. A hit count of 3 falls on just those empty drawings, so the strips show 4, 5 or 6.
  for (int d = 3; d <= drawings; ++d)
    r.hitDates.push_back({d, std::to_string(d) + "/1/93", d % 4 == 0 ? 0 : d % 40, 3 + d % 4});
  return r;
}

const ReportStamp kStamp{"2026-12-24 13:00 UTC", "2.5s"};

TEST(HtmlReport, FiveChartsWithTheirBarsPointsAndRows) {
  const std::string page = HtmlReport(Result(40), kStamp);
  for (const std::string_view id : {"best-of-all", "top-methods", "walk-forward", "numbers", "hit-dates"}) {
    const std::string_view s = SectionOf(page, id);
    ASSERT_FALSE(s.empty()) << id;
    EXPECT_EQ(Count(s, "<h2>"), 1) << id;
    EXPECT_EQ(Count(s, "<p class=\"caption\">"), 1) << id;
    EXPECT_EQ(Count(s, "<svg "), 1) << id;
    EXPECT_EQ(Count(s, "<details>"), 1) << id;
  }
  // 100 fair bests 30..59 and the file's best at 50: 30 bins of one tenth, 10 of them beyond.
  const std::string_view best = SectionOf(page, "best-of-all");
  EXPECT_EQ(Count(best, "<rect"), 30);
  EXPECT_EQ(Count(best, "class=\"bar beyond\""), 10);
  EXPECT_EQ(Count(best, "<tr><td>"), 30);
  EXPECT_EQ(Count(best, "class=\"mark\""), 1);
  EXPECT_NE(best.find("33 of 100 as high or higher"), std::string_view::npos);
  EXPECT_NE(best.find("<h2>The best of 400 under chance</h2>"), std::string_view::npos);  // as many as tested
  // Of 35 rated methods the 30 best, each with its tick.
  const std::string_view top = SectionOf(page, "top-methods");
  EXPECT_EQ(Count(top, "<rect") - Count(top, "<rect x=\"0\""), 30);
  EXPECT_EQ(Count(top, "class=\"own95\""), 30);
  EXPECT_EQ(Count(top, "<tr><td>"), 30);
  EXPECT_EQ(Count(top, "class=\"quick-average\""), 1);
  EXPECT_EQ(Count(top, "class=\"quick-best\""), 1);
  // The legend names the ten families shown as methods.txt does, A by its depths 2..30.
  EXPECT_NE(top.find("<li><span class=\"swatch family-a\"></span>A  Averages</li>"), std::string_view::npos);
  EXPECT_NE(top.find("J  Quick pick"), std::string_view::npos);
  // Drawings 6..40 followed: 35 points of each line, 35 rows.
  const std::string_view walk = SectionOf(page, "walk-forward");
  // The first polyline after the chance line is wanted. If the chance line is missing, the inner
  // find gives npos, the outer one then finds nothing, and the ASSERT below stops the test.
  const size_t line = walk.find("<polyline points=\"", walk.find("class=\"chance-line\"/>"));
  ASSERT_NE(line, std::string_view::npos);
  // 18 is the length of the text searched for above, so the next quote is the one that ends the
  // points. Each point has one comma between x and y, hence 35 commas.
  const std::string_view points = walk.substr(line, walk.find('"', line + 18) - line);
  EXPECT_EQ(Count(points, ","), 35);
  EXPECT_EQ(Count(walk, "<tr><td>"), 35);
  EXPECT_NE(walk.find("95 % range"), std::string_view::npos);
  // 49 numbers, a column each for the times drawn and the drawings since; all drawn 1 to 7
  // times, inside the band, but 13, never drawn.
  const std::string_view numbers = SectionOf(page, "numbers");
  // The rects that draw the band are taken off, which leaves two columns for each number: 2 * 49 =
  // 98.
  EXPECT_EQ(Count(numbers, "<rect") - Count(numbers, "class=\"band\""), 98);
  EXPECT_EQ(Count(numbers, "<tr><td>"), 49);
  EXPECT_EQ(Count(numbers, "class=\"bar outside\""), 1);
  EXPECT_EQ(Count(numbers, "class=\"bar since never\""), 1);
  EXPECT_NE(numbers.find("<tr><td>13</td><td>0</td><td>4.9</td><td>1 to 7</td><td>never drawn</td></tr>"),
            std::string_view::npos);
  EXPECT_NE(numbers.find("1 number lies outside it, and a few outside now and then is what chance gives"),
            std::string_view::npos);
  // Drawings 3..40, every fourth hit by none: 28 strips, 38 rows.
  const std::string_view hits = SectionOf(page, "hit-dates");
  EXPECT_EQ(Count(hits, "class=\"strip hits-"), 28);
  EXPECT_EQ(Count(hits, "<tr><td>"), 38);
  EXPECT_EQ(Count(hits, "class=\"swatch hits-"), 3);  // 4, 5 and 6 numbers occur
}

TEST(HtmlReport, HeaderNamesTheTestAndThePageNeedsNothingElse) {
  const std::string page = HtmlReport(Result(40), kStamp);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_LT(page.find(kReportMark), 1024u);
  for (const std::string_view text :
       {"<p class=\"verdict\">No method did better than chance on this file.</p>",
        "<dd>LOTTO.TXT, 40 drawings</dd>",
        "6 numbers of 1..49 a drawing, no number twice, listed in rising order (as the file shows it: "
        "every drawing lists its numbers in rising order; no drawing holds a number twice)",
        "amount of numbers 6 (the default), minimum hits 3 (the default), best 10 (the default), followed "
        "from drawing 6 (the default)",
        "100 fair histories (the default), seed 7 (the default)", "<dd>2026-12-24 13:00 UTC</dd>",
        "Quorvantixel version 2.5s", "prefers-color-scheme:dark", "@media print", "break-before:page"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  for (const std::string_view banned : {"<script", "http:", "https:", "<link", "<img", "url("})
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
}

// Under the verdict its tests, each with its p and the adjusted p the decision used.
TEST(HtmlReport, TheVerdictsTestsStandUnderIt) {
  BacktestResult r = Result(40);
  r.verdictTests = {{"best_of_all", 0.01, 0.04, true}, {"number_counts", 0.3, 0.3, false}};
  const std::string page = HtmlReport(r, kStamp);
  const size_t verdict = page.find("<p class=\"verdict\">");
  const size_t table = page.find("<table class=\"verdict-tests\">");
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(verdict, table);
  EXPECT_LT(table, page.find("<section"));
  for (const std::string_view row :
       {"<tr><td>Best of all methods</td><td>0.010</td><td>0.040</td><td>yes</td></tr>",
        "<tr><td>Numbers&#39; counts as a whole</td><td>0.300</td><td>0.300</td><td>no</td></tr>"})
    EXPECT_NE(page.find(row), std::string::npos) << row;
}

// The file name, the verdict and two dates hold characters with a meaning in HTML. The raw text
// must be gone and the exact escaped text there, which also shows that the & of an entity is not
// escaped a second time.
TEST(HtmlReport, TextsFromTheFileAreEscaped) {
  BacktestResult r = Result(12);
  r.file = "o'd \"x\" & <b>.txt";
  r.verdict = "Nothing <i>unusual</i> & plain.";
  r.walkForward.steps.front().date = "<1/2/93>";
  r.hitDates.front().date = "1&2\"93";
  const std::string page = HtmlReport(r, kStamp);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_EQ(page.find("<1/2/93>"), std::string::npos);
  EXPECT_EQ(page.find("1&2"), std::string::npos);
  EXPECT_NE(page.find("<title>Back test of o&#39;d &quot;x&quot; &amp; &lt;b&gt;.txt - Quorvantixel</title>"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"verdict\">Nothing &lt;i&gt;unusual&lt;/i&gt; &amp; plain.</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<td>&lt;1/2/93&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("1&amp;2&quot;93"), std::string::npos);
}

TEST(HtmlReport, OddFiguresStillDrawAPage) {
  BacktestResult r = Result(8, 1, 0);
  r.ratings.bestMethod = {};  // no method scored, no quick pick shown
  r.ratings.quickPickShown = false;
  r.ratings.quickPickBestMethod = {};
  // Only the steps go; walkForward.drawings keeps its 3, so the sentence expected below has to
  // come from the empty list.
  r.walkForward.steps.clear();
  r.hitDates.clear();
  const std::string page = HtmlReport(r, kStamp);
  EXPECT_EQ(Count(SectionOf(page, "best-of-all"), "class=\"mark\""), 0);
  EXPECT_NE(SectionOf(page, "best-of-all").find("No method of this file scored"), std::string_view::npos);
  EXPECT_NE(SectionOf(page, "walk-forward").find("No drawing could be followed."), std::string_view::npos);
  EXPECT_EQ(Count(SectionOf(page, "top-methods"), "class=\"own95\""), 0);
  EXPECT_EQ(Count(SectionOf(page, "top-methods"), "class=\"quick-"), 0);
  // A division by zero could print as one of these words. No other text of the page may contain
  // them either: a word such as "information" would fail here.
  EXPECT_EQ(page.find("nan"), std::string::npos);
  EXPECT_EQ(page.find("inf"), std::string::npos);
}

TEST(HtmlReport, AFullFileMakesASmallPage) {
  const std::string page = HtmlReport(Result(200, 1000, 841), kStamp);
  EXPECT_LT(page.size(), 300u * 1024);
}

TEST(HtmlReport, AGameWithAZeroAndFullRecords) {
  BacktestResult r = Result(20);
  r.game = {
      .picks = 3, .range = 9, .zero = true, .repeats = true, .unsortedDrawings = 12, .repeatDrawings = 5};
  r.numbers.drawnCount.assign(10, 6);
  r.numbers.drawingsSince.assign(10, 1);
  r.hitDates[2].methods = kHitSlotsPerDrawing;
  const std::string page = HtmlReport(r, kStamp);
  EXPECT_NE(
      page.find("3 numbers of 0..9 a drawing, a number may come twice, listed as drawn (as the file shows "
                "it: 12 of 20 drawings are not in rising order; 5 of 20 drawings hold a number twice)"),
      std::string::npos);
  const std::string_view numbers = SectionOf(page, "numbers");
  EXPECT_EQ(Count(numbers, "<tr><td>"), 10);
  EXPECT_NE(numbers.find("<tr><td>0</td><td>6</td>"), std::string_view::npos);
  EXPECT_NE(SectionOf(page, "hit-dates").find("<td>101 or more</td>"), std::string_view::npos);
}

// The text screen's 16 colours as a CGA display shows them.
constexpr std::array<std::string_view, 16> kCgaColours = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a",
                                                          "#a50", "#aaa", "#555", "#55f", "#5f5", "#5ff",
                                                          "#f55", "#f5f", "#ff5", "#fff"};

TEST(HtmlReport, HitStripsTakeTheScreensHitColours) {
  const std::string page = HtmlReport(Result(12), kStamp);
  for (int hits = 1; hits <= 7; ++hits) {
    // The colour without its blink bit, on the hit window's dark grey.
    const std::string_view colour = kCgaColours[kHitColours[static_cast<size_t>(hits)] & 15];
    EXPECT_NE(page.find(".hits-" + std::to_string(hits) + "{fill:" + std::string(colour) + ";"),
              std::string::npos)
        << hits;
  }
  // On the hit window's dark grey in a dark page; a light page and print get a light ground,
  // with an edge round each strip so that white and yellow strips still show.
  const std::string dark = std::string(kCgaColours[static_cast<size_t>(Colour::DarkGray)]);
  const size_t darkBlock = page.find("@media (prefers-color-scheme:dark)");
  const size_t printBlock = page.find("@media print");
  ASSERT_NE(darkBlock, std::string::npos);
  ASSERT_NE(printBlock, std::string::npos);
  EXPECT_NE(page.find(".strip-ground{fill:var(--strip-ground)}"), std::string::npos);
  const std::string light = "--strip-ground:#ececec;--strip-edge:#555;";
  EXPECT_LT(page.find(light), darkBlock);
  EXPECT_GT(page.find("--strip-ground:" + dark + ";--strip-edge:none;", darkBlock), darkBlock);
  EXPECT_NE(page.find("--strip-ground:#ececec;\n--strip-edge:#555", printBlock), std::string::npos);
}

TEST(HtmlReport, FamiliesAreNamedAsMethodsTxtNamesThem) {
  std::ifstream in(std::string(QV_SAMPLES_DIR) + "/methods.txt");
  std::stringstream text;
  text << in.rdbuf();
  for (char family = 'A'; family <= 'J'; ++family)
    for (const int depth : {2, 31}) {
      std::string line = "\n";
      line += family;
      line += "  ";
      line += FamilyName(family, depth);
      EXPECT_NE(text.str().find(line), std::string::npos) << line;
    }
  // Each family that works its own way has a name of its own.
  EXPECT_NE(FamilyName('E', 2), FamilyName('F', 2));
}

// The top methods: the best of all methods under chance across the chart and in the caption,
// the ticks as one method alone, and a mark on the bars that pass the correction, only those.
TEST(HtmlReport, TheTopMethodsShowTheLineThatCounts) {
  BacktestResult r = Result(150);
  r.ratings.chanceBelowFiveMean = 21.3;
  r.ratings.methods[1].wySurvivor = true;
  r.ratings.methods[1].wyP = 0.02;
  const std::string page = HtmlReport(r, kStamp);
  const std::string_view top = SectionOf(page, "top-methods");
  EXPECT_EQ(Count(top, "class=\"mark-chance\""), 1);
  for (const std::string_view text :
       {"best of 841 under chance (95th pct) 5.7 %", "The dashed line counts: the best of 841 reaches 5.7 %",
        "A tick is one method alone (about 21 of 841 pass theirs by chance)",
        "1 bar passes the correction for all 841 (marked *)", "tick: this method alone",
        "<td>0.020</td><td>yes</td>"})
    EXPECT_NE(top.find(text), std::string_view::npos) << text;
  EXPECT_EQ(Count(top, "passes the correction for all 841 methods</title>"), 1);  // the one bar
  EXPECT_EQ(Count(top, " passes\""), 2);  // its class, and the legend's swatch
  // Nothing passes: nothing marked, and the caption says so.
  r.ratings.methods[1].wySurvivor = false;
  const std::string plain = HtmlReport(r, kStamp);
  EXPECT_EQ(Count(SectionOf(plain, "top-methods"), " passes\""), 0);
  EXPECT_NE(SectionOf(plain, "top-methods").find("No bar passes the correction for all 841."),
            std::string_view::npos);
}

// The numbers' caption gives the verdict's two tests of the counts.
TEST(HtmlReport, TheNumbersCaptionGivesTheTestsOfTheCounts) {
  BacktestResult r = Result(150);
  r.numbers.fairAsUneven = 3;
  r.numbers.chiSquareP = 4 / 101.0;
  r.numbers.extremeNumber = 13;
  r.numbers.extremeP = 0.0004;
  const std::string page = HtmlReport(r, kStamp);
  EXPECT_NE(
      SectionOf(page, "numbers")
          .find("As a whole the counts are as uneven as in 3 of 100 fair histories (p = 0.040); furthest "
                "from chance is 13, drawn 0 times (p = below 0.001, allowing for all 49 numbers)."),
      std::string_view::npos);
}

// The histogram of the fair bests has its y axis titled and its two colours in a legend.
TEST(HtmlReport, TheBestOfAllChartIsLabelled) {
  const std::string page = HtmlReport(Result(150), kStamp);
  const std::string_view best = SectionOf(page, "best-of-all");
  for (const std::string_view text :
       {">fair histories</text>", "<span class=\"swatch bar\"></span>fair histories, by their best score",
        "<span class=\"swatch beyond\"></span>those as high as this file's best or higher"})
    EXPECT_NE(best.find(text), std::string_view::npos) << text;
}

class ReportFile : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs that run at once apart. Ids come round again,
  // so anything left under this name is removed before the directory is made.
  ReportFile() : dir_(fs::temp_directory_path() / ("qv-html-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ReportFile() override { fs::remove_all(dir_); }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(ReportFile, OnlyOverAnEarlierReportAndNeverOverAResultsFileOrAHeldOne) {
  const std::string page = "<!DOCTYPE html>\n<html><head>" + std::string(kReportMark) + "</head></html>\n";
  EXPECT_TRUE(MayWriteHtmlReport(dir_ / "report.html"));
  EXPECT_EQ(WriteHtmlReport(dir_ / "report.html", page), ReportWrite::Written);
  EXPECT_EQ(Get("report.html"), page);
  EXPECT_TRUE(MayWriteHtmlReport(dir_ / "REPORT.HTML"));  // found in any case
  EXPECT_EQ(HtmlReportPath(dir_ / "REPORT.HTML"), dir_ / "report.html");
  EXPECT_EQ(HtmlReportPath(dir_ / "New.Html"), dir_ / "new.html");  // a new name in lower case
  // An earlier report is replaced.
  EXPECT_EQ(WriteHtmlReport(dir_ / "report.html", page + "again"), ReportWrite::Written);
  EXPECT_EQ(Get("report.html"), page + "again");
  // Any other file stays; a mark far down a file does not make it a report, and a results file
  // that carries the mark in its first line is still a results file.
  Put("notes.html", "my notes");
  Put("long.html", std::string(10000, 'x') + std::string(kReportMark));
  const std::string results = "3/24/93 3 10 7\r\n\x1a" + std::string(kReportMark);
  Put("lotto.txt", results);
  for (const char* name : {"notes.html", "long.html", "lotto.txt"}) {
    SCOPED_TRACE(name);
    const std::string before = Get(name);
    EXPECT_FALSE(MayWriteHtmlReport(dir_ / name));
    EXPECT_EQ(WriteHtmlReport(dir_ / name, page), ReportWrite::Exists);
    EXPECT_EQ(Get(name), before);
  }
  // An earlier report that a running copy holds stays too.
  Files running(dir_);
  ASSERT_TRUE(running.Claim("report.html"));
  EXPECT_EQ(WriteHtmlReport(dir_ / "report.html", page), ReportWrite::Exists);
  EXPECT_EQ(Get("report.html"), page + "again");
  running.ReleaseClaim();
  // Not a file that can be written.
  fs::create_directories(dir_ / "folder.html");
  EXPECT_NE(WriteHtmlReport(dir_ / "folder.html", page), ReportWrite::Written);
  EXPECT_EQ(WriteHtmlReport(dir_ / "missing" / "r.html", page), ReportWrite::Failed);
  // A link of the report's name is replaced by the report, the file it leads to kept.
  Put("kept.html", page + "kept");
  fs::create_symlink("kept.html", dir_ / "link.html");
  EXPECT_EQ(WriteHtmlReport(dir_ / "link.html", page), ReportWrite::Written);
  EXPECT_EQ(Get("kept.html"), page + "kept");
  EXPECT_EQ(Get("link.html"), page);
}

}  // namespace
}  // namespace qv
