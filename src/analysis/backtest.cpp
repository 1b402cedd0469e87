/*
 * Measures whether the analysis does better on a results file than on drawings made by chance. The
 * work is cut into independent units, shared out among threads: one analyses the file, one per
 * trial analyses a simulated history, and one per walk-forward drawing predicts a drawing whose
 * result is known. Each unit fills its own slots of the results, which are sized beforehand. Once
 * every unit is done, the calling thread turns the slots into p-values, running totals, number
 * counts and the verdict. A stop or an exception ends the run before those steps. RunBacktest does
 * not repeat the checks of BacktestRefusal, so a caller makes them first.
 */
#include "analysis/backtest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "analysis/analysis_run.h"
#include "analysis/backtest_stats.h"
#include "analysis/fair_history.h"
#include "analysis/prediction.h"
#include "core/report_sink.h"
#include "methods/catalogue.h"
#include "methods/methods.h"
#include "platform/processors.h"
#include "results/results_format.h"

namespace qv {

namespace {

constexpr int kDepthsPerFamily = 100;
constexpr int kMethodIndexes = kFamilyCount * kDepthsPerFamily;
constexpr double kPercentile95 = 0.95;
constexpr int kLeastDrawings = 5;  // the analysis menu's own limit
constexpr auto kProgressEvery = std::chrono::milliseconds(100);
constexpr int kProgressUnits = 8;  // a single thread reports after this many units

// Gives each method its column in a trial's row of scores: family B at depth 7 is 107. Depths must
// stay below kDepthsPerFamily, or a method would share its index with one of the next family.
int MethodIndex(char family, int depth) {
  return (family - 'A') * kDepthsPerFamily + depth;
}

// The reports of the trials and the walk-forward are not kept.
class DiscardedReport : public ReportSink {
 public:
  void Write(std::string_view, ReportCopy) override {}
  void EndLine(ReportCopy) override {}
  void Lines(std::string_view) override {}
};

// What one thread works with: the tables, list and generator of a program of its own.
struct Workspace {
  AnalysisTables tables;
  PredictionList list;
  QuickPickGenerator generator;
  // Starts as a copy of the file's store and is refilled by each trial this thread runs.
  DrawingStore fair;
  DiscardedReport sink;
};

// The methods the analysis tests for target T that can predict numbers.
int TestedMethods(int target) {
  // A target with few drawings before it limits the depth: target 7 allows at most 5. For each
  // family the overlap of its predicting depths with that limit is counted, so one predicting at
  // depths 2 to 50 adds 4 here. A family that starts beyond the limit adds 0, not a negative
  // count.
  const int lastDepth = std::min(kLastAnalysedDepth, target - 2);
  if (lastDepth < kFirstAnalysedDepth) return 0;
  int tested = 0;
  for (const FamilyEntry& f : kCatalogue)
    tested += std::max(0, std::min<int>(f.lastPredictingDepth, lastDepth) - f.firstPredictingDepth + 1);
  return tested;
}

// The chance of a pick's hits with `inGame` distinct numbers of the game.
CountDistribution PickChance(const GameModel& game, int inGame) {
  const int outcomes = game.Outcomes();
  // With repeats every position is a separate try, hence the binomial: 4 numbers of 10 outcomes
  // over 3 positions average 1.2 hits. Without repeats a drawn number cannot come again, hence the
  // hypergeometric: 10 numbers against 6 drawn of 49 average about 1.22.
  if (game.repeats) return Binomial(game.picks, outcomes > 0 ? static_cast<double>(inGame) / outcomes : 0.0);
  return Hypergeometric(outcomes, inGame, game.picks);
}

// The hits of a pick on drawing t: the positions whose number the pick holds.
void CountPick(const GameModel& game, const DrawingStore& store, int t, const std::vector<int>& pick,
               PickOnDrawing& out) {
  // Marks each number once, so duplicates in the pick do not raise its size, and values outside
  // 1..255 are passed over. The counts are added to `out`, which must come in zeroed.
  std::array<bool, 256> held{};
  for (int v : pick)
    if (v > 0 && v < 256 && !held[static_cast<size_t>(v)]) {
      held[static_cast<size_t>(v)] = true;
      ++out.numbers;
      // Numbers the game cannot draw count in the size of the pick but not in its chance of
      // hitting.
      if (game.Draws(v)) ++out.inGame;
    }
  // Positions are counted, not distinct numbers: a pick holding 3 scores two hits on a drawing 3 3
  // 5.
  for (int p = 1; p <= game.picks; ++p) out.hits += held[store.Number(p, t)];
  const CountDistribution chance = PickChance(game, out.inGame);
  out.chanceMean = MeanOf(chance);
  out.chanceManyHits = AtLeast(chance, kManyHits);
}

// One back test of one file. The constructor settles the counts, and Run sizes the result slots,
// works through the units and then draws the conclusions, the verdict last because it reads the
// figures of the steps before it. The store, settings, hooks and result are held by reference and
// must outlive the object.
class Backtest {
 public:
  Backtest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
           const BacktestHooks& hooks, BacktestResult& result)
      : store_(store), settings_(settings), hooks_(hooks), result_(result) {
    base_ = options;
    base_.showNumbersWhileAnalysing = false;  // the reports are not kept
    // Every family is run whatever the menu's starting method, in keeping with TestedMethods,
    // which counts the whole catalogue.
    base_.startingMethod = 'A';
    base_.chosenMethods.fill({});
    game_ = GameOf(store, settings.range);
    count_ = store.drawingCount;
    trials_ = std::max(0, settings.trials);
    // With 100 drawings and a start at 90 there are 11 steps, both ends included. A start beyond
    // the last drawing leaves none.
    from_ = std::max(1, settings.from);
    steps_ = std::max(0, count_ - from_ + 1);
  }

