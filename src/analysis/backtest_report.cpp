#include "analysis/backtest_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/text_lines.h"
#include "core/text_value.h"
#include "methods/catalogue.h"

namespace qv {

namespace {

constexpr double kSmallestShownP = 0.001;

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string P(double p) {
  return p < kSmallestShownP ? "<0.001" : Format("%.3f", p);
}

std::string Percent(int tenths) {
  return PercentText(tenths) + "%";
}

std::string Method(MethodNumber m) {
  return m.family == 0 ? "none" : MethodText(m);
}

std::string Ordinal(int n) {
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

std::string GameText(const GameModel& game) {
  std::string text = std::to_string(game.picks) + (game.picks == 1 ? " number" : " numbers") + " of " +
                     (game.zero ? "0" : "1") + ".." + std::to_string(game.range) + " a drawing, ";
  text += game.repeats ? "a number may come twice" : "no number twice";
  return text;
}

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
  out += Wrapped("The file's ratings beside those of " + std::to_string(trials) +
                     " fair histories: drawings made by chance alone, " + std::to_string(result.drawings) +
                     " each, of the same game, put through the same analysis.",
                 kBacktestTextWidth - 2);
  out += '\n';
  if (r.bestMethod.family == 0) {
    out += Wrapped("  No method hit a drawing of the file with " + std::to_string(result.minimumHits) +
                       " numbers or more: there is no rating to test.",
                   kBacktestTextWidth - 2, 2);
  } else {
    out += "  Best method of the file: " + Method(r.bestMethod) + ", rated " + Percent(r.bestScore) + "\n";
    out += Format("    fair histories whose best method rated as high: %d of %d, p = %s\n",
                  r.bestAtLeastAsHigh, trials, P(r.bestP).c_str());
    out += Format("    (p = (%d + 1) / (%d + 1): the file itself counts among the histories)\n",
                  r.bestAtLeastAsHigh, trials);
  }
  out += '\n';
  out += "  What the ratings stand beside:\n";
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
  if (r.bestMethod.family != 0)
    out += Format(kYardstick,
                  Format("The best of %d on this file (%s)", r.tested, Method(r.bestMethod).c_str()).c_str(),
                  Percent(r.bestScore).c_str());
  out += '\n';
  out +=
      Wrapped(Format("Methods with their own p below 0.05 (p: the share of fair histories in which the same "
                     "method rated as high): %d of %d; chance alone gives up to %.1f (5%%).",
                     r.belowFive, r.tested, r.chanceBelowFive),
              kBacktestTextWidth - 2, 2);
  out += Format("  Left after Holm's correction for testing all %d: %d\n", r.tested, r.holmSurvivors);
  if (r.tested > 0 && r.smallestP > kSignificance / r.tested) {
    const int needed = static_cast<int>(std::ceil(r.tested / kSignificance)) - 1;
    out += Wrapped("(with " + std::to_string(trials) + " fair histories no p can be below " +
                       Format("%.4f", r.smallestP) + "; to pass the correction a method needs at least " +
                       std::to_string(needed) + " fair histories)",
                   kBacktestTextWidth - 2, 4);
  }
  if (r.methods.empty()) return;
  const size_t listed = std::min<size_t>(kListedMethods, r.methods.size());
  out += '\n';
  out += Format("  The %zu best-rated methods beside the same method in the fair histories:\n", listed);
  constexpr const char* kColumns = "    %-6s %8s %21s %19s %9s\n";
  out += Format(kColumns, "Method", "Rated", "By chance, 95th pct", "Fair ones as high", "p");
  for (size_t i = 0; i < listed; ++i) {
    const MethodAgainstChance& m = r.methods[i];
    out += Format(kColumns, Method(m.method).c_str(), Percent(m.score).c_str(), Percent(m.chanceP95).c_str(),
                  Format("%d of %d", m.atLeastAsHigh, trials).c_str(), P(m.p).c_str());
  }
}

constexpr const char* kPickColumns = "  %-19s %7s %5s %7s %11s %7s %13s\n";

std::string PickRow(const char* label, const PickAgainstChance& p) {
  return Format(kPickColumns, label, std::to_string(p.numbers).c_str(), std::to_string(p.hits).c_str(),
                Format("%.1f", p.chanceMean).c_str(),
                Format("%d .. %d", p.chanceLow95, p.chanceHigh95).c_str(), P(p.p).c_str(),
                Format("%d (%.1f)", p.manyHitDrawings, p.manyHitExpected).c_str());
}

void WalkForwardSection(std::string& out, const BacktestResult& result) {
  const WalkForward& w = result.walkForward;
  Section(out, "2. THE ADVICE FOLLOWED, DRAWING BY DRAWING");
  if (w.drawings == 0) {
    out += "  No drawing to follow.\n";
    return;
  }
  const WalkForwardStep& first = w.steps.front();
  const WalkForwardStep& last = w.steps.back();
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

// A JSON object put together member by member.
class Json {
 public:
  explicit Json(std::string& out) : out_(out) {}
  void Open(char bracket = '{') {
    Comma();
    out_ += bracket;
    first_ = true;
  }
  void Close(char bracket = '}') {
    out_ += bracket;
    first_ = false;
  }
  Json& Key(std::string_view key) {
    Comma();
    String(key);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
  }
  void Value(int v) {
    Comma();
    out_ += std::to_string(v);
  }
  void Value(uint64_t v) {
    Comma();
    out_ += std::to_string(v);
  }
  void Value(bool v) {
    Comma();
    out_ += v ? "true" : "false";
  }
  void Value(double v) {
    Comma();
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out_.append(text, end);
  }
  void Value(std::string_view v) {
    Comma();
    String(v);
  }
  void Null() {
    Comma();
    out_ += "null";
  }
  void Method(MethodNumber m) {
    if (m.family == 0)
      Null();
    else
      Value(std::string_view(MethodText(m)));
  }
  void Numbers(const std::vector<int>& values) {
    Open('[');
    for (int v : values) Value(v);
    Close(']');
  }

 private:
  void Comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void String(std::string_view s) {
    out_ += '"';
    for (const char c : s) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (u < 0x20 || u >= 0x7f) {
        // Dates and names are the file's bytes; anything but plain ASCII is escaped as it is
        // (a byte of a code page becomes the character of that number).
        out_ += Format("\\u%04x", u);
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string& out_;
  bool first_ = true;
};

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

std::string BacktestText(const BacktestResult& result) {
  std::string out;
  out += "BACK TEST of " + result.file + "\n";
  out += Wrapped("The file: " + std::to_string(result.drawings) + " drawings, " + GameText(result.game) + ".",
                 kBacktestTextWidth - 2);
  out += Format("Options: %d numbers a method, minimum hits %d, ", result.amount, result.minimumHits) +
         BestMethods(result.best) + " predict" + (result.best == 1 ? "s" : "") + ".\n";
  out += Format("Chance: %d fair histories, seed %llu.\n", result.settings.trials,
                static_cast<unsigned long long>(result.settings.seed));
  RatingsSection(out, result);
  WalkForwardSection(out, result);
  Section(out, "3. VERDICT");
  out += Wrapped(result.verdict, kBacktestTextWidth - 2);
  return out;
}

std::string BacktestJson(const BacktestResult& result) {
  std::string out;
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
  j.Close();
  j.Key("options").Open();
  j.Key("amount").Value(result.amount);
  j.Key("min_hits").Value(result.minimumHits);
  j.Key("best").Value(result.best);
  j.Key("trials").Value(result.settings.trials);
  j.Key("seed").Value(result.settings.seed);
  j.Key("from").Value(w.from);
  j.Close();

  j.Key("ratings").Open();
  j.Key("best_method").Method(r.bestMethod);
  j.Key("best_score").Value(r.bestScore);
  j.Key("best_at_least_as_high").Value(r.bestAtLeastAsHigh);
  j.Key("best_p").Value(r.bestP);
  j.Key("tested").Value(r.tested);
  j.Key("below_05").Value(r.belowFive);
  j.Key("chance_below_05").Value(r.chanceBelowFive);
  j.Key("holm_survivors").Value(r.holmSurvivors);
  j.Key("smallest_p").Value(r.smallestP);
  if (r.quickPickShown)
    j.Key("quick_pick_average").Value(r.quickPickAverage);
  else
    j.Key("quick_pick_average").Null();
  j.Key("quick_pick_best_method").Method(r.quickPickBestMethod);
  j.Key("quick_pick_best").Value(r.quickPickBest);
  j.Key("best_of_all_p95").Value(r.bestOfAllP95);
  j.Key("methods").Open('[');
  for (const MethodAgainstChance& m : r.methods) {
    j.Open();
    j.Key("method").Method(m.method);
    j.Key("score").Value(m.score);
    j.Key("at_least_as_high").Value(m.atLeastAsHigh);
    j.Key("p").Value(m.p);
    j.Key("chance_p95").Value(m.chanceP95);
    j.Key("holm_survivor").Value(m.holmSurvivor);
    j.Close();
  }
  j.Close(']');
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
    j.Key("drawn").Numbers(s.drawn);
    j.Key("pick").Numbers(s.pick);
    StepMembers(j, "pick", s.pickHits);
    j.Key("best_method").Method(s.bestMethod);
    j.Key("best_method_picked").Numbers(s.bestMethodNumbers);
    StepMembers(j, "best_method", s.bestMethodHits);
    j.Close();
  }
  j.Close(']');
  j.Close();

  j.Key("numbers").Open();
  j.Key("drawn_count").Numbers(result.numbers.drawnCount);
  j.Key("drawings_since").Numbers(result.numbers.drawingsSince);
  j.Key("expected_count").Value(result.numbers.expectedCount);
  j.Key("count_low95").Value(result.numbers.lowCount95);
  j.Key("count_high95").Value(result.numbers.highCount95);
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
  j.Close();
  out += '\n';
  return out;
}

}  // namespace qv
