#pragma once
// Loading the results file into the drawings store and writing it back.

#include <string_view>

#include "program.h"
#include "results/results_format.h"

namespace qv {

// True when the name is not empty and names a file of the current directory that can be
// opened for reading and writing; a directory or a read-only file does not count.
bool FileExists(Program& prog, std::string_view name);

// Reads the file named by resultsFileName into the store and holds it for this copy of the
// program (Files::Claim). A file that cannot be read as a results file, or that another copy
// holds, shows message 1 (or 7 for more than 200 drawings) and leaves no file selected.
void LoadResultsFile(Program& prog);
// Reads the claimed file of that name into a reading, as a load does; false when it cannot be
// read.
bool ReadClaimedResults(Files& files, std::string_view name, ResultsReading& reading);
// Puts a reading into the store as a load does: the store's drawings, the target slot
// "NextTime", the first shown drawing, the predicted drawing and the amount of numbers.
void ApplyResultsReading(Program& prog, const ResultsReading& reading);

// Rewrites the file with drawings 1..drawingCount through Files::ReplaceSafely; what follows a
// Ctrl-Z in the file stays. False, with nothing written, when the file is not the one this copy
// loaded and holds or has been changed since it was read. A write that fails leaves the file as
// it was and is an I/O error (IoError), as is a file too large to be held.
bool SaveResultsFile(Program& prog);
// Adds the line of a new drawing where the reader ends (before a Ctrl-Z), in the same way.
bool AppendDrawing(Program& prog, int drawing);

}  // namespace qv
