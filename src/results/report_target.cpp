/*
 * Streams an existing file through the results reader to learn whether it holds drawings, and
 * words the refusal when it does or when a running copy holds it.
 */
#include "results/report_target.h"

#include "platform/files.h"
#include "results/results_format.h"

namespace qv {

bool ReadsAsDrawings(const Files& files, std::string_view name) {
  ResultsReader reader;
  bool empty = true;
  const bool read =
      files.ReadPieces(name, PieceTaker([&](const FilePiece& piece) {
                         empty = false;
                         return piece.zeros > 0 ? reader.TakeZeros(piece.zeros) : reader.Take(piece.bytes);
                       }));
  // A reader given nothing also finishes with kReadOk, so the empty flag decides there.
  return read && !empty && reader.Finish().message == kReadOk;
}

std::string ReportTargetRefusal(const Files& files, std::string_view name) {
  if (files.HeldByRunningCopy(name)) return "is in use by a running copy of quorvantixel; nothing written";
  if (ReadsAsDrawings(files, name)) return "is a results file; nothing written";
  return {};
}

}  // namespace qv
