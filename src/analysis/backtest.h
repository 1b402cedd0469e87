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
// 3. The numbers drawn: their counts against the fair game, as a whole (the share of fair
//    histories as uneven) and the most extreme number (its exact chance, allowing for every
//    number looked at).
// 4. A verdict in plain words, from the tests of 1 to 3 corrected together (Holm), so that a
//    fair file is called unusual at most 5 times in 100.
//
// RunBacktest only computes: it writes nothing, and the text, JSON and HTML reports are writers
// of its result. The trials and the walk-forward's drawings run on several threads; every trial
// has its own tables and generator, seeded from the run's seed and the trial number, so the result
// does not depend on the count of threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
  bool sorted = false;   // the drawings list their numbers in rising order
  // What decided it: the drawings not in rising order, and those holding a number twice. A few
  // such lines among many that follow the rule are taken for slips and named (see GameOf).
  int unsortedDrawings = 0;
  int repeatDrawings = 0;
  std::vector<int> outOfOrder{};  // a sorted game's drawings that are not in rising order
  std::vector<int> repeatedIn{};  // a game without repeats: its drawings that hold a number twice
  // How many numbers can be drawn at a position: N, or N + 1 with the 0.
  int Outcomes() const { return range + (zero ? 1 : 0); }
  // A stored number as drawn: the stored 99 of a game with a 0 is that 0.
  int Drawn(int stored) const { return zero && stored == kStoredZero ? 0 : stored; }
  // Whether the game draws the stored number.
  bool Draws(int stored) const { return (stored >= 1 && stored <= range) || (zero && stored == kStoredZero); }

  static constexpr int kStoredZero = 99;  // a results file's 0 as the store keeps it
};

// Where an option of the run came from.
enum class OptionSource { Default, SavedSettings, CommandLine };

// Where the options came from, and what the command line asked where the value was brought
// into range (0: not asked).
struct BacktestSources {
  OptionSource amount = OptionSource::Default;
  OptionSource minimumHits = OptionSource::Default;
  OptionSource best = OptionSource::Default;
  OptionSource trials = OptionSource::Default;
  OptionSource seed = OptionSource::Default;
  OptionSource from = OptionSource::Default;
  OptionSource range = OptionSource::Default;
  int amountAsked = 0;
  int minimumHitsAsked = 0;
};

// What the run is asked for beyond the analysis options (amount, minimum hits, best count).
struct BacktestSettings {
  int trials = kBacktestDefaultTrials;  // R fair histories
  uint64_t seed = kBacktestDefaultSeed;
  int from = kBacktestFirstDrawing;  // the walk-forward's first drawing
  int threads = 0;                   // 0: every core the process may use
  int range = 0;                     // N of the game; 0: the largest number of the file
  BacktestSources sources;           // for the report only
};

// One rated method of the file beside the same method in the fair histories.
struct MethodAgainstChance {
  MethodNumber method{};
  int score = 0;          // on the file, tenths of a percent as the analysis scores
  int atLeastAsHigh = 0;  // fair histories in which the same method scored at least as high
  double p = 1;           // its own p-value: (atLeastAsHigh + 1) / (trials + 1)
  int chanceP95 = 0;      // the 95th percentile of its score in the fair histories
  bool holmSurvivor = false;
  double wyP = 1;  // its Westfall-Young max-T adjusted p over all methods tested
  bool wySurvivor = false;
};

