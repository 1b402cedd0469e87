#include "analysis/hit_dates_window.h"

#include <algorithm>

#include "analysis/analysis_results_window.h"
#include "core/program_name.h"
#include "methods/catalogue.h"
#include "screen/keys.h"
#include "screen/kit.h"
#include "screen/report_viewer.h"

namespace qv {

namespace {

constexpr int kHitDatesRows = 17;
constexpr int kHitDatesPageStep = 3;
// A list of methods wraps once the cursor stands beyond this column.
constexpr int kWrapColumn = 45;
// Slots shown by name; a hit in the last slot shows as "more...".
constexpr int kNamedSlots = kHitSlotsPerDrawing - 1;
// Items on the first "Hit by:" line of the printout, and on each line after it.
constexpr int kFirstPrintedLineItems = 15;
constexpr int kPrintedLineItems = 14;

// The last drawing listed: the one before the predicted drawing, within the recorded ones.
int LastListedDrawing(const Program& prog) {
  return std::min<int>(prog.options.predictTarget - 1, HitsByDrawing::kLast);
}

std::string MethodName(const HitRecord& hit) {
  return MethodText({hit.family, hit.depth});
}

uint8_t HitColour(const Ui& ui, int hits) {
  return ui.hitColours[static_cast<size_t>(std::clamp(hits, 1, 10))];
}

// The drawings from firstShownHitDate on, as many as fit; the row counter runs ahead of the
// cursor where "more..." takes its row, so the window never scrolls.
void WriteHitList(Program& prog) {
  Ui& ui = prog.ui;
  TextScreen& s = ui.screen();
  const HitsByDrawing& hits = *prog.tables.hitsByDrawing;
  const int last = LastListedDrawing(prog);
  int row = 1;
  s.GotoXY(1, 1);
  for (int d = std::max(prog.analysis.firstShownHitDate, 1); d <= last && row < kHitDatesRows; ++d) {
    ui.Fg(Colour::LightGray);
    s.Write(" " + prog.store.dates[static_cast<size_t>(d)]);
    s.ClrEol();
    if (row < kHitDatesRows) {
      s.WriteLn();
      ++row;
      if (row < kHitDatesRows) s.Write("  Hit by: ");
    }
    const DrawingHits& slots = hits[d];
    for (int slot = 1; row < kHitDatesRows && slot <= kHitSlotsPerDrawing && slots[slot].family != 0;
         ++slot) {
      if (slot > 1) s.Write(", ");
      if (slot <= kNamedSlots) {
        s.TextColor(HitColour(ui, slots[slot].hits));
        s.Write(MethodName(slots[slot]));
      } else {
        ui.Fg(Colour::LightGreen);
        s.Write("more...");
        ++row;
      }
      if (s.WhereX() > kWrapColumn) {
        s.ClrEol();
        s.WriteLn();
        s.Write("   ");
        ++row;
      }
    }
    if (slots[1].family == 0 && row < kHitDatesRows) s.Write("none");
    s.ClrEol();
    if (row < kHitDatesRows) {
      s.WriteLn();
      ++row;
    }
  }
  // Blanks what an earlier page left below the list.
  for (int r = s.WhereY(); r < kHitDatesRows; ++r) {
    s.ClrEol();
    s.WriteLn();
  }
  s.ClrEol();
}

}  // namespace

void ShowHitDatesWindow(Program& prog) {
  Ui& ui = prog.ui;
  const AnalysisState& a = prog.analysis;
  ui.SetWorkWindow(kHitDatesWindow);
  ShowAnalysisWindowPrompt(prog, a.hitDatesPaging, prompt::ReviewHitDates);
  TextScreen& s = ui.screen();
  ui.Bg(Colour::DarkGray);
  if (!a.hitDatesPaging || a.firstShownHitDate > prog.store.drawingCount - 8) s.ClrScr();
  if (!a.analysisValid) {
    WriteExplanation(ui, 4,
                     {" This window, when active, displays Dates",
                      " of past drawings and methods that generated", " winning numbers for them."},
                     11, "Hit ENTER to Analyze Methods");
    return;
  }
  WriteHitList(prog);
  s.GotoXY(1, 1);
}

void PageHitDates(Program& prog) {
  AnalysisState& a = prog.analysis;
  PagedView view;
  view.drawPage = [&prog] { ShowHitDatesWindow(prog); };
  view.top = &a.firstShownHitDate;
  view.total = prog.options.predictTarget - 1;
  view.step = kHitDatesPageStep;
  view.print = [&prog] { PrintHitDates(prog); };
  view.rules = PagingRules::HitDates;
  RunPagedPreview(prog.ui, a.hitDatesPaging, view);
}

void PrintHitDates(Program& prog) {
  const HitsByDrawing& hits = *prog.tables.hitsByDrawing;
  std::string text = PrintoutHeading("DATES HIT in file " + prog.store.resultsFileName);
  const int last = LastListedDrawing(prog);
  for (int d = 1; d <= last; ++d) {
    text += " " + prog.store.dates[static_cast<size_t>(d)] + "\r\n";
    text += "  Hit by: ";
    const DrawingHits& slots = hits[d];
    if (slots[1].family == 0) text += "none";
    int onLine = 0, lineItems = kFirstPrintedLineItems;
    for (int slot = 1; slot <= kNamedSlots && slots[slot].family != 0; ++slot) {
      if (slot > 1) text += ", ";
      text += MethodName(slots[slot]) + "(" + std::to_string(slots[slot].hits) + ")";
      // A full line goes on with five blanks, and the next item still starts with ", ".
      if (++onLine == lineItems) {
        text += "\r\n     ";
        onLine = 0;
        lineItems = kPrintedLineItems;
      }
    }
    text += "\r\n";
  }
  text += "\r\n\r\n";
  prog.platform().Print(text);
}

}  // namespace qv
