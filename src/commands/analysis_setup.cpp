#include "commands/analysis_setup.h"

#include <algorithm>

#include "analysis/saved_settings.h"
#include "core/message_texts.h"
#include "core/program_files.h"
#include "platform/files.h"
#include "results/results_format.h"

namespace qv {

AnalysisSetup LoadAnalysisSetup(const std::filesystem::path& directory, std::string_view results,
                                const OptionOverrides& overrides) {
  AnalysisSetup setup;
  DrawingStore& store = setup.store;
  AnalysisOptions& options = setup.options;

  // Start-up: the saved settings, then the results file read with the largest number from 0.
  if (const auto saved = ReadSavedSettings(directory)) {
    options.bestMethodCount = saved->bestMethodCount;
    options.minimumHits = saved->minimumHits;
    options.amountOfNumbers = saved->amountOfNumbers;
    options.showNumbersWhileAnalysing = saved->showNumbersWhileAnalysing;
  }
  const std::filesystem::path path(results);
  const bool inDirectory = !path.has_parent_path();
  const Files files(inDirectory ? directory : (path.is_absolute() ? path : directory / path).parent_path());
  const std::string name = inDirectory ? std::string(results) : path.filename().string();
  // One of the program's own files of this directory is no results file.
  if (inDirectory && IsProgramFileName(name)) {
    setup.message = kReadFormatError;
    return setup;
  }
  // As at start-up, a save stopped half-way is finished or undone before the file is read, so
  // that a rewrite in place cut short is never read as drawings.
  files.TidyUp();
  files.TidyBeside(name);
  // A file larger than any results file is refused without reading it whole.
  std::string text;
  bool tooLarge = false;
  const bool read = files.ReadPieces(name, [&](std::string_view piece) {
    tooLarge = text.size() + piece.size() > kMaxResultsFileSize;
    if (!tooLarge) text += piece;
    return !tooLarge;
  });
  if (tooLarge || !read) {
    setup.message = tooLarge ? kReadTooLarge : kReadFormatError;
    return setup;
  }
  const ResultsReading reading = ReadResultsText(text);
  if (reading.message != kReadOk) {
    setup.message = reading.message;
    return setup;
  }
  store.resultsFileName = files.Resolve(name).value_or(name);
  PutReadingInStore(reading, store, options);
  if (store.drawingCount < kFewestAnalysedDrawings) {
    setup.message = message::NotEnoughData;
    return setup;
  }

  // The settings as the Options and Choose Methods screens take them.
  const int picks = store.picksPerDrawing;
  if (overrides.showNumbersWhileAnalysing)
    options.showNumbersWhileAnalysing = *overrides.showNumbersWhileAnalysing;
  if (overrides.amountOfNumbers)
    options.amountOfNumbers =
        static_cast<uint8_t>(AmountOfNumbersInRange(*overrides.amountOfNumbers, picks, store.largestNumber));
  if (overrides.minimumHits)
    options.minimumHits =
        static_cast<uint8_t>(MinimumHitsInRange(*overrides.minimumHits, options.minimumHits, picks));
  if (overrides.predictFor) {
    options.predictTarget =
        static_cast<int16_t>(PredictTargetFromText(*overrides.predictFor, store, options.predictTarget));
    const bool next = overrides.predictFor->empty() || overrides.predictFor->front() == 'N';
    setup.predictForMatched = next || options.predictTarget != store.drawingCount + 1;
  }
  if (overrides.startingMethod) options.startingMethod = *overrides.startingMethod;
  if (overrides.bestMethodCount) options.bestMethodCount = static_cast<uint8_t>(*overrides.bestMethodCount);
  if (overrides.chosenMethods) {
    const auto& chosen = *overrides.chosenMethods;
    for (int slot = 1; slot <= kChosenMethodSlots; ++slot)
      options.chosenMethods[slot] =
          static_cast<size_t>(slot) <= chosen.size() ? chosen[static_cast<size_t>(slot - 1)] : MethodNumber{};
  }
  return setup;
}

}  // namespace qv
