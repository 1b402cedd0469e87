#pragma once
// The back test: does any method, or the program's own advice, beat chance on a results file?
//
// 1. The ratings against chance: the file is analysed as the analysis menu analyses it (target
//    the next drawing, start family A), and so are R fair histories of the same game with the
//    same count of drawings. The best method's score is set beside the best score of every fair
//    history, each rated method's score beside the same method's scores there.
// 2. The advice followed (walk-forward): for every drawing t from `from` on, the analysis with
//    target t and the prediction with the best B methods, as "Predict!" writes predict.lot for a
//    back test on drawing t in a program just started with this file. The hits of the combined
//    pick and of the best-rated method's own numbers stand beside their exact chance.
// 3. A verdict in plain words.
//
// RunBacktest only computes: it writes nothing, and the text, JSON and HTML reports are writers
// of its result. The trials and the walk-forward's drawings run on several threads; every trial
// has its own tables and generator, seeded from the run's seed and the trial number, so the result
// does not depend on the count of threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

inline constexpr int kBacktestDefaultTrials = 1000;
inline constexpr uint64_t kBacktestDefaultSeed = 1993;
inline constexpr int kBacktestFirstDrawing = 6;  // the walk-forward's first drawing by default
inline constexpr int kManyHits = 3;              // drawings with this many hits or more are counted
inline constexpr double kSignificance = 0.05;

// The game a results file is a history of, as the file shows it.
struct GameModel {
  int picks = 0;         // P numbers a drawing
  int range = 0;         // N: the numbers are 1..N
  bool zero = false;     // the file holds a drawn 0 (stored as 99): the numbers are 0..N
  bool repeats = false;  // a drawing may hold a number twice (digit and card games)
  bool sorted = false;   // every drawing lists its numbers in rising order
  // How many numbers can be drawn at a position: N, or N + 1 with the 0.
  int Outcomes() const { return range + (zero ? 1 : 0); }
  // A stored number as drawn: the stored 99 of a game with a 0 is that 0.
  int Drawn(int stored) const { return zero && stored == kStoredZero ? 0 : stored; }
  // Whether the game draws the stored number.
  bool Draws(int stored) const { return (stored >= 1 && stored <= range) || (zero && stored == kStoredZero); }

  static constexpr int kStoredZero = 99;  // a results file's 0 as the store keeps it
};

// What the run is asked for beyond the analysis options (amount, minimum hits, best count).
struct BacktestSettings {
  int trials = kBacktestDefaultTrials;  // R fair histories
  uint64_t seed = kBacktestDefaultSeed;
  int from = kBacktestFirstDrawing;  // the walk-forward's first drawing
  int threads = 0;                   // 0: every core the process may use
  int range = 0;                     // N of the game; 0: the largest number of the file
};

// One rated method of the file beside the same method in the fair histories.
struct MethodAgainstChance {
  MethodNumber method{};
  int score = 0;          // on the file, tenths of a percent as the analysis scores
  int atLeastAsHigh = 0;  // fair histories in which the same method scored at least as high
  double p = 1;           // its own p-value: (atLeastAsHigh + 1) / (trials + 1)
  int chanceP95 = 0;      // the 95th percentile of its score in the fair histories
  bool holmSurvivor = false;
};

struct RatingsAgainstChance {
  int tested = 0;             // methods the analysis tests that can predict numbers (841 at most)
  MethodNumber bestMethod{};  // family 0 when no method hit
  int bestScore = 0;
  int bestAtLeastAsHigh = 0;   // fair histories whose best method scored at least as high
  double bestP = 1;            // the family-wise p of the best of all: (b + 1) / (trials + 1)
  int belowFive = 0;           // rated methods whose own p is below 0.05
  double chanceBelowFive = 0;  // what chance alone gives: 5 % of those tested
  int holmSurvivors = 0;       // methods below 0.05 after Holm's correction for all tested
  double smallestP = 1;        // 1 / (trials + 1): no p of this run can be smaller
  // The quick picks' yardstick as the ratings window shows it (shown only when a quick pick
  // scored), and the best quick pick.
  bool quickPickShown = false;
  int quickPickAverage = 0;
  MethodNumber quickPickBestMethod{};
  int quickPickBest = 0;
  int bestOfAllP95 = 0;                      // 95th percentile of the fair histories' best scores
  std::vector<int> bestScoreByTrial;         // the best score of each fair history, trial order
  std::vector<MethodAgainstChance> methods;  // the file's rated methods, best first
};