  bool Run() {
    result_ = BacktestResult{};
    result_.file = store_.resultsFileName;
    result_.drawings = count_;
    result_.game = game_;
    result_.amount = base_.amountOfNumbers;
    result_.minimumHits = base_.minimumHits;
    result_.best = base_.bestMethodCount;
    result_.settings = settings_;
    result_.settings.from = from_;
    // The slots get their full size before any thread starts, because the units write into them
    // without a lock and a later resize would move them. The zeros also stand for methods a trial
    // did not rate.
    trialScores_.assign(static_cast<size_t>(trials_) * kMethodIndexes, 0);
    trialBest_.assign(static_cast<size_t>(trials_), 0);
    result_.walkForward.steps.resize(static_cast<size_t>(steps_));

    // On false the result is only partly filled and has no verdict.
    if (!RunUnits()) return false;
    RateAgainstChance();
    SumWalkForward();
    FindNumberStatistics();
    result_.verdict = BacktestVerdict(result_);
    return true;
  }

 private:
  // Unit 0 is the file's own analysis, units 1..R the trials, the rest the walk-forward's
  // drawings, latest (and longest) first.
  int Units() const { return 1 + trials_ + steps_; }

  // Relaxed order is enough, since the flag only asks for an end and no other data is passed along
  // with it.
  bool Stopped() const { return hooks_.stop && hooks_.stop->load(std::memory_order_relaxed); }

