#pragma once
// What the analysis and the prediction start from when they run without the screen: a results
// file loaded as at start-up (the saved settings of quorvant.cfg, then the file's own rules),
// with settings given on a command line put over them the way the Options and Choose Methods
// screens read what is typed there. Nothing is drawn, and nothing is written but what the
// start-up's tidy-up writes (a save stopped half-way finished or undone); the result is plain
// values, so each caller (and each thread) works on its own copy.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_state.h"
#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

// Settings to put over the saved ones; an unset field keeps what start-up gives.
struct OptionOverrides {
  std::optional<int> amountOfNumbers;  // as typed in "Amount of numbers:" (brought into range)
  std::optional<int> minimumHits;      // 1..9 as typed in "Minimum hits:" (brought into range)
  std::optional<char> startingMethod;  // 'A'..'J'
  std::optional<bool> showNumbersWhileAnalysing;
  std::optional<std::string> predictFor;                   // as typed in "Predict for:" (upper case, up to 8)
  std::optional<int> bestMethodCount;                      // 0..99, as typed after "Best: "
  std::optional<std::vector<MethodNumber>> chosenMethods;  // slots 1.. in order, at most 10
};

struct AnalysisSetup {
  // 0 when the file was loaded; otherwise the number of the program's message that refuses it:
  // 1 a file that cannot be read as a results file (or is one of the program's own files),
  // 7 more than 200 drawings, 4 fewer drawings than an analysis needs or no numbers at all.
  int message = 0;
  // With message 1, when the file could not be read at all: why (InputFileCause), which a
  // command says in place of the message.
  std::string fileCause;
  DrawingStore store;
  AnalysisOptions options;
  // False when a "Predict for:" text named no drawing (the target then stays the next one,
  // as on the Options screen).
  bool predictForMatched = true;
  // True when the saved settings of quorvant.cfg were read (and stand where no override is).
  bool savedSettings = false;
  bool ok() const { return message == 0; }
};

// Loads `results` (a name of `directory` in any case, or a path) and the saved settings of the
// configuration file in `directory`, then puts the overrides over them. The folder of the
// results file is tidied first, as at start-up (Files::TidyUp). A configuration file
// that exists but cannot be read is an I/O error (IoError), as at start-up.
// What a command says after the file's name when the setup refused the file: why it could not
// be read, or the program's own message.
std::string RefusalText(const AnalysisSetup& setup);

AnalysisSetup LoadAnalysisSetup(const std::filesystem::path& directory, std::string_view results,
                                const OptionOverrides& overrides = {});

}  // namespace qv
