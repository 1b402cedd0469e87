#include "screen/report_viewer.h"

#include <string>

#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

// The text of a report file up to its end-of-file mark (Ctrl-Z). The viewer does not test its
// reading (a report that has gone shows as empty); printing and counting after a run do, so a
// report that cannot be read there is an I/O error.
std::string ReportText(Ui& ui, ReportId report, bool tested) {
  Files& files = ui.platform.files();
  std::string text = tested ? files.Read(ReportFileName(report))
                            : files.TryRead(ReportFileName(report)).value_or(std::string());
  const size_t eof = text.find('\x1a');
  if (eof != std::string::npos) text.resize(eof);
  return text;
}

}  // namespace

void LoadReportWindow(Ui& ui, ReportId report, int startLine) {
  ReportBuffer& b = ui.report(report);
  b.firstLine = static_cast<uint16_t>(startLine);
  b.nextLine = static_cast<uint16_t>(startLine);
  b.text.fill(0);
  const std::string text = ReportText(ui, report, false);
  size_t i = 0;
  for (int skipped = 1; skipped < startLine && i < text.size(); ++skipped) {
    while (i < text.size() && text[i] != '\r') ++i;
    if (i < text.size()) ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  size_t p = 1;
  while (i < text.size() && p < 10000) {
    const char c = text[i++];
    b.text[p] = c;
    if (c == '\r') ++b.nextLine;
    if (c != '\n') ++p;
  }
  b.reachedEnd = i >= text.size();
  if (b.reachedEnd) b.text[p] = 0;
}

void ShowReportPage(Ui& ui, ReportId report, int topLine, const ReportPageStyle& style) {
  ReportBuffer& b = ui.report(report);
  const int rows = style.rows;
  if (topLine < b.firstLine || (topLine + rows > b.nextLine && b.nextLine > rows))
    LoadReportWindow(ui, report, topLine > style.reloadBack ? topLine - style.reloadBack : 1);
  // With long lines the lines kept before the page can leave no room for the page itself;
  // then the window starts at the page.
  if (topLine + rows > b.nextLine && !b.reachedEnd && topLine > b.firstLine)
    LoadReportWindow(ui, report, topLine);
  size_t p = 1;
  for (int line = b.firstLine; line < topLine && p < 10000 && b.text[p] != 0; ++p)
    if (b.text[p] == '\r') ++line;
  TextScreen& s = ui.screen();
  s.GotoXY(1, 1);
  if (style.width > 0) {
    // Whole lines laid over blanks, each in its own colour.
    for (int r = 1; r <= rows && p < 10000 && b.text[p] != 0; ++r) {
      std::string line;
      for (; p < 10000 && b.text[p] != 0 && b.text[p] != '\r'; ++p) line += b.text[p];
      if (p < 10000 && b.text[p] == '\r') ++p;
      if (style.lineColour) s.TextColor(style.lineColour(line));
      line.resize(static_cast<size_t>(style.width), ' ');
      s.Write(line);
      if (r < rows) s.Write("\r\n");
    }
    s.GotoXY(1, 1);
    return;
  }
  int r = 1;
  for (; r <= rows && p < 10000 && b.text[p] != 0; ++p) {
    const char c = b.text[p];
    if (c == '\r') {
      s.ClrEol();
      if (r < rows) s.Write("\r\n");
      ++r;
    } else {
      s.Write(c);
    }
  }
  if (r <= rows) {
    // Clears what is left of the rows below the text (the last row too when the text ends on
    // the row before, so nothing of an earlier page stays there); a last line without a line
    // end stays.
    const int last = s.WhereY();
    s.ClrEol();
    for (int row = last + 1; row <= rows; ++row) {
      s.GotoXY(1, row);
      s.ClrEol();
    }
  }
}

int PagedTop(PagingRules rules, uint8_t keyCode, int top, int total, int step) {
  const bool hitDates = rules == PagingRules::HitDates;
  switch (keyCode) {
    case key::PgDn:
      if (hitDates) return top + 2 * step < total ? top + step : total;
      return top + 2 * step < total ? top + step : total - step;
    case key::Down:
      if (hitDates) return (top < total && total > 1) ? top + 1 : top;
      return (top < total - step && total > step) ? top + 1 : top;
    case key::Up: return top - 1;
    case key::PgUp: return top - step;
    case key::Home: return 1;
    case key::End: return hitDates ? total : total - step;
    default: return top;
  }
}

void RunPagedView(Ui& ui, const PagedView& view) {
  ShowKeyHints(ui, keyhints::Paging);
  for (;;) {
    view.drawPage();
    uint8_t code = ReadKeyCode(ui);
    if (code == key::Tab) code = key::Esc;
    if (code == key::Esc) return;
    if (code == key::CtrlP) {
      if (view.print) view.print();
    } else {
      *view.top = static_cast<int32_t>(PagedTop(view.rules, code, *view.top, view.total, view.step));
    }
    if (*view.top < 1) *view.top = 1;
  }
}

void RunPagedPreview(Ui& ui, bool& paging, const PagedView& view) {
  view.drawPage();
  paging = true;
  RunPagedView(ui, view);
  paging = false;
}

void PrintReportFile(Ui& ui, ReportId report, std::string_view title) {
  const std::string text = ReportText(ui, report, true);
  ui.platform.Print(PrintoutHeading(title));
  ui.platform.Print(text);
  ui.platform.Print("\r\n\r\n");
}

int CountReportLines(Ui& ui, ReportId report) {
  const std::string text = ReportText(ui, report, true);
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') ++lines;
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
  return lines;
}

}  // namespace qv
