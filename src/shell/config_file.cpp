#include "shell/config_file.h"

#include <algorithm>

#include "core/text_value.h"
#include "platform/io_error.h"
#include "results/program_results_file.h"

namespace qv {

namespace {

// A two-character field: a one-digit value is followed by a blank. Values above 99 cannot be
// written in two characters; they are written as 99 so the fields keep their places.
std::string TwoChars(int value) {
  if (value > 99) value = 99;
  std::string s = std::to_string(value);
  if (s.size() == 1) s += ' ';
  return s;
}

}  // namespace

std::string ConfigText(const Program& prog) {
  std::string text = prog.store.resultsFileName.substr(0, 12);
  text.resize(12, ' ');
  text += TwoChars(prog.store.largestNumber);
  text += TwoChars(prog.options.bestMethodCount);
  text += std::to_string(prog.options.minimumHits % 10);
  text += TwoChars(prog.options.amountOfNumbers);
  text += prog.options.showNumbersWhileAnalysing ? 'Y' : 'N';
  return text;
}

void ApplyConfigText(Program& prog, std::string_view text) {
  const SavedSettings saved = ReadConfigText(text);
  prog.store.resultsFileName = saved.resultsFileName;
  prog.store.largestNumber = saved.largestNumber;
  prog.options.bestMethodCount = saved.bestMethodCount;
  prog.options.minimumHits = saved.minimumHits;
  prog.options.amountOfNumbers = saved.amountOfNumbers;
  prog.options.showNumbersWhileAnalysing = saved.showNumbersWhileAnalysing;
}

void ReadConfigFile(Program& prog) {
  Files& files = prog.files();
  if (!FileExists(prog, kConfigFileName)) return;
  ApplyConfigText(prog, files.Read(kConfigFileName));
  // One of the program's own files is no results file, however it came to be named here.
  if (!FileExists(prog, prog.store.resultsFileName) || IsProgramFileName(prog.store.resultsFileName))
    prog.store.resultsFileName.clear();
}

void WriteConfigFile(Program& prog) {
  // Made anew and given the name whole, so a failed write leaves the settings of the last run
  // and a link of that name never leads the settings into another file.
  NewFile file = prog.files().Create(kConfigFileName);
  file.Write(ConfigText(prog));
  file.Commit();
}

}  // namespace qv
