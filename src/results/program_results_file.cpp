#include "results/program_results_file.h"

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/io_error.h"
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

bool ReadClaimedResults(Files& files, std::string_view name, ResultsReading& reading) {
  ResultsReader reader;
  const bool read = files.ReadClaimed(name, kHeldResultsFileSize, [&](const FilePiece& piece) {
    return piece.zeros > 0 ? reader.TakeZeros(piece.zeros) : reader.Take(piece.bytes);
  });
  reading = reader.Finish();
  return read;
}

void LoadResultsFile(Program& prog) {
  prog.store.largestNumber = 0;
  Files& files = prog.files();
  // The selected file is held for this copy of the program; one that another copy holds, or
  // that cannot be read, is refused like a bad one (callers make sure the file exists).
  ResultsReading reading;
  if (!files.Claim(prog.store.resultsFileName) ||
      !ReadClaimedResults(files, prog.store.resultsFileName, reading)) {
    RefuseFile(prog, kReadFormatError);
    return;
  }
  // A save stopped by a kill leaves its temporary beside a linked file's target too.
  files.TidyBeside(prog.store.resultsFileName);
  ApplyResultsReading(prog, reading);
}

namespace {

// Writes the new content over the claimed file. A failure to write is an I/O error, reported
// with its cause; the file then holds what it held (see Files::ReplaceSafely).
void WriteResults(Files& files, const std::string& name, std::string_view text) {
  if (const int err = files.Replace(name, text)) {
    const int code = DosErrorFromErrno(err);
    throw IoError(code == kErrDiskRead ? kErrDiskWrite : code, name);
  }
}

// What the claimed file holds now, when it is still what was read; a file too large to be held
// cannot be rewritten (what lies beyond its drawings would be lost), which is an I/O error.
std::optional<std::string> HeldText(Files& files, const std::string& name) {
  auto existing = files.ClaimedText(name);
  if (!existing && files.ClaimedTooLargeToHold() && files.HoldsClaim(name))
    throw IoError(kErrDiskWrite, name);
  return existing;
}

}  // namespace

bool SaveResultsFile(Program& prog) {
  Files& files = prog.files();
  // Only the file this copy read and holds, still as it was read, is written: one that
  // something else has put in its place or changed since is not overwritten from the drawings
  // read before.
  const auto existing = HeldText(files, prog.store.resultsFileName);
  if (!existing) return false;
  WriteResults(files, prog.store.resultsFileName, RewrittenText(prog.store, *existing));
  return true;
}

bool AppendDrawing(Program& prog, int drawing) {
  Files& files = prog.files();
  const auto existing = HeldText(files, prog.store.resultsFileName);
  if (!existing) return false;
  WriteResults(files, prog.store.resultsFileName,
               AppendedText(*existing, AppendedDrawingLine(prog.store, drawing)));
  return true;
}

}  // namespace qv
