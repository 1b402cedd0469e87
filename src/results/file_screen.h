#pragma once
// The file screen: the results file's name with the list of matching files, the lottery's
// largest number, and the date field where drawings are added, edited and deleted.

#include <string>

#include "platform/text_screen.h"
#include "program.h"
#include "screen/selection.h"

namespace qv {

// The file screen's window; panel positions are relative to it.
inline constexpr Rect kFileScreenWindow{24, 7, 55, 20};
// Where the names matching the typed file name are listed.
inline constexpr Rect kMatchingFilesWindow{59, 7, 79, 22};

inline constexpr int kFieldFileName = 1;
inline constexpr int kFieldLargestNumber = 2;
inline constexpr int kFieldDate = 3;

// The fields 1..lastField (the name alone while no file is selected): Home, End, Down and Up.
constexpr SelectionMoves FileFieldMoves(int lastField) {
  return {kFieldFileName, lastField};
}

// The Configure/Update screen, until Esc or Tab.
void RunFileScreen(Program& prog);
// Clears the message line, shows prompt 1, and draws the panel in its box with no field
// highlighted; the file screen's window becomes the work window.
void DrawFileScreen(Program& prog);
// The panel with the given field (1..3) highlighted, 0 for none; the cursor then stands on
// that field.
void DrawFilePanel(Program& prog, int field);
// The file-name field opened by the key in ui.keyCode, listing the matching files as it goes;
// empty after Esc.
std::string EditFileName(Program& prog);
// The names of the current directory that the typed text stands for, in the list's window.
void ListMatchingFiles(Program& prog, std::string_view text);
// Asks for the picks per drawing of the new file named by resultsFileName and enters its first
// drawing.
void CreateResultsFile(Program& prog);
// A file with more picks needs more hits before a method counts as effective.
void AdjustMinimumHits(Program& prog);
// Message 1 for a results file that cannot be created or written; no file is selected then.
void RefuseResultsFile(Program& prog);

}  // namespace qv
