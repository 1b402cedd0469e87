#include "results/results_file.h"

#include "screen/keys.h"

namespace qv {

namespace {

constexpr int kFormatErrorPause = 15;  // tenths of a second
constexpr int kTooLargePause = 20;

void RefuseFile(Program& prog, int message) {
  ShowMessage(prog.ui, message, message == kReadTooLarge ? kTooLargePause : kFormatErrorPause);
  prog.store.resultsFileName.clear();
  prog.files().ReleaseClaim();
}

}  // namespace

bool FileExists(Program& prog, std::string_view name) {
  return !name.empty() && prog.files().OpenableForReadWrite(name);
}

void ApplyResultsReading(Program& prog, const ResultsReading& r) {
  prog.store.largestNumber = r.largestNumber;
  if (r.message != kReadOk) {
    RefuseFile(prog, r.message);
    return;
  }
  PutReadingInStore(r, prog.store, prog.options);
  prog.results.firstShownDrawing = 1;
}

void LoadResultsFile(Program& prog) {
  prog.store.largestNumber = 0;
  Files& files = prog.files();
  // The selected file is held for this copy of the program; one that another copy holds, or
  // that cannot be read, is refused like a bad one (callers make sure the file exists).
  if (!files.Claim(prog.store.resultsFileName)) {
    RefuseFile(prog, kReadFormatError);
    return;
  }
  // A file larger than any results file is refused without reading it whole.
  const Files::ClaimedReading read = files.ReadClaimed(kMaxResultsFileSize);
  if (!read.text) {
    RefuseFile(prog, read.tooLarge ? kReadTooLarge : kReadFormatError);
    return;
  }
  // A save stopped by a kill leaves its temporary beside a linked file's target too.
  files.TidyBeside(prog.store.resultsFileName);
  ApplyResultsReading(prog, ReadResultsText(*read.text));
}

bool SaveResultsFile(Program& prog) {
  Files& files = prog.files();
  // Only the file this copy read and holds, still as it was read, is written: one that
  // something else has put in its place or changed since is not overwritten from the drawings
  // read before.
  const auto existing = files.ClaimedText(prog.store.resultsFileName);
  if (!existing) return false;
  return files.ReplaceSafely(prog.store.resultsFileName, RewrittenText(prog.store, *existing));
}

bool AppendDrawing(Program& prog, int drawing) {
  Files& files = prog.files();
  const auto existing = files.ClaimedText(prog.store.resultsFileName);
  if (!existing) return false;
  return files.ReplaceSafely(prog.store.resultsFileName,
                             AppendedText(*existing, AppendedDrawingLine(prog.store, drawing)));
}

}  // namespace qv
