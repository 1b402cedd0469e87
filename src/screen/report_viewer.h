#pragma once
// The report viewer: a 10 000-character window of a report file, the 17-line page renderer,
// the paged-view loop every scrolling list shares, and printing a report file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/program_name.h"  // PrintoutHeading, for the printouts
#include "screen/ui.h"

namespace qv {

void LoadReportWindow(Ui& ui, ReportId report, int startLine);

// How a report page is laid out.
struct ReportPageStyle {
  int rows = 17;
  // 0: each line as it is, the rest of its row cleared, and the rows below the last line
  // cleared; otherwise each line laid over this many blanks (at most this many characters
  // shown), and the rows below the last line left as they are.
  int width = 0;
  // Lines of the report kept before the page when its window is reloaded.
  int reloadBack = 181;
  // The text colour of a line (a colour number); empty: the colour in force.
  std::function<uint8_t(std::string_view line)> lineColour;
};

// Draws lines top..top+rows-1 of the report into the current window, reloading when needed.
void ShowReportPage(Ui& ui, ReportId report, int topLine, const ReportPageStyle& style = {});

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
// Pages a window that otherwise is a menu's preview: the page is drawn once as the preview,
// then paged with the owner's paging flag set; leaving clears the flag again.
void RunPagedPreview(Ui& ui, bool& paging, const PagedView& view);
// The top line after a key (Standard or HitDates rules), not yet raised to 1.
int PagedTop(PagingRules rules, uint8_t keyCode, int top, int total, int step);

// Prints the version line, the title and the report file, then two line ends.
void PrintReportFile(Ui& ui, ReportId report, std::string_view title);
// Counts the lines of a report file (CR LF ends), as the writers do after writing; a report that
// cannot be read is an I/O error.
int CountReportLines(Ui& ui, ReportId report);

}  // namespace qv
