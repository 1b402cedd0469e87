/*
 * Turns a finished BacktestResult into two reports, wrapped plain text for a reader and JSON for a
 * program, and computes no statistics of its own. Both start from the same const result and append
 * to one string, which is returned to the caller. The text goes through four section writers in a
 * fixed order, because their titles carry the numbers 1 to 4. Its figures are rounded and its
 * method table is cut short, while the JSON passes on the unrounded values, with scores in tenths
 * of a percent, and the complete lists. A method of family 0 stands for no method throughout: the
 * text says so in words and the JSON writes null.
 */
#include "analysis/backtest_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/json_writer.h"
#include "core/text_lines.h"
#include "core/text_value.h"
#include "methods/catalogue.h"

namespace qv {

namespace {

// The limit below which a chance is no longer printed with three decimals. P and the number
// furthest from chance both use it, so the two change over at the same point.
constexpr double kSmallestShownP = 0.001;

// The arguments go through C varargs, so a std::string must be passed as c_str(); a temporary's
// pointer stays valid until the whole calling expression ends, which the nested calls below rely
// on.
template <class... Args>
std::string Format(const char* format, Args... args) {
  // At most 511 characters survive, and snprintf cuts the rest without an error. Texts of open
  // length, such as the file name, the warnings and the verdict, are therefore joined as strings
  // and not passed through here.
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// With the default 1000 histories the smallest possible p is 1/1001 = 0.000999. Three decimals
// would round that up to 0.001, so it is shown as "<0.001"; an exact 0.001 still prints as a
// number.
std::string P(double p) {
  return p < kSmallestShownP ? "<0.001" : Format("%.3f", p);
}

// Tenths of a percent with the whole percent always written: 7 -> "0.7%".
std::string Percent(int tenths) {
  // The sign is written apart from the digits because integer division drops it for small values:
  // -7 / 10 is 0, and the text would lose its minus. So -7 gives "-0.7%" and 123 gives "12.3%".
  return Format("%s%d.%d%%", tenths < 0 ? "-" : "", std::abs(tenths) / 10, std::abs(tenths) % 10);
}

// "1 fair history", "1000 fair histories".
std::string Histories(int n) {
  return std::to_string(n) + (n == 1 ? " fair history" : " fair histories");
}

// The wording for the text report; the JSON uses MethodOrNone, so that "none" cannot be taken
// there for a method's code.
std::string Method(MethodNumber m) {
  return m.family == 0 ? "none" : MethodText(m);
}

// A method's code for the JSON, empty (null) for none.
std::string MethodOrNone(MethodNumber m) {
  return m.family == 0 ? "" : MethodText(m);
}

std::string Ordinal(int n) {
  // The last two digits decide first, since 11, 12 and 13 take "th" in every hundred: 111 gives 11
  // and so "111th", while 121 gives 21, falls through to its last digit and becomes "121st".
  const int tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : n % 10 == 1              ? "st"
                       : n % 10 == 2              ? "nd"
                       : n % 10 == 3              ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

// The methods "Predict!" runs: "the best 10 methods", "the best-rated method".
std::string BestMethods(int best) {
  return best == 1 ? "the best-rated method" : "the best " + std::to_string(best) + " methods";
}

// The underline has one dash for each byte of the title, which matches its width on screen as long
// as titles are plain ASCII, as the four used here are.
void Section(std::string& out, std::string_view title) {
  out += '\n';
  out += title;
  out += '\n';
  out += std::string(title.size(), '-');
  out += '\n';
}

void RatingsSection(std::string& out, const BacktestResult& result) {
  const RatingsAgainstChance& r = result.ratings;
  const int trials = result.settings.trials;
  Section(out, "1. THE RATINGS AGAINST CHANCE");
  out += Wrapped("The file's ratings beside those of " + Histories(trials) +
                     ": drawings made by chance alone, " + std::to_string(result.drawings) +
                     " each, of the same game, put through the same analysis.",
                 kBacktestTextWidth - 2);
  out += '\n';
  // Family 0 replaces the rating and its p with a sentence. The rest of the section still follows,
  // because the yardsticks from the fair histories exist even when the file itself gave no rating.
  if (r.bestMethod.family == 0) {
    out += Wrapped("  No method hit a drawing of the file with " + std::to_string(result.minimumHits) +
                       " numbers or more: there is no rating to test.",
                   kBacktestTextWidth - 2, 2);
  } else {
    out += "  Best method of the file: " + Method(r.bestMethod) + ", rated " + Percent(r.bestScore) + "\n";
    // The added 1 on both sides keeps p above 0 even when no fair history rates as high. With 49
    // of 1000 it is 50/1001, printed as 0.050.
    out += Format("    fair histories whose best method rated as high: %d of %d, p = %s\n",
                  r.bestAtLeastAsHigh, trials, P(r.bestP).c_str());
    out += Format("    (p = (%d + 1) / (%d + 1): the file itself counts among the histories)\n",
                  r.bestAtLeastAsHigh, trials);
  }
  out += '\n';
  out += "  What the ratings stand beside:\n";
  // The width of 56 pads a shorter label but does not cut a longer one, so a label that outgrows
  // it pushes its percentage out of the column.
  constexpr const char* kYardstick = "    %-56s %6s\n";
  if (r.quickPickShown) {
    out += Format(kYardstick, "Average random (J), as the ratings window shows it",
                  Percent(r.quickPickAverage).c_str());
    out += Format(kYardstick, ("The best quick pick (" + Method(r.quickPickBestMethod) + ")").c_str(),
                  Percent(r.quickPickBest).c_str());
  } else {
    out += "    No quick pick hit, so the ratings window shows no average random (J).\n";
  }
  out += Format(kYardstick, Format("The best of %d in fair histories, 95th percentile", r.tested).c_str(),
                Percent(r.bestOfAllP95).c_str());
  // Left out when no method hit, as there would be no method to name beside the score.
  if (r.bestMethod.family != 0)
    out += Format(kYardstick,
                  Format("The best of %d on this file (%s)", r.tested, Method(r.bestMethod).c_str()).c_str(),
                  Percent(r.bestScore).c_str());
  out += '\n';
  // The expected count printed is the mean measured in the fair histories. The plain 5 % of the
  // methods tested, 42.05 for 841 of them, goes to the JSON alone, because tied p-values make it a
  // poor yardstick.
  out += Wrapped(
      Format("Methods with their own p below 0.05 (p: the share of fair histories in which the same method "
             "rated as high): %d of %d; chance gives about %.1f (95 %% of fair files: %d to %d), counted "
             "in the fair histories themselves, each set against the others and the file as the file is.",
             r.belowFive, r.tested, r.chanceBelowFiveMean, r.chanceBelowFiveLow95, r.chanceBelowFiveHigh95),
      kBacktestTextWidth - 2, 2);
  out += Format("  Left after Holm's correction for testing all %d: %d\n", r.tested, r.holmSurvivors);
  out += Wrapped(Format("Left after the Westfall-Young max-T step-down over the same fair histories (each "
                        "method's score set against its own mean and spread there): %d",
                        r.westfallYoungSurvivors),
                 kBacktestTextWidth - 2, 2);
  // The note appears when even the smallest p the run can give lies above Holm's first threshold,
  // so that zero survivors is not read as a finding. With 841 methods the threshold is 0.05/841,
  // about 0.00006, far below the 0.000999 of 1000 histories. Testing for more than 0 methods first
  // keeps the division valid.
  if (r.tested > 0 && r.smallestP > kSignificance / r.tested) {
    // Solves 1 / (R + 1) = 0.05 / tested for R, rounding up before the 1 is taken off: 841 / 0.05
    // = 16820, so 16819 histories are named.
    const int needed = static_cast<int>(std::ceil(r.tested / kSignificance)) - 1;
    out += Wrapped("(with " + Histories(trials) + " no p can be below " + Format("%.4f", r.smallestP) +
                       "; to pass the correction a method needs at least " + std::to_string(needed) +
                       " fair histories)",
                   kBacktestTextWidth - 2, 4);
  }
  if (r.methods.empty()) return;
  // The methods come sorted best first, so the leading entries are the ones to list. The cap
  // applies to the text only; the JSON writes the full list.
  const size_t listed = std::min<size_t>(kListedMethods, r.methods.size());
  out += '\n';
  out += listed == 1
             ? std::string("  The best-rated method beside the same method in the fair histories:\n")
             : Format("  The %zu best-rated methods beside the same method in the fair histories:\n", listed);
  // Every column is a string, the numeric ones included, so the one format serves both the heading
  // and the rows and keeps them aligned.
  constexpr const char* kColumns = "    %-6s %8s %20s %18s %8s %8s\n";
  out += Format(kColumns, "Method", "Rated", "By chance, 95th pct", "Fair ones as high", "p", "WY p");
  for (size_t i = 0; i < listed; ++i) {
    const MethodAgainstChance& m = r.methods[i];
    out += Format(kColumns, Method(m.method).c_str(), Percent(m.score).c_str(), Percent(m.chanceP95).c_str(),
                  Format("%d of %d", m.atLeastAsHigh, trials).c_str(), P(m.p).c_str(), P(m.wyP).c_str());
  }
  out += Wrapped("(p: this method alone; WY p: the same after allowing for all " + std::to_string(r.tested) +
                     " methods tested)",
                 kBacktestTextWidth - 2, 4);
}

// Shared by the two heading lines and by PickRow, which is why it stands outside the functions: a
// change of width here moves headings and rows together.
constexpr const char* kPickColumns = "  %-19s %7s %5s %7s %11s %7s %13s\n";

// Pairs of figures are first joined into one cell, since the columns take strings: a range becomes
// "12 .. 25", and 3 drawings against 2.4 expected become "3 (2.4)".
std::string PickRow(const char* label, const PickAgainstChance& p) {
  return Format(kPickColumns, label, std::to_string(p.numbers).c_str(), std::to_string(p.hits).c_str(),
                Format("%.1f", p.chanceMean).c_str(),
                Format("%d .. %d", p.chanceLow95, p.chanceHigh95).c_str(), P(p.p).c_str(),
                Format("%d (%.1f)", p.manyHitDrawings, p.manyHitExpected).c_str());
}

void WalkForwardSection(std::string& out, const BacktestResult& result) {
  const WalkForward& w = result.walkForward;
  Section(out, "2. THE ADVICE FOLLOWED, DRAWING BY DRAWING");
  // This return must come before front() and back(), which are undefined on an empty vector. Past
  // it the code relies on steps holding at least one entry whenever drawings is not 0.
  if (w.drawings == 0) {
    out += "  No drawing to follow.\n";
    return;
  }
  const WalkForwardStep& first = w.steps.front();
  const WalkForwardStep& last = w.steps.back();
  // A single drawing gets its own wording; otherwise the first and last steps would name the same
  // drawing twice, as in "from the 6th to the 6th".
  const std::string followed =
      w.drawings == 1
          ? "For the one drawing followed, the " + Ordinal(first.drawing) + " (" + first.date + ")"
          : "For each of the " + std::to_string(w.drawings) + " drawings from the " + Ordinal(first.drawing) +
                " (" + first.date + ") to the " + Ordinal(last.drawing) + " (" + last.date + ")";
  out += Wrapped(followed + ": the analysis of the drawings before it, then \"Predict!\" with " +
                     BestMethods(result.best) +
                     ", as predict.lot has it for a back test on that drawing. The hits are the numbers of "
                     "the drawing that the pick holds.",
                 kBacktestTextWidth - 2);
  out += '\n';
  // The percent sign stands single here because the heading is an argument and not part of the
  // format; inside a format string it has to be doubled. The "3+ hits" is fixed text, so it must
  // be changed by hand if kManyHits changes, unlike the note below the table.
  out += Format(kPickColumns, "", "Numbers", "Hits", "Chance", "95 % range", "p", "3+ hits");
  out += Format(kPickColumns, "", "picked", "", "gives", "by chance", "", "(chance)");
  out += PickRow("Combined pick", w.pick);
  out += PickRow("Best-rated method", w.bestMethod);
  out += '\n';
  out += Wrapped(
      "Chance: the hits that picks of the same sizes have on average when the drawings "
      "are made by chance, computed exactly; 95 % range: the totals chance gives 95 times "
      "in 100; p: the chance of at least these hits; 3+ hits: drawings hit with " +
          std::to_string(kManyHits) + " numbers or more, beside the count chance gives.",
      kBacktestTextWidth - 2);
}

void NumbersSection(std::string& out, const BacktestResult& result) {
  const NumberStatistics& n = result.numbers;
  Section(out, "3. THE NUMBERS DRAWN");
  // The test is for a negative value because 0 is a real number in a game that draws it. It must
  // come first, as extremeNumber is used as an index further down.
  if (n.extremeNumber < 0) {
    out += "  The game has no numbers to count.\n";
    return;
  }
  const int outcomes = result.game.Outcomes();
  out += Wrapped(Format("How often each number was drawn, beside the fair game: a number comes %.1f times on "
                        "average, %d to %d times in 95 files of 100.",
                        n.expectedCount, n.lowCount95, n.highCount95),
                 kBacktestTextWidth - 2);
  out += '\n';
  out +=
      Wrapped(Format("The counts as a whole: chi-square %.1f on %d degrees of freedom; fair histories whose "
                     "counts were as uneven: %d of %d, p = %s",
                     n.chiSquare, n.degrees, n.fairAsUneven, result.settings.trials, P(n.chiSquareP).c_str()),
              kBacktestTextWidth - 2, 2);
  // Both vectors are indexed by the number itself, with no offset: number 7 is at [7], and [0]
  // belongs to a drawn 0.
  const int count = n.drawnCount[static_cast<size_t>(n.extremeNumber)];
  const double own = n.ownP[static_cast<size_t>(n.extremeNumber)];
  // The number's own chance switches to scientific form when small, where P would only say
  // "<0.001", so that a reader can follow the correction: 0.0002 prints as 2.0e-04, and times 49
  // numbers it gives 0.0098, printed as 0.010.
  out +=
      Wrapped(Format("The number furthest from chance: %d, drawn %d %s; its own chance of a count so far out "
                     "is %s, and allowing for all %d numbers p = %s",
                     n.extremeNumber, count, count == 1 ? "time" : "times",
                     own < kSmallestShownP ? Format("%.1e", own).c_str() : Format("%.3f", own).c_str(),
                     outcomes, P(n.extremeP).c_str()),
              kBacktestTextWidth - 2, 2);
}

void VerdictSection(std::string& out, const BacktestResult& result) {
  Section(out, "4. VERDICT");
  out += Wrapped(result.verdict, kBacktestTextWidth - 2);
  // Without tests there is nothing to tabulate, and the rule would explain figures that are not
  // there; the verdict's words then stand alone.
  if (result.verdictTests.empty()) return;
  out += '\n';
  constexpr const char* kColumns = "  %-34s %8s %11s %9s\n";
  out += Format(kColumns, "The tests of the verdict", "p", "adjusted p", "unusual");
  // The title is a string_view, which need not end in a null character, so it is copied into a
  // std::string before it goes to %s.
  for (const VerdictTest& t : result.verdictTests)
    out += Format(kColumns, std::string(VerdictTestTitle(t.name)).c_str(), P(t.p).c_str(),
                  P(t.adjustedP).c_str(), t.unusual ? "yes" : "no");
  out += '\n';
  // Three tests with p 0.01, 0.03 and 0.04 become 0.03, 0.06 and 0.06: the last would be 0.04
  // times 1 but is held up to the one before it, so only the first is unusual. The words describe
  // what JudgeBacktest decides and the 0.05 is fixed text, so both must follow a change of the
  // rule there.
  out += Wrapped(
      "The rule: the tests are corrected together by Holm's method (the smallest p times the count of tests, "
      "the next times one less, and so on, never below the one before); the file is called unusual when an "
      "adjusted p is 0.05 or less, which a fair file gives at most 5 times in 100.",
      kBacktestTextWidth - 2);
}

// The members go into whatever object is open, without one of their own. The prefix is what keeps
// the two picks apart in it, as in pick_hits and best_method_hits.
void PickMembers(Json& j, std::string_view prefix, const PickAgainstChance& p) {
  const std::string pre(prefix);
  j.Key(pre + "_hits").Value(p.hits);
  j.Key(pre + "_numbers").Value(p.numbers);
  j.Key(pre + "_chance_mean").Value(p.chanceMean);
  j.Key(pre + "_chance_low95").Value(p.chanceLow95);
  j.Key(pre + "_chance_high95").Value(p.chanceHigh95);
  j.Key(pre + "_p").Value(p.p);
  j.Key(pre + "_many_hit_drawings").Value(p.manyHitDrawings);
  j.Key(pre + "_many_hit_expected").Value(p.manyHitExpected);
}

// Works like PickMembers, for a single drawing. The total_ members are running sums up to and
// including that drawing, so a chart can plot them directly without adding up the steps.
void StepMembers(Json& j, std::string_view prefix, const PickOnDrawing& d) {
  const std::string pre(prefix);
  j.Key(pre + "_numbers").Value(d.numbers);
  j.Key(pre + "_in_game").Value(d.inGame);
  j.Key(pre + "_hits").Value(d.hits);
  j.Key(pre + "_chance_mean").Value(d.chanceMean);
  j.Key(pre + "_chance_many_hits").Value(d.chanceManyHits);
  j.Key(pre + "_total_hits").Value(d.totalHits);
  j.Key(pre + "_total_chance_mean").Value(d.totalChanceMean);
  j.Key(pre + "_total_chance_low95").Value(d.totalChanceLow95);
  j.Key(pre + "_total_chance_high95").Value(d.totalChanceHigh95);
}

}  // namespace

// Only reads the result, so it can be called again, or before or after BacktestJson, with the same
// outcome. JudgeBacktest must have filled in the verdict by then, since the last section just
// prints it.
std::string BacktestText(const BacktestResult& result) {
  const BacktestSources& from = result.settings.sources;
  auto source = [](OptionSource s) { return " (" + std::string(SourceText(s)) + ")"; };
  std::string out;
  // The file name has a line to itself that is not passed through Wrapped, so a long path is not
  // broken across lines.
  out += "BACK TEST of " + EscapedText(result.file) + "\n";
  out += Wrapped("The file: " + std::to_string(result.drawings) + " drawings, " + GameModelText(result.game) +
                     ", as the file shows it: " + GameEvidenceText(result.game, result.drawings) + ".",
                 kBacktestTextWidth - 2);
  // The verb follows the count chosen in BestMethods: "the best-rated method predicts", but "the
  // best 10 methods predict".
  out += Wrapped(Format("Options: %d numbers a method", result.amount) + source(from.amount) +
                     Format(", minimum hits %d", result.minimumHits) + source(from.minimumHits) + ", " +
                     BestMethods(result.best) + " predict" + (result.best == 1 ? "s" : "") +
                     source(from.best) + ".",
                 kBacktestTextWidth - 2);
  // The seed is cast because uint64_t is a different type from one platform to another, while %llu
  // demands exactly unsigned long long.
  out += Wrapped("Chance: " + Histories(result.settings.trials) +
                     Format(", seed %llu", static_cast<unsigned long long>(result.settings.seed)) +
                     " (trials: " + std::string(SourceText(from.trials)) +
                     "; seed: " + std::string(SourceText(from.seed)) + ").",
                 kBacktestTextWidth - 2);
  for (const std::string& warning : result.warnings)
    out += Wrapped("Warning: " + warning, kBacktestTextWidth - 2);
  RatingsSection(out, result);
  WalkForwardSection(out, result);
  NumbersSection(out, result);
  VerdictSection(out, result);
  return out;
}

// Each Key must be followed by its value, and each Open by a Close of the same kind in reverse
// order, so a new member has to go between the right pair. Renaming a key changes what programs
// reading the report look for.
std::string BacktestJson(const BacktestResult& result) {
  std::string out;
  // The writer appends to out, which is therefore declared first and outlives it.
  Json j(out);
  const RatingsAgainstChance& r = result.ratings;
  const WalkForward& w = result.walkForward;
  j.Open();
  j.Key("file").Value(std::string_view(result.file));
  j.Key("drawings").Value(result.drawings);
  j.Key("game").Open();
  j.Key("picks").Value(result.game.picks);
  j.Key("range").Value(result.game.range);
  j.Key("repeats").Value(result.game.repeats);
  j.Key("zero").Value(result.game.zero);
  j.Key("sorted").Value(result.game.sorted);
  j.Key("model").Value(std::string_view(GameModelText(result.game)));
  j.Key("decided_by").Value(std::string_view(GameEvidenceText(result.game, result.drawings)));
  j.Key("unsorted_drawings").Value(result.game.unsortedDrawings);
  j.Key("repeat_drawings").Value(result.game.repeatDrawings);
  j.Key("out_of_order").Numbers(result.game.outOfOrder);
  j.Key("repeated_in").Numbers(result.game.repeatedIn);
  j.Close();
  j.Key("options").Open();
  j.Key("amount").Value(result.amount);
  j.Key("min_hits").Value(result.minimumHits);
  j.Key("best").Value(result.best);
  j.Key("trials").Value(result.settings.trials);
  j.Key("seed").Value(result.settings.seed);
  // Taken from walkForward, so it agrees with the from member written again under walk_forward;
  // settings.from is not used here.
  j.Key("from").Value(w.from);
  const BacktestSources& from = result.settings.sources;
  j.Key("sources").Open();
  // The keys repeat the option names above, so each value can be matched with its source. The
  // exception is range, whose value stands in the game object. The text report names no source for
  // from or range; they are found here only.
  const std::pair<const char*, OptionSource> sources[] = {
      {"amount", from.amount}, {"min_hits", from.minimumHits},
      {"best", from.best},     {"trials", from.trials},
      {"seed", from.seed},     {"from", from.from},
      {"range", from.range}};
  for (const auto& [key, source] : sources) j.Key(key).Value(SourceText(source));
  j.Close();
  j.Close();
  j.Key("warnings").Open('[');
  for (const std::string& warning : result.warnings) j.Value(std::string_view(warning));
  j.Close(']');

  j.Key("ratings").Open();
  j.Key("best_method").TextOrNull(MethodOrNone(r.bestMethod));
  j.Key("best_score").Value(r.bestScore);
  j.Key("best_at_least_as_high").Value(r.bestAtLeastAsHigh);
  j.Key("best_p").Value(r.bestP);
  j.Key("tested").Value(r.tested);
  j.Key("below_05").Value(r.belowFive);
  j.Key("chance_below_05").Value(r.chanceBelowFive);
  j.Key("chance_below_05_mean").Value(r.chanceBelowFiveMean);
  j.Key("chance_below_05_low95").Value(r.chanceBelowFiveLow95);
  j.Key("chance_below_05_high95").Value(r.chanceBelowFiveHigh95);
  j.Key("holm_survivors").Value(r.holmSurvivors);
  j.Key("westfall_young_survivors").Value(r.westfallYoungSurvivors);
  j.Key("smallest_p").Value(r.smallestP);
  // Null tells a reader that there is no average, which a 0 would not: 0 would look like a
  // measured score.
  if (r.quickPickShown)
    j.Key("quick_pick_average").Value(r.quickPickAverage);
  else
    j.Key("quick_pick_average").Null();
  j.Key("quick_pick_best_method").TextOrNull(MethodOrNone(r.quickPickBestMethod));
  j.Key("quick_pick_best").Value(r.quickPickBest);
  j.Key("best_of_all_p95").Value(r.bestOfAllP95);
  j.Key("methods").Open('[');
  for (const MethodAgainstChance& m : r.methods) {
    j.Open();
    j.Key("method").TextOrNull(MethodOrNone(m.method));
    j.Key("score").Value(m.score);
    j.Key("at_least_as_high").Value(m.atLeastAsHigh);
    j.Key("p").Value(m.p);
    j.Key("chance_p95").Value(m.chanceP95);
    j.Key("holm_survivor").Value(m.holmSurvivor);
    j.Key("wy_p").Value(m.wyP);
    j.Key("wy_survivor").Value(m.wySurvivor);
    j.Close();
  }
  j.Close(']');
  // One entry for each fair history in trial order, not sorted, so a reader can draw the
  // distribution that best_score is set against.
  j.Key("best_score_by_trial").Numbers(r.bestScoreByTrial);
  j.Close();

  j.Key("walk_forward").Open();
  j.Key("drawings").Value(w.drawings);
  j.Key("from").Value(w.from);
  PickMembers(j, "pick", w.pick);
  PickMembers(j, "best_method", w.bestMethod);
  j.Key("steps").Open('[');
  for (const WalkForwardStep& s : w.steps) {
    j.Open();
    j.Key("drawing").Value(s.drawing);
    j.Key("date").Value(std::string_view(s.date));
    // These are stored numbers, so a drawn 0 appears as 99 when the game's zero member is true.
    // The drawn_count array below counts that same 0 at index 0.
    j.Key("drawn").Numbers(s.drawn);
    j.Key("pick").Numbers(s.pick);
    StepMembers(j, "pick", s.pickHits);
    j.Key("best_method").TextOrNull(MethodOrNone(s.bestMethod));
    // Named picked because StepMembers, called next with the same prefix, writes
    // best_method_numbers for the count; using that name for the list would put the key in the
    // object twice.
    j.Key("best_method_picked").Numbers(s.bestMethodNumbers);
    StepMembers(j, "best_method", s.bestMethodHits);
    j.Close();
  }
  j.Close(']');
  j.Close();

  j.Key("numbers").Open();
  // The position in these arrays is the number itself, so number 7 is the eighth element. Element
  // 0 has a meaning only when the game draws a 0.
  j.Key("drawn_count").Numbers(result.numbers.drawnCount);
  j.Key("drawings_since").Numbers(result.numbers.drawingsSince);
  j.Key("expected_count").Value(result.numbers.expectedCount);
  j.Key("count_low95").Value(result.numbers.lowCount95);
  j.Key("count_high95").Value(result.numbers.highCount95);
  j.Key("chi_square").Value(result.numbers.chiSquare);
  j.Key("degrees_of_freedom").Value(result.numbers.degrees);
  j.Key("chi_square_fair_as_uneven").Value(result.numbers.fairAsUneven);
  j.Key("chi_square_p").Value(result.numbers.chiSquareP);
  // The internal -1 is turned into null, so that it is not read as a number; 0 is written as it
  // is, being a valid one.
  if (result.numbers.extremeNumber >= 0)
    j.Key("extreme_number").Value(result.numbers.extremeNumber);
  else
    j.Key("extreme_number").Null();
  j.Key("extreme_p").Value(result.numbers.extremeP);
  j.Close();
  j.Key("hit_dates").Open('[');
  for (const HitDate& h : result.hitDates) {
    j.Open();
    j.Key("drawing").Value(h.drawing);
    j.Key("date").Value(std::string_view(h.date));
    j.Key("methods").Value(h.methods);
    j.Key("most_hits").Value(h.mostHits);
    j.Close();
  }
  j.Close(']');
  j.Key("verdict").Value(std::string_view(result.verdict));
  j.Key("verdict_unusual").Value(result.verdictUnusual);
  j.Key("verdict_tests").Open('[');
  // The name is the fixed code, such as best_of_all, and not the title the text table shows, so
  // the wording of titles can change without affecting programs that read the tests.
  for (const VerdictTest& t : result.verdictTests) {
    j.Open();
    j.Key("name").Value(std::string_view(t.name));
    j.Key("p").Value(t.p);
    j.Key("adjusted_p").Value(t.adjustedP);
    j.Key("unusual").Value(t.unusual);
    j.Close();
  }
  j.Close(']');
  j.Close();
  // Added after the outermost object is closed, so the text ends with a line break that is not
  // part of the JSON value.
  out += '\n';
  return out;
}

}  // namespace qv
