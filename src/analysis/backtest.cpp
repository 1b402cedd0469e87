/*
 * Measures whether the analysis does better on a file of drawings than on drawings made by chance.
 * RunBacktest splits the work into numbered units for a pool of threads: one analysis of the file,
 * one of each fair history, and one step for each drawing followed. The units share the file's
 * store and write to slots of their own, sized beforehand, so the results need no lock. Once the
 * threads are joined, the calling thread turns scores and hits into p-values, and JudgeBacktest
 * corrects the main ones together and words the verdict. GameOf decides what kind of game the file
 * holds, and the chance figures and fair histories rest on it.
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
#include "core/text_value.h"
#include "methods/catalogue.h"
#include "methods/methods.h"
#include "platform/processors.h"
#include "results/results_format.h"

namespace qv {

namespace {

// Depths must stay below this number, or a method's index would run into the next family's block.
constexpr int kDepthsPerFamily = 100;
constexpr int kMethodIndexes = kFamilyCount * kDepthsPerFamily;
constexpr double kPercentile95 = 0.95;
constexpr int kLeastDrawings = 5;  // the analysis menu's own limit
constexpr auto kProgressEvery = std::chrono::milliseconds(100);
constexpr int kProgressUnits = 8;  // a single thread reports after this many units

// Gives a method one slot in a flat row of kMethodIndexes: the family two after the first, at
// depth 7, has index 2 * 100 + 7 = 207.
int MethodIndex(char family, int depth) {
  return (family - kFirstFamily) * kDepthsPerFamily + depth;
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
  // Begins as a copy of the file's store and is made anew by MakeFairHistory for each trial, so
  // its drawings are never the file's own once a trial analyses them.
  DrawingStore fair;
  DiscardedReport sink;
};

// The methods the analysis tests for target T that can predict numbers, by method index.
std::vector<int> TestedMethods(int target) {
  // A target of 6 allows depths up to 4 at most. The order of the list, by catalogue and then by
  // depth, is also the order of the columns in CorrectTogether.
  const int lastDepth = std::min(kLastAnalysedDepth, target - 2);
  std::vector<int> tested;
  for (const FamilyEntry& f : kCatalogue)
    for (int depth = f.firstPredictingDepth; depth <= std::min<int>(f.lastPredictingDepth, lastDepth);
         ++depth)
      tested.push_back(MethodIndex(f.letter, depth));
  return tested;
}

// How often each number of the game was drawn: [n] for n = 0..N (0 only with the 0).
std::vector<int> DrawnCounts(const GameModel& game, const DrawingStore& store) {
  // One slot more than the range, so that index n is number n itself; a range of 0 or less still
  // gives the slot for 0.
  std::vector<int> counts(static_cast<size_t>(std::max(game.range, 0)) + 1, 0);
  for (int d = 1; d <= store.drawingCount; ++d)
    for (int p = 1; p <= game.picks; ++p) {
      const int v = game.Drawn(store.Number(p, d));
      // A value outside 0..range is left out of the counts instead of being written past their
      // end.
      if (v >= 0 && v <= game.range) ++counts[static_cast<size_t>(v)];
    }
  return counts;
}

// How uneven the counts are: their sum of squares. Every history of the game holds the same
// count of numbers in all, so this orders histories as the chi-square of their counts does,
// in whole numbers that compare exactly.
int64_t Unevenness(const std::vector<int>& counts) {
  // For the same four numbers in all, counts of 3 and 1 give 10 and counts of 2 and 2 give 8: the
  // more even, the smaller. The cast comes before the product, so the square is already taken in
  // 64 bits.
  int64_t sum = 0;
  for (const int c : counts) sum += static_cast<int64_t>(c) * c;
  return sum;
}

// The chance of a pick's hits with `inGame` distinct numbers of the game.
CountDistribution PickChance(const GameModel& game, int inGame) {
  const int outcomes = game.Outcomes();
  // With repeats every position is a try of its own at inGame / outcomes. Without them the drawing
  // takes `picks` of the outcomes and leaves fewer for the next position, hence the
  // hypergeometric: 10 numbers in a game of 6 out of 49 have a mean of 6 * 10 / 49, about 1.22
  // hits.
  if (game.repeats) return Binomial(game.picks, outcomes > 0 ? static_cast<double>(inGame) / outcomes : 0.0);
  return Hypergeometric(outcomes, inGame, game.picks);
}

// The hits of a pick on drawing t: the positions whose number the pick holds.
void CountPick(const GameModel& game, const DrawingStore& store, int t, const std::vector<int>& pick,
               PickOnDrawing& out) {
  // Indexed by the number as the store holds it, so 256 entries cover any byte read from a
  // drawing. The counts below are added to `out`, which must therefore come in fresh.
  std::array<bool, 256> held{};
  for (int v : pick)
    if (v > 0 && v < 256 && !held[static_cast<size_t>(v)]) {
      held[static_cast<size_t>(v)] = true;
      ++out.numbers;
      // The chance rests on inGame and not on numbers: a number the game never draws was named,
      // but cannot hit.
      if (game.Draws(v)) ++out.inGame;
    }
  // A number is hit once a drawing in a game without repeats, even on a line that holds it twice.
  std::array<bool, 256> counted{};
  for (int p = 1; p <= game.picks; ++p) {
    const uint8_t v = store.Number(p, t);
    if (!held[v] || (!game.repeats && counted[v])) continue;
    counted[v] = true;
    ++out.hits;
  }
  const CountDistribution chance = PickChance(game, out.inGame);
  out.chanceMean = MeanOf(chance);
  out.chanceManyHits = AtLeast(chance, kManyHits);
}

class Backtest {
 public:
  // The object keeps references to its arguments, which must outlive it. It serves a single Run,
  // since the counters of finished units are not set back.
  Backtest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
           const BacktestHooks& hooks, BacktestResult& result)
      : store_(store), settings_(settings), hooks_(hooks), result_(result) {
    base_ = options;
    base_.showNumbersWhileAnalysing = false;  // the reports are not kept
    // TestedMethods counts the methods of the whole catalogue, so a starting method or a choice of
    // methods in the options is not carried over into the runs.
    base_.startingMethod = kFirstFamily;
    base_.chosenMethods.fill({});
    game_ = GameOf(store, settings.range);
    count_ = store.drawingCount;
    trials_ = std::max(0, settings.trials);
    from_ = std::max(1, settings.from);
    // 100 drawings followed from 81 on make 100 - 81 + 1 = 20 steps; a start after the last
    // drawing makes none.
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
    // The slots are sized before a thread starts and not resized while units run, so each unit can
    // write to its own without a lock. Zero stands for a method that got no rating in that trial.
    trialScores_.assign(static_cast<size_t>(trials_) * kMethodIndexes, 0);
    trialBest_.assign(static_cast<size_t>(trials_), 0);
    trialUneven_.assign(static_cast<size_t>(trials_), 0);
    result_.walkForward.steps.resize(static_cast<size_t>(steps_));

    // The sums below read what the units wrote, so they wait until the threads are joined. When
    // this returns false the result is only partly filled and has no verdict.
    if (!RunUnits()) return false;
    RateAgainstChance();
    SumWalkForward();
    FindNumberStatistics();
    result_.warnings = Warnings();
    // Comes last because it reads the ratings, the walk-forward and the number statistics.
    JudgeBacktest(result_);
    return true;
  }

 private:
  // Unit 0 is the file's own analysis, units 1..R the trials, the rest the walk-forward's
  // drawings, latest (and longest) first.
  int Units() const { return 1 + trials_ + steps_; }

  // Asked between units here and, through the keyWaiting hook, during an analysis. The flag hands
  // over no other data, so a relaxed load is enough. Without a flag the run cannot be stopped.
  bool Stopped() const { return hooks_.stop && hooks_.stop->load(std::memory_order_relaxed); }

  // Unit `unit` belongs to the stage of the fair histories or of the drawings followed.
  bool FollowsADrawing(int unit) const { return unit > trials_; }

  BacktestProgress Progress() const {
    // The file's own analysis is counted with the trials, hence the one added to their number.
    return {trialsDone_.load(), trials_ + 1, drawingsDone_.load(), steps_};
  }

  // The threads draw unit numbers from one shared counter, so a quick thread simply takes more of
  // them. The calling thread does no units while a pool runs: it waits and reports progress. The
  // first exception of a thread is kept and thrown again here.
  bool RunUnits() {
    const int total = Units();
    int threads = settings_.threads > 0 ? settings_.threads : UsableProcessors();
    // There is always unit 0, so the upper bound is at least 1 and the clamp is valid.
    threads = std::clamp(threads, 1, total);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;
    int running = 0;  // threads started and not yet done

    auto work = [&] {
      try {
        // Made inside the try, so that running out of memory here is also passed on to the calling
        // thread; an exception leaving a thread's function would end the program.
        auto space = std::make_unique<Workspace>();
        space->fair = store_;
        // The increment is atomic and hands each unit number to one thread only. A number at or
        // past the total means that the work is given out.
        for (int unit = next++; unit < total && !Stopped(); unit = next++) {
          RunUnit(unit, *space);
          // A unit cut short by a stop is counted as well, so the count alone does not prove a
          // full run; the return value asks Stopped too.
          ++(FollowsADrawing(unit) ? drawingsDone_ : trialsDone_);
          if (singleThread_ && hooks_.progress && unit % kProgressUnits == 0) hooks_.progress(Progress());
        }
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      // Lowered under the mutex that the waiting thread holds while it tests the condition, so the
      // last notification cannot fall between its test and its wait.
      if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> pool;
    // A wish for one thread starts none and leaves the pool empty, which sends the work to the
    // calling thread.
    for (int i = 0; i < threads && threads > 1; ++i) {
      const std::lock_guard lock(mutex);
      // Counted before the thread exists, so a thread that finishes at once cannot lower the
      // number before it was raised.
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
      // Also the way taken when not even the first thread could be started. Nobody waits on
      // `running` here, so it does not matter that work() lowers it below zero.
      work();  // on the calling thread, which reports its progress between units
    } else {
      std::unique_lock lock(mutex);
      while (running > 0) {
        if (hooks_.progress) {
          // The hook may take its time drawing; with the lock held, threads that are done would
          // have to wait for it. The loop looks at `running` again before it ends.
          lock.unlock();
          hooks_.progress(Progress());
          lock.lock();
        }
        finished.wait_for(lock, kProgressEvery, [&] { return running == 0; });
      }
    }
    // Joined before the rethrow: the threads use this function's locals, and destroying a joinable
    // std::thread ends the program.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    if (hooks_.progress) hooks_.progress(Progress());
    return !Stopped() && Progress().Done() == total;
  }

  void RunUnit(int unit, Workspace& space) {
    // With 100 drawings, 200 trials and a start at drawing 81, unit 0 is the file, units 1 to 200
    // are trials 0 to 199, unit 201 follows drawing 100 and unit 220 follows drawing 100 - 19 =
    // 81.
    if (unit == 0)
      AnalyseFile(space);
    else if (unit <= trials_)
      RunTrial(unit - 1, space);
    else
      RunStep(count_ - (unit - 1 - trials_), space);
  }

  // The analysis of `store` for target T as the analysis menu runs it, stopped by a stop.
  bool Analyse(const DrawingStore& store, const AnalysisOptions& options, Workspace& space) const {
    AnalysisHooks hooks;
    // The stop flag is offered to the analysis as a waiting key, the signal on which it breaks
    // off. The tables may then be incomplete, so on false the callers return without reading them.
    if (hooks_.stop)
      hooks.keyWaiting = [stop = hooks_.stop] { return stop->load(std::memory_order_relaxed); };
    return !ComputeAnalysis(store, options, space.tables, space.list, space.generator, space.sink, hooks)
                .interrupted;
  }

  void AnalyseFile(Workspace& space) {
    AnalysisOptions options = base_;
    // The target is the drawing after the last one. RunTrial sets the same target and
    // RateAgainstChance lists the tested methods for it, so that scores of file and trials can be
    // compared.
    options.predictTarget = static_cast<int16_t>(count_ + 1);
    if (!Analyse(store_, options, space)) return;
    const AnalysisTables& t = space.tables;
    // Copied, because the thread's next unit overwrites the tables. The list stays empty when no
    // method was rated; otherwise its first entry is taken as the best.
    fileRatings_.assign(t.ratingTable.begin(), t.ratingTable.begin() + t.ratingCount);
    RatingsAgainstChance& r = result_.ratings;
    r.quickPickShown = t.quickPickLastDepth > 0;
    r.quickPickAverage = r.quickPickShown ? AverageRandomScore(t) : 0;
    // The ratings run from the best down, so the first 'J' met is the best of that family.
    for (const MethodRating& m : fileRatings_)
      if (m.family == 'J') {
        r.quickPickBestMethod = {m.family, m.depth};
        r.quickPickBest = m.score;
        break;
      }
    for (int d = 3; d <= count_ && d <= kRecordedDrawings; ++d) {
      HitDate date{d, store_.dates[static_cast<size_t>(d)], 0, 0};
      for (const HitRecord& h : (*t.hitsByDrawing)[d]) {
        // Family 0 marks the end of a drawing's records. A drawing without hits still gets its
        // entry, with 0 methods.
        if (h.family == 0) break;
        ++date.methods;
        date.mostHits = std::max<int>(date.mostHits, h.hits);
      }
      result_.hitDates.push_back(date);
    }
  }

  void RunTrial(int trial, Workspace& space) {
    // Seeded by the trial's number and not by the thread, so a trial does not depend on which
    // thread takes it or when.
    TrialRandom random(settings_.seed, static_cast<uint64_t>(trial));
    MakeFairHistory(game_, count_, random, space.fair);
    trialUneven_[static_cast<size_t>(trial)] = Unevenness(DrawnCounts(game_, space.fair));
    AnalysisOptions options = base_;
    options.predictTarget = static_cast<int16_t>(count_ + 1);
    // The largest number of a fair history may differ from the file's, so the amount is fitted
    // again to the history being analysed.
    options.amountOfNumbers = static_cast<uint8_t>(
        AmountOfNumbersInRange(base_.amountOfNumbers, space.fair.picksPerDrawing, space.fair.largestNumber));
    if (!Analyse(space.fair, options, space)) return;
    const AnalysisTables& t = space.tables;
    // This trial's row of the flat table; methods missing from the ratings keep their 0.
    int16_t* scores = &trialScores_[static_cast<size_t>(trial) * kMethodIndexes];
    for (int i = 1; i <= t.ratingCount; ++i)
      scores[MethodIndex(t.ratingTable[i].family, t.ratingTable[i].depth)] = t.ratingTable[i].score;
    trialBest_[static_cast<size_t>(trial)] = t.ratingCount > 0 ? t.ratingTable[1].score : 0;
  }

  // Drawing t: the analysis with target t, then "Predict!" with the best B methods.
  void RunStep(int t, Workspace& space) {
    // Slots follow the order of the drawings, although the units run from the latest back;
    // SumWalkForward needs them in that order for its running totals.
    WalkForwardStep& step = result_.walkForward.steps[static_cast<size_t>(t - from_)];
    step.drawing = t;
    step.date = store_.dates[static_cast<size_t>(t)];
    for (int p = 1; p <= game_.picks; ++p) step.drawn.push_back(store_.Number(p, t));
    AnalysisOptions options = base_;
    options.predictTarget = static_cast<int16_t>(t);
    if (!Analyse(store_, options, space)) return;
    // Works from the ratings the analysis has just left in this thread's tables, so nothing may
    // use the workspace between the two calls.
    WritePrediction(store_, options, space.tables, space.list, space.generator, space.sink, &step.pick);
    CountPick(game_, store_, t, step.pick, step.pickHits);
    if (space.tables.ratingCount > 0) {
      const MethodRating& best = space.tables.ratingTable[1];
      step.bestMethod = {best.family, best.depth};
      // Its line of the report: the same method for the same target gives the same numbers.
      const int amount = std::clamp<int>(options.amountOfNumbers, 0, PredictionList::kSlots);
      RunMethodAsBet(store_, amount, space.list, space.generator, best.family, best.depth, t);
      // A slot of 0 or less names no number.
      for (int slot = 1; slot <= amount; ++slot)
        if (space.list[slot] > 0) step.bestMethodNumbers.push_back(space.list[slot]);
    }
    // Also done when no method was rated: the empty list then counts 0 numbers and 0 hits.
    CountPick(game_, store_, t, step.bestMethodNumbers, step.bestMethodHits);
  }

  void RateAgainstChance() {
    RatingsAgainstChance& r = result_.ratings;
    const std::vector<int> tested = TestedMethods(count_ + 1);
    r.tested = static_cast<int>(tested.size());
    // The p-value when no trial reaches the score. It shows how fine the trials can measure: more
    // trials are needed to get below it.
    r.smallestP = TrialP(0, trials_);
    r.bestScoreByTrial = trialBest_;
    r.bestOfAllP95 = Percentile(trialBest_, kPercentile95);
    if (!fileRatings_.empty()) {
      r.bestMethod = {fileRatings_.front().family, fileRatings_.front().depth};
      r.bestScore = fileRatings_.front().score;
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
      for (int trial = 0; trial < trials_; ++trial) {
        // Trials lie one after another, kMethodIndexes apart. A trial in which the method was not
        // rated takes part with 0.
        const int s = trialScores_[static_cast<size_t>(trial) * kMethodIndexes + index];
        scores[static_cast<size_t>(trial)] = s;
        // A tie counts against the method, which keeps the p-value on the cautious side.
        a.atLeastAsHigh += s >= m.score;
      }
      a.p = TrialP(a.atLeastAsHigh, trials_);
      a.chanceP95 = Percentile(scores, kPercentile95);
      r.belowFive += a.p < kSignificance;
      // Pushed in step with r.methods, so that entry i of the Holm result below belongs to method
      // i.
      p.push_back(a.p);
      r.methods.push_back(a);
    }
    r.chanceBelowFive = kSignificance * r.tested;
    // The p-values are those of the rated methods alone, but the correction is told the number of
    // all tested ones: a method that never hit was a try too.
    const std::vector<bool> rejected = HolmRejected(p, r.tested, kSignificance);
    for (size_t i = 0; i < rejected.size(); ++i) {
      r.methods[i].holmSurvivor = rejected[i];
      r.holmSurvivors += rejected[i];
    }
    // Needs r.methods filled, since it adds its own figures to those entries.
    CorrectTogether(tested);
  }

  // The tests of all methods together: the Westfall-Young step-down over the fair histories, and
  // the count below 0.05 that the histories themselves give.
  void CorrectTogether(const std::vector<int>& tested) {
    RatingsAgainstChance& r = result_.ratings;
    const size_t m = tested.size();
    std::vector<int> observed(m, 0), fair(static_cast<size_t>(trials_) * m);
    // The reverse of `tested`, from method index to column, with m for "not tested". If index 207
    // stands at place 12 of the list, column[207] is 12 and its score in trial t is fair[t * m +
    // 12].
    std::vector<size_t> column(static_cast<size_t>(kMethodIndexes), m);
    for (size_t j = 0; j < m; ++j) column[static_cast<size_t>(tested[j])] = j;
    for (const MethodRating& rating : fileRatings_) {
      const size_t j = column[static_cast<size_t>(MethodIndex(rating.family, rating.depth))];
      if (j < m) observed[j] = rating.score;
    }
    for (size_t t = 0; t < static_cast<size_t>(trials_); ++t)
      for (size_t j = 0; j < m; ++j)
        fair[t * m + j] = trialScores_[t * kMethodIndexes + static_cast<size_t>(tested[j])];
    const std::vector<double> adjusted = MaxTAdjusted(observed, fair, trials_);
    for (MethodAgainstChance& a : r.methods) {
      const size_t j = column[static_cast<size_t>(MethodIndex(a.method.family, a.method.depth))];
      // A method outside the tested list has no column, and reading adjusted[m] would go past the
      // end.
      if (j >= m) continue;
      a.wyP = adjusted[j];
      a.wySurvivor = a.wyP <= kSignificance;
      r.westfallYoungSurvivors += a.wySurvivor;
    }
    const std::vector<int> counts = ChanceBelowCounts(observed, fair, trials_, kSignificance);
    // Without counts there is no mean to divide for, and the three figures below stay as they
    // were.
    if (counts.empty()) return;
    double sum = 0;
    for (const int c : counts) sum += c;
    r.chanceBelowFiveMean = sum / static_cast<double>(counts.size());
    r.chanceBelowFiveLow95 = Percentile(counts, 0.025);
    r.chanceBelowFiveHigh95 = Percentile(counts, 0.975);
  }

  void SumWalkForward() {
    WalkForward& w = result_.walkForward;
    w.from = from_;
    w.drawings = steps_;
    // A certain total of 0 hits, the neutral start for adding up distributions.
    CountDistribution pickSum{1.0}, bestSum{1.0};
    auto add = [&](PickOnDrawing& d, CountDistribution& sum, PickAgainstChance& total) {
      // The drawings are taken as independent, so the chance of the total is the sum of their
      // distributions, each with that drawing's own inGame. An empty pick adds 0 hits for certain
      // and leaves the sum as it is.
      sum = SumOf(sum, PickChance(game_, d.inGame));
      total.hits += d.hits;
      total.numbers += d.numbers;
      total.manyHitDrawings += d.hits >= kManyHits;
      total.manyHitExpected += d.chanceManyHits;
      // The running totals up to and including this drawing are kept with the step, so the steps
      // must be added in order.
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
    // The pairs hold pointers because the elements of a braced list are constant copies; through
    // them the loop still writes to the result.
    for (auto [total, sum] : {std::pair{&w.pick, &pickSum}, std::pair{&w.bestMethod, &bestSum}}) {
      total->chanceMean = MeanOf(*sum);
      const CountRange range = Central95(*sum);
      total->chanceLow95 = range.low;
      total->chanceHigh95 = range.high;
      // One-sided: the chance of this many hits or more, so too few hits never look unusual.
      total->p = AtLeast(*sum, total->hits);
    }
  }

  void FindNumberStatistics() {
    NumberStatistics& n = result_.numbers;
    const int top = game_.range;
    n.drawnCount = DrawnCounts(game_, store_);
    // A number never drawn keeps the full count. The loop goes forward, so the latest drawing
    // wins: of 100 drawings, a number last seen in drawing 93 gets 7, one in the last drawing 0.
    n.drawingsSince.assign(static_cast<size_t>(top) + 1, count_);
    for (int d = 1; d <= count_; ++d)
      for (int p = 1; p <= game_.picks; ++p) {
        const int v = game_.Drawn(store_.Number(p, d));
        if (v >= 0 && v <= top) n.drawingsSince[static_cast<size_t>(v)] = count_ - d;
      }
    const int outcomes = game_.Outcomes();
    if (outcomes <= 0) return;
    // A number's count: once a drawing at most in a lotto, every position a try with repeats.
    const CountDistribution chance = game_.repeats
                                         ? Binomial(count_ * game_.picks, 1.0 / outcomes)
                                         : Binomial(count_, static_cast<double>(game_.picks) / outcomes);
    // For 6 numbers out of 49 over 490 drawings this is 490 * 6 / 49 = 60 times each.
    n.expectedCount = MeanOf(chance);
    const CountRange range = Central95(chance);
    n.lowCount95 = range.low;
    n.highCount95 = range.high;

    // The counts as a whole, against the fair histories' counts.
    const int first = game_.zero ? 0 : 1;
    double squares = 0;
    for (int v = first; v <= top; ++v) {
      const double off = n.drawnCount[static_cast<size_t>(v)] - n.expectedCount;
      squares += off * off;
    }
    n.degrees = outcomes - 1;
    if (n.expectedCount > 0) {
      // Without repeats a number drawn keeps others out, which holds the counts closer together.
      // For 6 out of 49 the plain sum would average 43; the factor 48 / 43 brings it to the 48
      // degrees of freedom. When a drawing takes all outcomes the divisor would be 0, so the
      // factor stays 1.
      const double tied = game_.repeats || outcomes <= game_.picks
                              ? 1.0
                              : static_cast<double>(outcomes - 1) / (outcomes - game_.picks);
      n.chiSquare = squares / n.expectedCount * tied;
    }
    const int64_t uneven = Unevenness(n.drawnCount);
    // The p-value comes from the place among the fair histories and not from a chi-square table;
    // chiSquare and degrees are there to be shown. The sums are whole numbers, so ties are exact
    // and count as at least as uneven.
    n.fairAsUneven = static_cast<int>(
        std::count_if(trialUneven_.begin(), trialUneven_.end(), [&](int64_t u) { return u >= uneven; }));
    n.chiSquareP = TrialP(n.fairAsUneven, trials_);

    // The number furthest from chance, either way.
    n.ownP.assign(n.drawnCount.size(), 1.0);
    // Higher than any p-value, so the first number is always taken; of equal ones the lowest
    // number stays.
    double least = 2;
    for (int v = first; v <= top; ++v) {
      const double p = TwoSidedP(chance, n.drawnCount[static_cast<size_t>(v)]);
      n.ownP[static_cast<size_t>(v)] = p;
      if (p < least) {
        least = p;
        n.extremeNumber = v;
      }
    }
    // The most extreme of many numbers is bound to look rare, so its p-value is multiplied by
    // their count and held at 1: 0.0005 among 49 numbers becomes 0.0245.
    n.extremeP = std::min(1.0, least * outcomes);
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> w;
    const GameModel& g = game_;
    // "17", "17 and 52", "3, 17 and 52".
    auto numbers = [](const std::vector<int>& list) {
      std::string text;
      for (size_t i = 0; i < list.size(); ++i)
        text += (i == 0 ? "" : i + 1 == list.size() ? " and " : ", ") + std::to_string(list[i]);
      return text;
    };
    const std::string_view check[] = {"Check that line.", "Check those lines."};
    // GameOf fills this list only when it still takes the game as sorted, so a file whose drawings
    // are often out of order brings no warning here.
    if (!g.outOfOrder.empty()) {
      const bool one = g.outOfOrder.size() == 1;
      w.push_back("The numbers of drawing" + std::string(one ? " " : "s ") + numbers(g.outOfOrder) +
                  " are not in rising order, unlike those of the " +
                  std::to_string(count_ - static_cast<int>(g.outOfOrder.size())) +
                  " others: the game is tested as one whose drawings are sorted. " +
                  std::string(check[!one]));
    }
    if (!g.repeatedIn.empty()) {
      const bool one = g.repeatedIn.size() == 1;
      w.push_back("Drawing" + std::string(one ? " " : "s ") + numbers(g.repeatedIn) +
                  (one ? " holds" : " hold") +
                  " a number twice, unlike the others: the game is tested as one without repeats. " +
                  std::string(check[!one]));
    }
    const BacktestSources& src = settings_.sources;
    const int amount = base_.amountOfNumbers;
    if (amount != g.picks)
      w.push_back("Each method names " + std::to_string(amount) + " numbers (from " +
                  std::string(SourceText(src.amount)) + ") while a drawing of this file holds " +
                  std::to_string(g.picks) + ": --amount " + std::to_string(g.picks) +
                  " tests methods that name as many numbers as a drawing.");
    // Compares the amount typed with the amount in use, so it speaks up only when the value was
    // changed on the way.
    if (src.amount == OptionSource::CommandLine && src.amountAsked != amount)
      w.push_back(
          "--amount " + std::to_string(src.amountAsked) + " is taken as " + std::to_string(amount) +
          ": a method names at least the numbers of a drawing, at most five times as many, 30 and the "
          "largest number.");
    if (src.minimumHits == OptionSource::CommandLine && src.minimumHitsAsked != base_.minimumHits)
      w.push_back(
          "--min-hits " + std::to_string(src.minimumHitsAsked) + " is taken as " +
          std::to_string(base_.minimumHits) +
          ": with more than 4 numbers a drawing a hit counts from 2 numbers on, with more than 6 from 3.");
    if (base_.bestMethodCount <= 1 && steps_ > 0)
      w.push_back(std::string(base_.bestMethodCount == 1 ? "With the best-rated method alone"
                                                         : "With no method predicting") +
                  " the combined pick stays empty: a number joins it only when two methods or more name it "
                  "(--best 2 or more).");
    return w;
  }

  const DrawingStore& store_;
  const BacktestSettings& settings_;
  const BacktestHooks& hooks_;
  BacktestResult& result_;
  AnalysisOptions base_;
  GameModel game_;
  int count_ = 0, trials_ = 0, from_ = 0, steps_ = 0;
  bool singleThread_ = false;
  // Written by whichever thread runs unit 0 and read after the join.
  std::vector<MethodRating> fileRatings_;
  std::vector<int16_t> trialScores_;  // [trial][method index]: the score, 0 when not rated
  // [trial]: the highest score of any method in that history, 0 when none was rated.
  std::vector<int> trialBest_;
  std::vector<int64_t> trialUneven_;  // [trial]: the unevenness of the history's counts
  // Atomic because the threads raise them while the calling thread reads them for the progress.
  std::atomic<int> trialsDone_{0}, drawingsDone_{0};
};

// A p-value of the verdict, "p = 0.005"; one too small for three decimals is "p < 0.001", never
// "p = 0.000".
std::string PText(double p, int decimals) {
  // The verdict asks for two decimals only for a test that is not unusual. With five tests at
  // most, Holm's correction makes any p up to 0.01 unusual, so a rounded "0.00" does not arise
  // there.
  return p < 0.001 ? "p < 0.001" : "p = " + Fixed(p, decimals);
}

}  // namespace

GameModel GameOf(const DrawingStore& store, int range) {
  GameModel game;
  game.picks = store.picksPerDrawing;
  // A range of 0 or less means that none was given: the largest number in the file then stands for
  // it.
  game.range = range > 0 ? range : store.largestNumber;
  const int count = store.drawingCount;
  for (int d = 1; d <= count; ++d)
    for (int p = 1; p <= game.picks; ++p) {
      const int v = store.Number(p, d);
      // The largest number leaves out a drawn 0, which is stored as 99.
      if (v == GameModel::kStoredZero && store.largestNumber < GameModel::kStoredZero) game.zero = true;
    }
  std::vector<int> unsorted, repeated;
  for (int d = 1; d <= count; ++d) {
    bool rising = true, twice = false;
    for (int p = 2; p <= game.picks; ++p) {
      // Compared through Drawn, so that a 0 is placed by its value and not by the 99 it is stored
      // as. Equal neighbours still count as rising: 3 3 7 is in order, and its repeat is noted
      // separately.
      rising = rising && game.Drawn(store.Number(p, d)) >= game.Drawn(store.Number(p - 1, d));
      for (int q = 1; q < p; ++q) twice = twice || store.Number(p, d) == store.Number(q, d);
    }
    if (!rising) unsorted.push_back(d);
    if (twice) repeated.push_back(d);
  }
  game.unsortedDrawings = static_cast<int>(unsorted.size());
  game.repeatDrawings = static_cast<int>(repeated.size());
  // A few lines against the rule are slips of the pen, not another game: at most one in twenty,
  // and for repeats fewer than a quarter of the drawings a game with repeats would show.
  const int few = count / 20;
  // Of 100 drawings up to 5 may be out of order; below 20 drawings `few` is 0 and a single one
  // makes the game unsorted.
  game.sorted = count > 0 && game.unsortedDrawings <= few;
  if (game.sorted) game.outOfOrder = unsorted;
  double allDifferent = 1;  // the chance that a drawing of a game with repeats holds none
  // The second number must miss one value, the third two, and so on: three numbers of 49 all
  // differ with a chance of 48/49 * 47/49, about 0.94.
  for (int p = 1; p < game.picks; ++p)
    allDifferent *= std::max(0.0, 1.0 - static_cast<double>(p) / std::max(game.Outcomes(), 1));
  const double expectedWithRepeats = count * (1 - allDifferent);
  // In that game 100 drawings with repeats would show about 6 that hold one. Two such drawings are
  // below the limit of 5, but 4 * 2 reaches 6, so the game has repeats; a single one gives 4 and
  // is taken as a slip.
  game.repeats = game.repeatDrawings > 0 &&
                 (game.repeatDrawings > few || 4.0 * game.repeatDrawings >= expectedWithRepeats);
  if (!game.repeats) game.repeatedIn = repeated;
  return game;
}

// Gives, for example, "6 numbers of 1..49 a drawing, no number twice, listed in rising order".
// Order is left out when a drawing has a single number.
std::string GameModelText(const GameModel& game) {
  std::string text = std::to_string(game.picks) + (game.picks == 1 ? " number" : " numbers") + " of " +
                     (game.zero ? "0" : "1") + ".." + std::to_string(game.range) + " a drawing, ";
  text += game.repeats ? "a number may come twice" : "no number twice";
  if (game.picks > 1) text += game.sorted ? ", listed in rising order" : ", listed as drawn";
  return text;
}

// Tells what was counted, beside what GameOf concluded from it. Two slips of order and one repeat
// in 100 drawings read "all drawings but 2 list their numbers in rising order; only 1 of 100
// drawings holds a number twice".
std::string GameEvidenceText(const GameModel& game, int drawings) {
  const std::string of = " of " + std::to_string(drawings) + " drawings";
  std::string text;
  if (game.picks > 1) {
    if (game.unsortedDrawings == 0)
      text = "every drawing lists its numbers in rising order";
    else if (game.sorted)
      text =
          "all drawings but " + std::to_string(game.unsortedDrawings) + " list their numbers in rising order";
    else
      text = std::to_string(game.unsortedDrawings) + of + " are not in rising order";
    text += "; ";
  }
  if (game.repeatDrawings == 0)
    text += "no drawing holds a number twice";
  else if (!game.repeats)
    text += "only " + std::to_string(game.repeatDrawings) + of +
            (game.repeatDrawings == 1 ? " holds" : " hold") + " a number twice";
  else
    text += std::to_string(game.repeatDrawings) + of + (game.repeatDrawings == 1 ? " holds" : " hold") +
            " a number twice";
  return text;
}

// The names are those JudgeBacktest gives its tests and must be changed in both places. An unknown
// name comes back as the same view, so its text must outlive the result.
std::string_view VerdictTestTitle(std::string_view name) {
  if (name == "best_of_all") return "Best of all methods";
  if (name == "combined_pick") return "Advice followed (combined pick)";
  if (name == "best_method") return "Best-rated method followed";
  if (name == "number_counts") return "Numbers' counts as a whole";
  if (name == "extreme_number") return "Number furthest from chance";
  return name;
}

std::string_view SourceText(OptionSource source) {
  switch (source) {
    case OptionSource::CommandLine: return "the command line";
    case OptionSource::SavedSettings: return "quorvant.cfg";
    case OptionSource::Default: break;
  }
  // Stands after the switch, so a value outside the enumerators gets a text too.
  return "the default";
}

// Returns the first reason against a run, or an empty string when there is none. RunBacktest does
// not ask it, so the question has to come before the run.
std::string BacktestRefusal(const DrawingStore& store, const AnalysisOptions& options,
                            const BacktestSettings& settings) {
  const GameModel game = GameOf(store, settings.range);
  if (store.drawingCount < kLeastDrawings)
    return "Not Enough Data! the back test needs at least " + std::to_string(kLeastDrawings) + " drawings, " +
           "the file holds " + std::to_string(store.drawingCount);
  // Without a given range the file's own largest number is used, and there is nothing to compare.
  if (settings.range > 0 && settings.range < store.largestNumber)
    return "the file holds numbers up to " + std::to_string(store.largestNumber) + ", more than the range " +
           std::to_string(settings.range);
  if (!game.repeats && game.picks > game.Outcomes())
    return "a drawing holds " + std::to_string(game.picks) + " different numbers, more than the range holds";
  if (options.minimumHits > game.picks)
    return "minimum hits " + std::to_string(options.minimumHits) + " is more than the " +
           std::to_string(game.picks) + " numbers of a drawing: no method can hit";
  // A start at the last drawing itself is allowed and follows one drawing; a start below 1 is
  // raised to 1 by the run.
  if (settings.from > store.drawingCount)
    return "the walk-forward would start at drawing " + std::to_string(settings.from) +
           ", after the last drawing " + std::to_string(store.drawingCount);
  return {};
}

// Returns false when the run was stopped, and throws what a thread threw. The progress hook is
// called on the calling thread only, the stop flag is read from all of them.
bool RunBacktest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
                 const BacktestHooks& hooks, BacktestResult& result) {
  return Backtest(store, options, settings, hooks, result).Run();
}

// Takes all it needs from the result and replaces the earlier verdict and its tests, so it can be
// run again on a filled result. What could be tested becomes a figure with two wordings; the
// corrected p-value then chooses one.
void JudgeBacktest(BacktestResult& result) {
  const RatingsAgainstChance& r = result.ratings;
  const WalkForward& w = result.walkForward;
  const NumberStatistics& n = result.numbers;
  const std::string tested = std::to_string(r.tested);
  // Each test with its words when it is unusual and when it is not.
  struct Figure {
    std::string name;
    double p;
    std::string unusual, usual;
  };
  std::vector<Figure> figures;
  std::vector<std::string> without;  // what has no figure to test
  // Family 0 means that no method was rated, so there is no best score to test.
  if (r.bestMethod.family != 0)
    figures.push_back(
        {"best_of_all", r.bestP,
         "the best of " + tested + " methods, " + MethodText(r.bestMethod) +
             ", scored higher than the best of that many usually does on drawings made by chance (" +
             PText(r.bestP, 3) + ")",
         "the best of " + tested + " methods scored as the best of that many often does on drawings " +
             "made by chance (" + PText(r.bestP, 2) + ")"});
  else
    without.push_back("no method hit a drawing with " + std::to_string(result.minimumHits) +
                      " numbers or more");
  auto hits = [](const std::string& who, const PickAgainstChance& pick, int decimals) {
    return who + " hit " + std::to_string(pick.hits) + (pick.hits == 1 ? " number" : " numbers") +
           " where chance gives " + Fixed(pick.chanceMean, 1) + " (" + PText(pick.p, decimals) + ")";
  };
  // A pick that named no number cannot hit or miss; testing it would only make the correction
  // harder on the others.
  if (w.drawings > 0 && w.pick.numbers > 0)
    figures.push_back({"combined_pick", w.pick.p, hits("the program's advice", w.pick, 3),
                       hits("the program's advice, followed drawing by drawing,", w.pick, 2)});
  else if (w.drawings > 0)
    without.push_back("the program's advice named no numbers to follow");
  if (w.drawings > 0 && w.bestMethod.numbers > 0)
    figures.push_back({"best_method", w.bestMethod.p, hits("the best-rated method", w.bestMethod, 3),
                       hits("the best-rated method, followed the same way,", w.bestMethod, 2)});
  const int outcomes = result.game.Outcomes();
  if (n.extremeNumber >= 0) {
    figures.push_back({"number_counts", n.chiSquareP,
                       "the numbers' counts are more uneven than in fair histories of the game (chi-square " +
                           Fixed(n.chiSquare, 1) + " on " + std::to_string(n.degrees) +
                           " degrees of freedom, " + PText(n.chiSquareP, 3) + ")",
                       "the numbers' counts are as uneven as those of fair histories often are (" +
                           PText(n.chiSquareP, 2) + ")"});
    // Every number as far from chance as the correction lets through, the most extreme first.
    std::vector<int> far{n.extremeNumber};
    // The same bound as for the extreme number itself: among 49 numbers an own p of 0.001 gives
    // 0.049 and is named, 0.0011 gives 0.0539 and is not.
    for (int v = 0; v < static_cast<int>(n.ownP.size()); ++v)
      if (v != n.extremeNumber && n.ownP[static_cast<size_t>(v)] * outcomes <= kSignificance)
        far.push_back(v);
    std::string named = far.size() == 1 ? "the number " : "the numbers ";
    for (size_t i = 0; i < far.size(); ++i) {
      const int count = n.drawnCount[static_cast<size_t>(far[i])];
      named += (i == 0                ? ""
                : i + 1 == far.size() ? " and "
                                      : ", ") +
               std::to_string(far[i]) + " (drawn " + std::to_string(count) +
               (count == 1 ? " time)" : " times)");
    }
    figures.push_back({"extreme_number", n.extremeP,
                       named + (far.size() == 1 ? " lies" : " lie") + " far from the " +
                           Fixed(n.expectedCount, 1) + " times chance gives (" + PText(n.extremeP, 3) +
                           ", allowing for all " + std::to_string(outcomes) + " numbers)",
                       "no number's count lies further from chance than the most extreme of " +
                           std::to_string(outcomes) + " often does (" + PText(n.extremeP, 2) + ")"});
  }

  std::vector<double> p(figures.size());
  for (size_t i = 0; i < figures.size(); ++i) p[i] = figures[i].p;
  // Holm's multiplies the smallest p by the number of tests, the next by one less, and lets none
  // fall below the one before: 0.01, 0.03 and 0.04 become 0.03, 0.06 and 0.06, so only the first
  // is unusual.
  const std::vector<double> adjusted = HolmAdjusted(p);
  result.verdictTests.clear();
  std::vector<std::string> unusual, usual;
  for (size_t i = 0; i < figures.size(); ++i) {
    const bool out = adjusted[i] <= kSignificance;
    result.verdictTests.push_back({figures[i].name, figures[i].p, adjusted[i], out});
    (out ? unusual : usual).push_back(out ? figures[i].unusual : figures[i].usual);
  }
  // Added after the tests were sorted, so these remarks appear among the usual findings without
  // counting as tests.
  usual.insert(usual.end(), without.begin(), without.end());
  result.verdictUnusual = !unusual.empty();

  auto list = [](const std::vector<std::string>& items) {
    std::string text;
    // Two items read "a, and b", three "a, b, and c"; the comma before "and" keeps apart items
    // that hold commas themselves.
    for (size_t i = 0; i < items.size(); ++i)
      text += (i == 0 ? "" : i + 1 == items.size() ? ", and " : ", ") + items[i];
    return text;
  };
  const std::string tests = std::to_string(figures.size()) + (figures.size() == 1 ? " test" : " tests");
  if (!result.verdictUnusual) {
    std::string text = "Nothing here can be told apart from chance: " + list(usual) + ". ";
    if (!figures.empty())
      text += "The " + tests +
              " of this verdict are corrected together (Holm's, at 0.05), so that a fair file " +
              "is called unusual at most 5 times in 100. ";
    result.verdict =
        text +
        "That does not show that nothing is there, only that these figures give no reason to expect "
        "more than chance from the next drawing.";
    return;
  }
  std::string text = "Unusual after the correction for the " + tests +
                     " of this verdict (Holm's, at 0.05): " + list(unusual) + ".";
  if (!usual.empty()) text += " The rest cannot be told apart from chance: " + list(usual) + ".";
  // Relies on extreme_number being the last figure pushed; a test added after it would silence
  // this hint. The list is not empty here, since at least one test was unusual.
  if (result.verdictTests.back().name == "extreme_number" && result.verdictTests.back().unusual)
    text += " A count so far from chance may also be a line typed wrongly: check the file.";
  result.verdict =
      text +
      " A fair game gives a verdict like this now and then (at most 5 times in 100); it describes "
      "past drawings only, is no sign that later drawings will follow, and promises no hits.";
}

}  // namespace qv
