#include "screen/report_viewer.h"

#include <string>

#include "screen/keys.h"
#include "screen/kit.h"

namespace qv {

namespace {

// The text of a report file up to its end-of-file mark (Ctrl-Z), for printing and counting
// after a run: a report that cannot be read there is an I/O error. (The viewer does not test
// its reading: a report that has gone shows as empty.)
std::string ReportText(Ui& ui, ReportId report) {
  std::string text = ui.platform.files().Read(ReportFileName(report));
  const size_t eof = text.find('\x1a');
  if (eof != std::string::npos) text.resize(eof);
  return text;
}

}  // namespace

void LoadReportWindow(Ui& ui, ReportId report, int startLine) {
  ReportBuffer& b = ui.report(report);
  b.firstLine = startLine;
  b.nextLine = startLine;
  b.text.fill(0);
  // The file is read piece by piece (never whole), up to its end-of-file mark (Ctrl-Z): the
  // lines before the start are skipped (a line ends at CR, and an LF right after it belongs to it), then the
  // characters are taken until the buffer is full.
  int skipped = 1;
  bool afterCr = false;
  size_t p = 1;
  bool ended = true;  // nothing of the file is left beyond what was taken
  ui.platform.files().ReadPieces(ReportFileName(report), [&](std::string_view piece) {
    size_t i = 0;
    for (; i < piece.size(); ++i) {
      const char c = piece[i];
      if (c == '\x1a') return false;
      if (skipped < startLine) {
        if (afterCr) {
          afterCr = false;
          if (c == '\n') continue;
        }
        if (c == '\r') {
          ++skipped;
          afterCr = true;
        }
        continue;
      }
      if (afterCr) {
        afterCr = false;
        if (c == '\n') continue;
      }
      if (p >= 10000) {
        ended = false;
        return false;
      }
      b.text[p] = c;
      if (c == '\r') ++b.nextLine;
      if (c != '\n') ++p;
    }
    return true;
  });
  b.reachedEnd = ended;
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
  const std::string text = ReportText(ui, report);
  ui.platform.Print(PrintoutHeading(title));
  ui.platform.Print(text);
  ui.platform.Print("\r\n\r\n");
}

int CountReportLines(Ui& ui, ReportId report) {
  const std::string text = ReportText(ui, report);
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') ++lines;
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
  return lines;
}

}  // namespace qv