// One pick on one drawing of the walk-forward, beside its chance.
struct PickOnDrawing {
  int numbers = 0;            // distinct numbers the pick holds
  int inGame = 0;             // of them, the ones the game can draw
  int hits = 0;               // positions of the drawing whose number the pick holds
  double chanceMean = 0;      // the hits such a pick has on average by chance
  double chanceManyHits = 0;  // the chance of kManyHits or more
  // Running totals over the walk-forward's drawings up to this one: the hits, and their chance
  // mean and 95 % range (2.5th to 97.5th percentile of the exact distribution).
  int totalHits = 0;
  double totalChanceMean = 0;
  int totalChanceLow95 = 0;
  int totalChanceHigh95 = 0;
};

struct WalkForwardStep {
  int drawing = 0;
  std::string date;
  std::vector<int> drawn;                  // the drawing's numbers as stored
  std::vector<int> pick;                   // the combined pick, "By all above methods"
  MethodNumber bestMethod{};               // rated best before the drawing; family 0 when none
  std::vector<int> bestMethodNumbers;      // its line in the report
  PickOnDrawing pickHits, bestMethodHits;  // the combined pick's and the best method's hits
};

// A pick's hits over the walk-forward beside the exact distribution of a sum of independent
// per-drawing counts.
struct PickAgainstChance {
  int hits = 0;
  int numbers = 0;  // numbers picked in all
  double chanceMean = 0;
  int chanceLow95 = 0;  // the 95 % range of the total by chance
  int chanceHigh95 = 0;
  double p = 1;             // the chance of at least these hits
  int manyHitDrawings = 0;  // drawings hit with kManyHits or more
  double manyHitExpected = 0;
};

struct WalkForward {
  int from = 0;      // the first drawing
  int drawings = 0;  // drawings followed
  std::vector<WalkForwardStep> steps;
  PickAgainstChance pick, bestMethod;
};

// Plain statistics of the file's numbers and hit dates, for the pictures.
struct NumberStatistics {
  std::vector<int> drawnCount;          // [n]: how often n was drawn, n = 0..N (0 only with the 0)
  std::vector<int> drawingsSince;       // [n]: drawings since n was last drawn; the file's count when never
  double expectedCount = 0;             // the count a number has on average by chance
  int lowCount95 = 0, highCount95 = 0;  // 95 % range of one number's count by chance
};

struct HitDate {
  int drawing = 0;
  std::string date;
  int methods = 0;   // methods that hit it with at least the minimum hits (as recorded)
  int mostHits = 0;  // the most numbers any of them hit
};

struct BacktestResult {
  std::string file;
  int drawings = 0;
  GameModel game;
  int amount = 0;  // the options in force: K, minimum hits, best count
  int minimumHits = 0;
  int best = 0;
  BacktestSettings settings;  // threads as used
  RatingsAgainstChance ratings;
  WalkForward walkForward;
  NumberStatistics numbers;
  std::vector<HitDate> hitDates;  // drawings 3..count of the file's analysis
  std::string verdict;            // plain words; promises nothing
};

struct BacktestHooks {
  // Called on the calling thread now and then while the run works: units done of all.
  std::function<void(int done, int total)> progress;
  // Set from elsewhere (a signal) to end the run at once.
  const std::atomic<bool>* stop = nullptr;
};

// The game of the store; a range of 0 takes the largest number of the file.
GameModel GameOf(const DrawingStore& store, int range = 0);

// Why the store cannot be tested with these options; empty when it can.
std::string BacktestRefusal(const DrawingStore& store, const AnalysisOptions& options,
                            const BacktestSettings& settings);

// The whole back test of the store (loaded as start-up loads a results file) with the options
// (amount, minimum hits and best count in force). Returns false when stopped; `result` is then
// incomplete.
bool RunBacktest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
                 const BacktestHooks& hooks, BacktestResult& result);

// The verdict of a result in plain words.
std::string BacktestVerdict(const BacktestResult& result);

}  // namespace qv
