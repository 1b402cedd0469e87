#pragma once
// The report viewer: a 10 000-character window of a report file, the 17-line page renderer,
// the paged-view loop every scrolling list shares, and printing a report file.

#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/ui.h"

namespace qv {

void LoadReportWindow(Ui& ui, ReportId report, int startLine);
// Draws lines top..top+16 of the report into the current window, reloading when needed.
void ShowReportPage(Ui& ui, ReportId report, int topLine);

enum class PagingRules { Standard, HitDates };

struct PagedView {
  std::function<void()> drawPage;  // draws the page and shows the owner's prompt
  int32_t* top = nullptr;          // the owner's top-line variable
  int total = 0;
  int step = 17;
  std::function<void()> print;  // Ctrl+P
  PagingRules rules = PagingRules::Standard;
};

// Key-hint line 2, then pages until Esc or Tab.
void RunPagedView(Ui& ui, const PagedView& view);
// The top line after a key (Standard or HitDates rules), not yet raised to 1.
int PagedTop(PagingRules rules, uint8_t keyCode, int top, int total, int step);

// Prints the version line, the title and the report file, then two line ends.
void PrintReportFile(Ui& ui, ReportId report, std::string_view title);
// Counts the lines of a report file (CR LF ends), as the writers do after writing; a report that
// cannot be read is an I/O error.
int CountReportLines(Ui& ui, ReportId report);

}  // namespace qv