  bool RunUnits() {
    const int total = Units();
    int threads = settings_.threads > 0 ? settings_.threads : UsableProcessors();
    threads = std::clamp(threads, 1, total);
    // Each increment hands out one unit number, so no two threads get the same unit, and a thread
    // that draws short units simply takes more of them.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;
    int running = 0;  // threads started and not yet done

    // What each thread runs. An exception leaving a thread's function would end the whole program,
    // so the first one is kept for the calling thread to rethrow. The thread that failed takes no
    // more units, while the others carry on with the rest.
    auto work = [&] {
      try {
        auto space = std::make_unique<Workspace>();
        space->fair = store_;
        for (int unit = next++; unit < total && !Stopped(); unit = next++) {
          RunUnit(unit, *space);
          ++done;
        }
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      // The count drops on failure too, or the calling thread would wait forever. Without a pool
      // it goes from 0 to -1, and nobody waits for it.
      const std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> pool;
    // For a single thread the loop does not run at all. The pool then stays empty, as it does when
    // not even the first thread can be started, and the calling thread does the work.
    for (int i = 0; i < threads && threads > 1; ++i) {
      const std::lock_guard lock(mutex);
      // Raised before the thread starts, so that a thread finishing at once still finds itself
      // counted.
      ++running;
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        --running;  // no more threads to be had: those started do the work
        break;
      }
    }
    singleThread_ = pool.empty();
    result_.settings.threads = singleThread_ ? 1 : static_cast<int>(pool.size());
    if (singleThread_) {
      work();  // on the calling thread, which reports its progress between units
    } else {
      std::unique_lock lock(mutex);
      // Wakes at each interval to report progress, and at once when the last thread ends. The lock
      // is let go during the hook, so a slow hook does not hold up threads that are finishing.
      while (running > 0) {
        if (hooks_.progress) {
          lock.unlock();
          hooks_.progress(done.load(), total);
          lock.lock();
        }
        finished.wait_for(lock, kProgressEvery, [&] { return running == 0; });
      }
    }
    // The threads are joined before any rethrow, because destroying one that is still joinable
    // ends the program.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    if (hooks_.progress) hooks_.progress(done.load(), total);
    // The count alone would not do: a unit cut short by a stop is counted as done as well.
    return !Stopped() && done.load() == total;
  }

  void RunUnit(int unit, Workspace& space) {
    // With 100 drawings, 20 trials and a start at 90, units 1 to 20 are trials 0 to 19, unit 21 is
    // drawing 100 and the last one, unit 31, is drawing 90.
    if (unit == 0)
      AnalyseFile(space);
    else if (unit <= trials_)
      RunTrial(unit - 1, space);
    else
      RunStep(count_ - (unit - 1 - trials_), space);
    // With 20 units this reports 1, 9 and 17 done, and RunUnits reports the final 20.
    if (singleThread_ && hooks_.progress && unit % kProgressUnits == 0) hooks_.progress(unit + 1, Units());
  }

  // The analysis of `store` for target T as the analysis menu runs it, stopped by a stop.
  bool Analyse(const DrawingStore& store, const AnalysisOptions& options, Workspace& space) const {
    AnalysisHooks hooks;
    // The stop flag plays the part of a waiting key. The run asks for one before every depth, so a
    // stop takes effect inside a long analysis and not just between units.
    if (hooks_.stop)
      hooks.keyWaiting = [stop = hooks_.stop] { return stop->load(std::memory_order_relaxed); };
    return !ComputeAnalysis(store, options, space.tables, space.list, space.generator, space.sink, hooks)
                .interrupted;
  }

  void AnalyseFile(Workspace& space) {
    AnalysisOptions options = base_;
    // The target is the drawing after the last one, so the analysis is the one behind a prediction
    // of the next drawing.
    options.predictTarget = static_cast<int16_t>(count_ + 1);
    if (!Analyse(store_, options, space)) return;
    const AnalysisTables& t = space.tables;
    // Copied out, because this thread's next unit clears and refills the same tables.
    fileRatings_.assign(t.ratingTable.begin(), t.ratingTable.begin() + t.ratingCount);
    RatingsAgainstChance& r = result_.ratings;
    r.quickPickShown = t.quickPickLastDepth > 0;
    r.quickPickAverage = r.quickPickShown ? AverageRandomScore(t) : 0;
    // The ratings are sorted best first, so the first entry of family J is the best random pick.
    for (const MethodRating& m : fileRatings_)
      if (m.family == 'J') {
        r.quickPickBestMethod = {m.family, m.depth};
        r.quickPickBest = m.score;
        break;
      }
    for (int d = 3; d <= count_ && d <= kRecordedDrawings; ++d) {
      HitDate date{d, store_.dates[static_cast<size_t>(d)], 0, 0};
      for (const HitRecord& h : (*t.hitsByDrawing)[d]) {
        // The first free slot ends a drawing's records. A drawing without hits is still listed,
        // with 0 methods.
        if (h.family == 0) break;
        ++date.methods;
        date.mostHits = std::max<int>(date.mostHits, h.hits);
      }
      result_.hitDates.push_back(date);
    }
  }

  void RunTrial(int trial, Workspace& space) {
    // Seeded from the settings and the trial's number, not from the thread or the order in which
    // units happen to run.
    TrialRandom random(settings_.seed, static_cast<uint64_t>(trial));
    MakeFairHistory(game_, count_, random, space.fair);
    AnalysisOptions options = base_;
    options.predictTarget = static_cast<int16_t>(count_ + 1);
    // The limits are applied again with this history's own largest number, which can fall short of
    // the file's. With 5 picks and an amount of 25, a history that reaches only 24 is analysed
    // with 24.
    options.amountOfNumbers = static_cast<uint8_t>(
        AmountOfNumbersInRange(base_.amountOfNumbers, space.fair.picksPerDrawing, space.fair.largestNumber));
    if (!Analyse(space.fair, options, space)) return;
    const AnalysisTables& t = space.tables;
    // This trial's own row: trial 2 starts at 2 x kMethodIndexes. Methods without a rating keep
    // their 0.
    int16_t* scores = &trialScores_[static_cast<size_t>(trial) * kMethodIndexes];
    for (int i = 1; i <= t.ratingCount; ++i)
      scores[MethodIndex(t.ratingTable[i].family, t.ratingTable[i].depth)] = t.ratingTable[i].score;
    // Entry 1 is the best after the sort. A trial in which no method hit counts as a best score of
    // 0.
    trialBest_[static_cast<size_t>(trial)] = t.ratingCount > 0 ? t.ratingTable[1].score : 0;
  }

  // Drawing t: the analysis with target t, then "Predict!" with the best B methods.
  void RunStep(int t, Workspace& space) {
    // Indexed by drawing, so the steps end up in drawing order although the latest drawings are
    // worked on first.
    WalkForwardStep& step = result_.walkForward.steps[static_cast<size_t>(t - from_)];
    step.drawing = t;
    step.date = store_.dates[static_cast<size_t>(t)];
    for (int p = 1; p <= game_.picks; ++p) step.drawn.push_back(store_.Number(p, t));
    AnalysisOptions options = base_;
    options.predictTarget = static_cast<int16_t>(t);
    if (!Analyse(store_, options, space)) return;
    // Needs the tables just filled for this same target, and leaves the advised numbers in
    // step.pick.
    WritePrediction(store_, options, space.tables, space.list, space.generator, space.sink, &step.pick);
    CountPick(game_, store_, t, step.pick, step.pickHits);
    // When no method hit, bestMethod and its numbers stay empty, and the count below gives a pick
    // of 0 numbers.
    if (space.tables.ratingCount > 0) {
      const MethodRating& best = space.tables.ratingTable[1];
      step.bestMethod = {best.family, best.depth};
      // Its line of the report: the same method for the same target gives the same numbers.
      const int amount = std::clamp<int>(options.amountOfNumbers, 0, PredictionList::kSlots);
      // The shared list holds whatever the prediction left in it, so the best method is run again
      // to get its numbers alone.
      RunMethodAsBet(store_, amount, space.list, space.generator, best.family, best.depth, t);
      for (int slot = 1; slot <= amount; ++slot)
        if (space.list[slot] > 0) step.bestMethodNumbers.push_back(space.list[slot]);
    }
    CountPick(game_, store_, t, step.bestMethodNumbers, step.bestMethodHits);
  }

  void RateAgainstChance() {
    RatingsAgainstChance& r = result_.ratings;
    r.tested = TestedMethods(count_ + 1);
    r.smallestP = TrialP(0, trials_);
    r.bestScoreByTrial = trialBest_;
    r.bestOfAllP95 = Percentile(trialBest_, kPercentile95);
    if (!fileRatings_.empty()) {
      r.bestMethod = {fileRatings_.front().family, fileRatings_.front().depth};
      r.bestScore = fileRatings_.front().score;
      // The file's best is held against the best of each trial, not against one method's scores,
      // because the highest of many methods is high by luck alone. A tie counts as at least as
      // high.
      r.bestAtLeastAsHigh = static_cast<int>(
          std::count_if(trialBest_.begin(), trialBest_.end(), [&](int s) { return s >= r.bestScore; }));
    } else {
      r.bestAtLeastAsHigh = trials_;  // no method hit: every fair history did at least as well
    }
    r.bestP = TrialP(r.bestAtLeastAsHigh, trials_);
    std::vector<double> p;
    std::vector<int> scores(static_cast<size_t>(trials_));
    for (const MethodRating& m : fileRatings_) {
      MethodAgainstChance a;
      a.method = {m.family, m.depth};
      a.score = m.score;
      const size_t index = static_cast<size_t>(MethodIndex(m.family, m.depth));
      // Reads one column of the trial scores: what this same method scored on each simulated
      // history. Ties count against the method here as well.
      for (int trial = 0; trial < trials_; ++trial) {
        const int s = trialScores_[static_cast<size_t>(trial) * kMethodIndexes + index];
        scores[static_cast<size_t>(trial)] = s;
        a.atLeastAsHigh += s >= m.score;
      }
      a.p = TrialP(a.atLeastAsHigh, trials_);
      a.chanceP95 = Percentile(scores, kPercentile95);
      r.belowFive += a.p < kSignificance;
      // Kept in step with r.methods, so that entry i of the Holm result below belongs to method i.
      p.push_back(a.p);
      r.methods.push_back(a);
    }
    // How many of the tested methods would fall below the level if nothing but chance were at
    // work, for comparison with belowFive.
    r.chanceBelowFive = kSignificance * r.tested;
    // The correction is made for all tested methods, not just the rated ones in `p`. With 40 rated
    // out of 900 tested, it allows for 900 chances of a lucky score.
    const std::vector<bool> rejected = HolmRejected(p, r.tested, kSignificance);
    for (size_t i = 0; i < rejected.size(); ++i) {
      r.methods[i].holmSurvivor = rejected[i];
      r.holmSurvivors += rejected[i];
    }
  }

  void SumWalkForward() {
    WalkForward& w = result_.walkForward;
    w.from = from_;
    w.drawings = steps_;
    // The distribution of a sum over no drawings: 0 hits with certainty. It is the neutral start
    // for adding drawings one at a time.
    CountDistribution pickSum{1.0}, bestSum{1.0};
    auto add = [&](PickOnDrawing& d, CountDistribution& sum, PickAgainstChance& total) {
      // The pick's size can change from drawing to drawing, so each drawing's own distribution is
      // added to the sum in place of one formula for all. The running totals stored below need the
      // steps in drawing order.
      sum = SumOf(sum, PickChance(game_, d.inGame));
      total.hits += d.hits;
      total.numbers += d.numbers;
      total.manyHitDrawings += d.hits >= kManyHits;
      total.manyHitExpected += d.chanceManyHits;
      d.totalHits = total.hits;
      d.totalChanceMean = MeanOf(sum);
      const CountRange range = Central95(sum);
      d.totalChanceLow95 = range.low;
      d.totalChanceHigh95 = range.high;
    };
    for (WalkForwardStep& step : w.steps) {
      add(step.pickHits, pickSum, w.pick);
      add(step.bestMethodHits, bestSum, w.bestMethod);
    }
    for (auto [total, sum] : {std::pair{&w.pick, &pickSum}, std::pair{&w.bestMethod, &bestSum}}) {
      total->chanceMean = MeanOf(*sum);
      const CountRange range = Central95(*sum);
      total->chanceLow95 = range.low;
      total->chanceHigh95 = range.high;
      // The chance of at least this many hits in total, so a small value means more hits than
      // chance usually gives.
      total->p = AtLeast(*sum, total->hits);
    }
  }

  void FindNumberStatistics() {
    NumberStatistics& n = result_.numbers;
    const int top = game_.range;
    // Indexed by the number itself from 0 to the top of the range, so a drawn 0 has its own place.
    n.drawnCount.assign(static_cast<size_t>(top) + 1, 0);
    // A number never drawn keeps the full count of drawings.
    n.drawingsSince.assign(static_cast<size_t>(top) + 1, count_);
    for (int d = 1; d <= count_; ++d)
      for (int p = 1; p <= game_.picks; ++p) {
        const int v = game_.Drawn(store_.Number(p, d));
        if (v < 0 || v > top) continue;
        ++n.drawnCount[static_cast<size_t>(v)];
        // Later drawings overwrite earlier ones, which leaves the distance from the last
        // appearance: 3 for a number last seen in drawing 97 of 100, and 0 for one in the latest
        // drawing.
        n.drawingsSince[static_cast<size_t>(v)] = count_ - d;
      }
    const int outcomes = game_.Outcomes();
    if (outcomes <= 0) return;
    // A number's count: once a drawing at most in a lotto, every position a try with repeats.
    const CountDistribution chance = game_.repeats
                                         ? Binomial(count_ * game_.picks, 1.0 / outcomes)
                                         : Binomial(count_, static_cast<double>(game_.picks) / outcomes);
    n.expectedCount = MeanOf(chance);
    const CountRange range = Central95(chance);
    n.lowCount95 = range.low;
    n.highCount95 = range.high;
  }

  const DrawingStore& store_;
  const BacktestSettings& settings_;
  const BacktestHooks& hooks_;
  BacktestResult& result_;
  AnalysisOptions base_;
  GameModel game_;
  int count_ = 0, trials_ = 0, from_ = 0, steps_ = 0;
  bool singleThread_ = false;
  // Filled by unit 0, best first, and read only after all the units are done.
  std::vector<MethodRating> fileRatings_;
  std::vector<int16_t> trialScores_;  // [trial][method index]: the score, 0 when not rated
  std::vector<int> trialBest_;
};

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// A p-value of the verdict, "p = 0.005"; one too small for three decimals is "p < 0.001", never
// "p = 0.000".
std::string PText(double p, int decimals) {
  return p < 0.001 ? "p < 0.001" : "p = " + Fixed(p, decimals);
}

}  // namespace

// Works out the game from the drawings themselves. A range of 0 or less means the file's largest
// number is taken as the range.
GameModel GameOf(const DrawingStore& store, int range) {
  GameModel game;
  game.picks = store.picksPerDrawing;
  game.range = range > 0 ? range : store.largestNumber;
  game.repeats = store.repeatsInDrawings;
  // Assumed sorted until a pair out of order turns up, except that an empty file counts as
  // unsorted.
  game.sorted = store.drawingCount > 0;
  for (int d = 1; d <= store.drawingCount; ++d)
    for (int p = 1; p <= game.picks; ++p) {
      const int v = store.Number(p, d);
      // The largest number leaves out a drawn 0, which is stored as 99.
      if (v == GameModel::kStoredZero && store.largestNumber < GameModel::kStoredZero) game.zero = true;
    }
  // A second pass, made when the first has settled game.zero, because the numbers are compared as
  // drawn, not as stored. Equal neighbours still count as sorted.
  for (int d = 1; d <= store.drawingCount && game.sorted; ++d)
    for (int p = 2; p <= game.picks; ++p)
      if (game.Drawn(store.Number(p, d)) < game.Drawn(store.Number(p - 1, d))) game.sorted = false;
  return game;
}

// Returns the first reason not to run the back test, or an empty text when there is none.
std::string BacktestRefusal(const DrawingStore& store, const AnalysisOptions& options,
                            const BacktestSettings& settings) {
  const GameModel game = GameOf(store, settings.range);
  if (store.drawingCount < kLeastDrawings)
    return "Not Enough Data! the back test needs at least " + std::to_string(kLeastDrawings) + " drawings, " +
           "the file holds " + std::to_string(store.drawingCount);
  if (settings.range > 0 && settings.range < store.largestNumber)
    return "the file holds numbers up to " + std::to_string(store.largestNumber) + ", more than the range " +
           std::to_string(settings.range);
  // Without repeats a drawing needs as many different numbers as it has picks, so the range must
  // hold at least that many.
  if (!game.repeats && game.picks > game.Outcomes())
    return "a drawing holds " + std::to_string(game.picks) + " different numbers, more than the range holds";
  if (options.minimumHits > game.picks)
    return "minimum hits " + std::to_string(options.minimumHits) + " is more than the " +
           std::to_string(game.picks) + " numbers of a drawing: no method can hit";
  if (settings.from > store.drawingCount)
    return "the walk-forward would start at drawing " + std::to_string(settings.from) +
           ", after the last drawing " + std::to_string(store.drawingCount);
  return {};
}

bool RunBacktest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
                 const BacktestHooks& hooks, BacktestResult& result) {
  return Backtest(store, options, settings, hooks, result).Run();
}

