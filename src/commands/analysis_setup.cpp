#include "commands/analysis_setup.h"

#include <algorithm>

#include "analysis/saved_settings.h"
#include "commands/input_file.h"
#include "core/message_texts.h"
#include "core/program_files.h"
#include "platform/files.h"
#include "results/results_format.h"

namespace qv {

std::string RefusalText(const AnalysisSetup& setup) {
  if (!setup.fileCause.empty()) return setup.fileCause;
  const std::string_view text = MessageText(setup.message);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

AnalysisSetup LoadAnalysisSetup(const std::filesystem::path& directory, std::string_view results,
                                const OptionOverrides& overrides) {
  AnalysisSetup setup;
  DrawingStore& store = setup.store;
  AnalysisOptions& options = setup.options;

  // Start-up: the saved settings, then the results file read with the largest number from 0.
  if (const auto saved = ReadSavedSettings(directory)) {
    setup.savedSettings = true;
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
  // Read as far as the reader goes: up to a Ctrl-Z, a format error or a 201st line.
  ResultsReader reader;
  const bool read =
      files.ReadPieces(name, PieceTaker([&](const FilePiece& piece) {
                         return piece.zeros > 0 ? reader.TakeZeros(piece.zeros) : reader.Take(piece.bytes);
                       }));
  const ResultsReading reading = reader.Finish();
  if (!read || reading.message != kReadOk) {
    setup.message = read ? reading.message : kReadFormatError;
    if (!read) setup.fileCause = InputFileCause(files.directory() / files.Resolve(name).value_or(name));
    return setup;
  }
  store.resultsFileName = files.Resolve(name).value_or(name);
  PutReadingInStore(reading, store, options);
  // A file of dates alone holds nothing to analyse, predict or test, as one of too few drawings.
  if (store.drawingCount < kFewestAnalysedDrawings || store.picksPerDrawing == 0) {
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