struct RatingsAgainstChance {
  int tested = 0;             // methods the analysis tests that can predict numbers (841 at most)
  MethodNumber bestMethod{};  // family 0 when no method hit
  int bestScore = 0;
  int bestAtLeastAsHigh = 0;   // fair histories whose best method scored at least as high
  double bestP = 1;            // the family-wise p of the best of all: (b + 1) / (trials + 1)
  int belowFive = 0;           // rated methods whose own p is below 0.05
  double chanceBelowFive = 0;  // 5 % of those tested (chance gives more: the p-values are tied)
  // What chance gives for belowFive, measured: each fair history's count against the others.
  double chanceBelowFiveMean = 0;
  int chanceBelowFiveLow95 = 0, chanceBelowFiveHigh95 = 0;
  int holmSurvivors = 0;           // methods below 0.05 after Holm's correction for all tested
  int westfallYoungSurvivors = 0;  // methods at 0.05 or below after the max-T step-down
  double smallestP = 1;            // 1 / (trials + 1): no p of this run can be smaller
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
  // The counts as a whole: Pearson's chi-square (for a lotto scaled by (N - 1) / (N - P), the
  // counts of a drawing being tied to each other), on N - 1 degrees of freedom; its p the share
  // of fair histories whose counts were at least as uneven, (b + 1) / (R + 1).
  double chiSquare = 0;
  int degrees = 0;
  int fairAsUneven = 0;
  double chiSquareP = 1;
  // The number furthest from chance: its own two-sided exact chance, times the numbers looked at
  // (at most 1); -1 when the game has no numbers.
  int extremeNumber = -1;
  double extremeP = 1;
  std::vector<double> ownP;  // [n]: each number's own two-sided chance, n as drawnCount
};

// One test of the verdict: its p and the adjusted p the decision used.
struct VerdictTest {
  std::string name;  // best_of_all, combined_pick, best_method, number_counts, extreme_number
  double p = 1;
  double adjustedP = 1;
  bool unusual = false;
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
  std::vector<HitDate> hitDates;      // drawings 3..count of the file's analysis
  std::vector<std::string> warnings;  // what the player should know of the game and options
  std::vector<VerdictTest> verdictTests;
  bool verdictUnusual = false;
  std::string verdict;  // plain words; promises nothing
};

// How far a run is: its two stages, the fair histories (the file's own analysis counted with
// them) and the drawings followed.
struct BacktestProgress {
  int trialsDone = 0, trials = 0;
  int drawingsDone = 0, drawings = 0;
  int Done() const { return trialsDone + drawingsDone; }
  int Total() const { return trials + drawings; }
};

struct BacktestHooks {
  // Called on the calling thread now and then while the run works.
  std::function<void(const BacktestProgress&)> progress;
  // Set from elsewhere (a signal) to end the run at once.
  const std::atomic<bool>* stop = nullptr;
};

// The game of the store; a range of 0 takes the largest number of the file. The drawings are
// in rising order when all are, or all but a few (at most one in twenty); a game is without
// repeats when no drawing holds a number twice, or a few do (at most one in twenty, and fewer
// than a quarter of what a game with repeats would show).
GameModel GameOf(const DrawingStore& store, int range = 0);

// The game in words ("6 numbers of 1..49 a drawing, no number twice, sorted in rising order")
// and what the file showed that decided it.
std::string GameModelText(const GameModel& game);
std::string GameEvidenceText(const GameModel& game, int drawings);

// "the command line", "quorvant.cfg", "the default".
std::string_view SourceText(OptionSource source);

// Why the store cannot be tested with these options; empty when it can.
std::string BacktestRefusal(const DrawingStore& store, const AnalysisOptions& options,
                            const BacktestSettings& settings);

// The whole back test of the store (loaded as start-up loads a results file) with the options
// (amount, minimum hits and best count in force). Returns false when stopped; `result` is then
// incomplete.
bool RunBacktest(const DrawingStore& store, const AnalysisOptions& options, const BacktestSettings& settings,
                 const BacktestHooks& hooks, BacktestResult& result);

// A test of the verdict as a heading names it: "Best of all methods" for best_of_all.
std::string_view VerdictTestTitle(std::string_view name);

// The verdict of a result: its tests (the ones that have a figure), corrected together by Holm,
// whether any is unusual, and the plain words.
void JudgeBacktest(BacktestResult& result);

}  // namespace qv