// Puts the figures into words, so the ratings and the walk-forward sums must be complete. Up to
// three figures are tested against the significance level: the best method, the advice and the
// best-rated method followed drawing by drawing. If none falls below it, the text says so and
// quotes the ordinary figures.
std::string BacktestVerdict(const BacktestResult& result) {
  const RatingsAgainstChance& r = result.ratings;
  const WalkForward& w = result.walkForward;
  std::vector<std::string> unusual;
  // Family 0 means no method hit, so there is no best method to name.
  const bool rated = r.bestMethod.family != 0;
  if (rated && r.bestP < kSignificance)
    unusual.push_back("the best method " + MethodText(r.bestMethod) + " scored higher than the best of " +
                      std::to_string(r.tested) + " methods usually does on drawings made by chance (" +
                      PText(r.bestP, 3) + ")");
  if (w.drawings > 0 && w.pick.p < kSignificance)
    unusual.push_back("the program's advice hit " + std::to_string(w.pick.hits) +
                      " numbers where chance gives " + Fixed(w.pick.chanceMean, 1) + " (" +
                      PText(w.pick.p, 3) + ")");
  if (w.drawings > 0 && w.bestMethod.p < kSignificance)
    unusual.push_back("the best-rated method hit " + std::to_string(w.bestMethod.hits) +
                      " numbers where chance gives " + Fixed(w.bestMethod.chanceMean, 1) + " (" +
                      PText(w.bestMethod.p, 3) + ")");
  std::string advice;
  // Advice that named no numbers could not have hit, so it is described as such and not compared
  // with chance.
  if (w.drawings > 0 && w.pick.numbers == 0)
    advice = "the program's advice named no numbers to follow";
  else if (w.drawings > 0)
    advice = "the program's advice, followed drawing by drawing, hit " + std::to_string(w.pick.hits) +
             " numbers where chance gives " + Fixed(w.pick.chanceMean, 1) + " (" + PText(w.pick.p, 2) + ")";
  if (unusual.empty()) {
    std::string text = "No method did better on this file than chance does: ";
    if (rated)
      text += "the best of " + std::to_string(r.tested) +
              " scored as the best of that many often does on drawings " + "made by chance (" +
              PText(r.bestP, 2) + ")";
    else
      text += "no method hit a drawing with " + std::to_string(result.minimumHits) + " numbers or more";
    if (!advice.empty()) text += ", and " + advice;
    return text + ". The figures give no reason to expect more than chance from the next drawing.";
  }
  std::string text = unusual.size() == 1 ? "One figure is unusual: " : "Some figures are unusual: ";
  for (size_t i = 0; i < unusual.size(); ++i) {
    // Two figures are joined as "a, and b", three as "a, b, and c".
    if (i > 0) text += i + 1 == unusual.size() ? ", and " : ", ";
    text += unusual[i];
  }
  return text +
         ". Among this many figures a small p turns up now and then by chance alone; it is no sign that "
         "later drawings will follow, and it promises no hits.";
}

}  // namespace qv
